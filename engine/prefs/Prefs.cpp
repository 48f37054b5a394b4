#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

const char* const kMemory = ":memory:";
constexpr int kWriteWaitMs = 5;
// Compared verbatim with the stored SQL: a file made by anything else is not ours to write into.
const char* const kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind "
    "IN ('int','float','string')), value NOT NULL)";

// Errors that mean the bytes on disk are bad, as opposed to the file being unreachable (busy, no
// permission, no space): only the former justify moving the file aside.
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// Resets a statement and drops its bindings when a call ends, so that bound strings may be SQLITE_STATIC.
struct ResetOnExit {
    sqlite3_stmt* st;
    ~ResetOnExit() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

int bindText(sqlite3_stmt* st, int index, const std::string& text) {
    return sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// "<path>.corrupt-<unix time>", numbered when that name is taken.
std::string asideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "." + std::to_string(n);
    return aside;
}

// Renames path and its sidecars (a stale WAL or journal would otherwise be replayed into the fresh
// store). Returns the new name of path, or "" when it could not be moved.
std::string moveAside(const std::string& path) {
    const std::string aside = asideName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        logError("settings store ", path, " is damaged and could not be renamed to ", aside, ": ",
                 ec.message(), "; delete or move the file by hand");
        return "";
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + side, ec)) fs::rename(path + side, aside + side, ec);
        if (ec) logWarn("could not move ", path + side, " aside: ", ec.message());
    }
    return aside;
}

// SQLite's integrity report runs over many lines; a log line holds the start of it.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text.size() > 160 ? text.substr(0, 160) + "..." : text;
}

bool hasSqliteHeader(const std::string& path) {
    static const char magic[] = "SQLite format 3"; // and its terminating NUL: 16 bytes
    char head[sizeof magic] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    // A missing or empty file becomes a fresh store.
    return in.gcount() == 0 || (in.gcount() == sizeof head && std::memcmp(head, magic, sizeof head) == 0);
}

fs::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

} // namespace

void Prefs::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void Prefs::Closer::operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }

Prefs::~Prefs() {
    if (pending_.empty() || !db_) return;
    sqlite3_busy_timeout(db_.get(), 2000); // a last try before the side file
    flush();
    if (!pending_.empty()) keepInSideFile();
}

void Prefs::keepInSideFile() {
    const std::string side = pendingWritesPath(path_);
    if (std::string err = savePendingWrites(side, pending_); !err.empty()) {
        logError("settings store ", path_, " stayed locked and its waiting writes could not be kept: ", err);
        for (const Write& w : pending_)
            logError("settings store ", path_, ": key \"", w.key, "\" could not be written, the store stayed locked");
        return;
    }
    logWarn("settings store ", path_, " stayed locked: ", pending_.size(), " waiting writes kept in ", side,
            " for the next start");
}

void Prefs::mergeSideFile() {
    const std::string side = pendingWritesPath(path_);
    std::error_code ec;
    if (path_ == kMemory || !fs::exists(side, ec)) return;
    std::string error;
    std::optional<std::vector<Write>> writes = loadPendingWrites(side, error);
    if (!writes) {
        const std::string aside = asideName(side);
        fs::rename(side, aside, ec);
        logError("settings store ", path_, ": the side file of waiting writes ", side, " is damaged (", error, "); ",
                 ec ? "it could not be moved aside (" + ec.message() + ") and is left as it is"
                    : "moved it to " + aside + ", its writes are lost");
        return;
    }
    // In write order, so the newest value of a key wins; a lock held now keeps them waiting as any write.
    for (Write& w : *writes) submit(std::move(w));
    if (pending_.empty()) {
        fs::remove(side, ec);
        logInfo("settings store ", path_, ": merged ", writes->size(), " writes kept from the last run");
    } else {
        sideFileMerging_ = true; // removed once they are on disk; rewritten at close if not
    }
}

std::unique_ptr<Prefs> Prefs::open(const std::string& path) {
    std::unique_ptr<Prefs> store(new Prefs(path));
    Connection c = store->connect();
    if (c.outcome == Outcome::Damaged) {
        store.reset(); // closed before its file is renamed
        const std::string aside = moveAside(path);
        if (!aside.empty()) {
            logError("settings store ", path, " is not a valid settings database (", c.error,
                     "); moved it to ", aside, " and started with fresh settings");
            store.reset(new Prefs(path));
            c = store->connect();
        }
    }
    if (c.outcome == Outcome::Ready) {
        store->mergeSideFile();
        return store;
    }
    logError("settings store ", path, " cannot be used (", c.error,
             "); settings will not be saved this run: check that its folder exists and is writable");
    store.reset(new Prefs(kMemory));
    c = store->connect();
    assert(c.outcome == Outcome::Ready);
    return store;
}

std::string Prefs::defaultPath(const std::string& saveDir) {
    fs::path dir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (!saveDir.empty())
        dir = saveDir;
    else if (xdg && xdg[0] == '/')
        dir = fs::path(xdg) / "ragride"; // relative values are void by XDG rules
    else
        dir = homeDir() / ".local" / "share" / "ragride";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) logError("cannot create the settings folder ", dir.string(), ": ", ec.message());
    return (dir / "prefs.sqlite3").string();
}

Prefs::Connection Prefs::connect() {
    const bool onDisk = path_ != kMemory;
    // Caught before SQLite sees the file: closing a connection to it would delete its sidecars.
    if (onDisk && !hasSqliteHeader(path_)) return {Outcome::Damaged, "not an SQLite file"};

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw); // a handle comes back even on failure and must be closed
    if (rc != SQLITE_OK) return {Outcome::Failed, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)};
    sqlite3_busy_timeout(raw, 1000); // someone may be inspecting the file with the sqlite3 tool

    if (onDisk) {
        Statement check = prepare("PRAGMA quick_check");
        const int step = check ? sqlite3_step(check.get()) : sqlite3_errcode(raw);
        if (step != SQLITE_ROW) return failure(step);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string(verdict) != "ok")
            return {Outcome::Damaged, "integrity check: " + oneLine(verdict ? verdict : "no answer")};
    }
    // Read before anything is written, so that a file that is not ours is left exactly as it was.
    bool empty = false;
    if (Connection schema = checkSchema(empty); schema.outcome != Outcome::Ready) return schema;

    if (onDisk && sqlite3_db_readonly(raw, "main") == 1) {
        logError("settings store ", path_,
                 " is read-only; changes will not be saved: make the file writable");
    } else if (onDisk) {
        // WAL with a sync at every commit: a write that returned survives a kill or a power cut, and an
        // interrupted one leaves the last committed state.
        Statement mode = prepare("PRAGMA journal_mode=WAL");
        const int step = mode ? sqlite3_step(mode.get()) : sqlite3_errcode(raw);
        if (step != SQLITE_ROW) return failure(step);
        const auto* got = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
        if (!got || std::string(got) != "wal")
            logWarn("settings store ", path_, " runs in journal mode ", got ? got : "?", ", not WAL");
        if (sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure(sqlite3_errcode(raw));
    }
    if (empty && sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure(sqlite3_errcode(raw));

    has_ = prepare("SELECT 1 FROM prefs WHERE key = ?1");
    get_ = prepare("SELECT value FROM prefs WHERE key = ?1 AND kind = ?2");
    upsert_ = prepare("INSERT INTO prefs(key, kind, value) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    delete_ = prepare("DELETE FROM prefs WHERE key = ?1");
    deleteAll_ = prepare("DELETE FROM prefs");
    if (!has_ || !get_ || !upsert_ || !delete_ || !deleteAll_) return failure(sqlite3_errcode(raw));
    // From here on a lock held elsewhere costs a frame a few milliseconds at most; see submit().
    sqlite3_busy_timeout(raw, kWriteWaitMs);
    return {Outcome::Ready, ""};
}

Prefs::Connection Prefs::failure(int rc) const {
    return {isDamage(rc) ? Outcome::Damaged : Outcome::Failed, sqlite3_errmsg(db_.get())};
}

Prefs::Connection Prefs::checkSchema(bool& empty) {
    Statement table = prepare("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
    const int step = table ? sqlite3_step(table.get()) : sqlite3_errcode(db_.get());
    if (step == SQLITE_ROW) {
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(table.get(), 0));
        if (sql && std::string(sql) == kSchema) return {Outcome::Ready, ""};
        return {Outcome::Damaged, std::string("unexpected schema: ") + (sql ? sql : "none")};
    }
    if (step != SQLITE_DONE) return failure(step);

    Statement objects = prepare("SELECT count(*) FROM sqlite_master");
    const int counted = objects ? sqlite3_step(objects.get()) : sqlite3_errcode(db_.get());
    if (counted != SQLITE_ROW) return failure(counted);
    empty = sqlite3_column_int(objects.get(), 0) == 0;
    if (!empty) return {Outcome::Damaged, "a database without a prefs table"};
    return {Outcome::Ready, ""};
}

Prefs::Statement Prefs::prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    return Statement(st);
}

sqlite3_stmt* Prefs::lookup(sqlite3_stmt* st, const std::string& key, const char* kind) const {
    bindText(st, 1, key);
    if (kind) sqlite3_bind_text(st, 2, kind, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) return st;
    if (rc != SQLITE_DONE)
        logError("settings store ", path_, ": could not read key \"", key, "\": ", sqlite3_errmsg(db_.get()));
    return nullptr;
}

const Prefs::Write* Prefs::pendingFor(const std::string& key) const {
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
        if (it->kind == "*" || it->key == key) return &*it;
    return nullptr;
}

bool Prefs::hasKey(const std::string& key) const {
    if (const Write* w = pendingFor(key)) return w->kind != "" && w->kind != "*";
    ResetOnExit reset{has_.get()};
    return lookup(has_.get(), key, nullptr) != nullptr;
}

bool Prefs::hasKind(const std::string& key, const std::string& kind) const {
    if (const Write* w = pendingFor(key)) return w->kind == kind;
    ResetOnExit reset{get_.get()};
    return lookup(get_.get(), key, kind.c_str()) != nullptr;
}

int Prefs::getInt(const std::string& key) const {
    if (const Write* w = pendingFor(key)) return w->kind == "int" ? int(w->number) : 0;
    ResetOnExit reset{get_.get()};
    sqlite3_stmt* row = lookup(get_.get(), key, "int");
    return row ? sqlite3_column_int(row, 0) : 0;
}

float Prefs::getFloat(const std::string& key) const {
    if (const Write* w = pendingFor(key)) return w->kind == "float" ? float(w->number) : 0.0f;
    ResetOnExit reset{get_.get()};
    sqlite3_stmt* row = lookup(get_.get(), key, "float");
    return row ? static_cast<float>(sqlite3_column_double(row, 0)) : 0.0f;
}

std::string Prefs::getString(const std::string& key) const {
    if (const Write* w = pendingFor(key)) return w->kind == "string" ? w->text : "";
    ResetOnExit reset{get_.get()};
    sqlite3_stmt* row = lookup(get_.get(), key, "string");
    if (!row) return "";
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 0))) : "";
}

sqlite3_stmt* Prefs::bindUpsert(const std::string& key, const char* kind) {
    bindText(upsert_.get(), 1, key);
    sqlite3_bind_text(upsert_.get(), 2, kind, -1, SQLITE_STATIC);
    return upsert_.get();
}

// A bind that failed leaves its parameter NULL, which the NOT NULL constraint refuses: every failure
// surfaces at the step.
int Prefs::attempt(const Write& w) {
    sqlite3_stmt* st = nullptr;
    if (w.kind == "*") {
        st = deleteAll_.get();
    } else if (w.kind.empty()) {
        st = delete_.get();
        bindText(st, 1, w.key);
    } else {
        st = bindUpsert(w.key, w.kind.c_str());
        if (w.kind == "int")
            sqlite3_bind_int(st, 3, int(w.number));
        else if (w.kind == "float")
            sqlite3_bind_double(st, 3, w.number);
        else
            bindText(st, 3, w.text);
    }
    ResetOnExit reset{st};
    const int rc = sqlite3_step(st);
    const int primary = rc & 0xff;
    if (rc == SQLITE_DONE) {
        if (w.kind == "*") failed_.clear();
        failed_.erase(w.key);
        return rc;
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return SQLITE_BUSY;
    const std::string action = w.kind == "*" ? "delete every key" : w.kind.empty() ? "delete" : "write";
    logError("settings store ", path_, ": could not ", action, w.kind == "*" ? "" : " key \"", w.kind == "*" ? "" : w.key,
             w.kind == "*" ? "" : "\"", ": ", sqlite3_errmsg(db_.get()), "; nothing was changed");
    if (w.kind != "*") failed_.insert(w.key);
    return rc;
}

void Prefs::submit(Write w) {
    if (!db_) return;
    if (pending_.empty() && attempt(w) != SQLITE_BUSY) return;
    if (!busyLogged_) {
        busyLogged_ = true;
        logWarn("settings store ", path_, " is locked by another program; writes wait and are retried");
    }
    pending_.push_back(std::move(w));
    flush();
}

void Prefs::flush() {
    size_t done = 0;
    while (done < pending_.size() && attempt(pending_[done]) != SQLITE_BUSY) ++done;
    pending_.erase(pending_.begin(), pending_.begin() + long(done));
    if (pending_.empty() && done > 0 && busyLogged_) {
        busyLogged_ = false;
        logInfo("settings store ", path_, ": the waiting writes are saved");
    }
    if (pending_.empty() && sideFileMerging_) {
        sideFileMerging_ = false;
        std::error_code ec;
        fs::remove(pendingWritesPath(path_), ec);
    }
}

bool Prefs::saved(const std::string& key) const {
    if (failed_.count(key)) return false;
    for (const Write& w : pending_)
        if (w.kind == "*" || w.key == key) return false;
    return true;
}

void Prefs::setInt(const std::string& key, int v) { submit({key, "int", "", double(v)}); }

void Prefs::setFloat(const std::string& key, float v) {
    if (std::isnan(v)) { // SQLite would store it as NULL
        logError("settings store ", path_, ": refused to write NaN under key \"", key,
                 "\"; nothing was changed");
        failed_.insert(key);
        return;
    }
    submit({key, "float", "", double(v)});
}

void Prefs::setString(const std::string& key, const std::string& v) { submit({key, "string", v, 0}); }

void Prefs::deleteKey(const std::string& key) { submit({key, "", "", 0}); }

void Prefs::deleteAll() { submit({"", "*", "", 0}); }

} // namespace engine
