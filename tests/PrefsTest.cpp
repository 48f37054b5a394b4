/*
 * Exercises the preference store through its public calls and, where the stored bytes matter,
 * through a second raw SQLite connection. Tests of plain behaviour use ":memory:"; tests of files
 * work in a fresh temporary folder. The durability tests disturb a store, by killing its process,
 * limiting its file size, damaging its files or holding its write lock, and then open the same
 * path again to see what survived. Failures are judged by captured log text, so a LogCapture has
 * to exist before the call that logs. A store must be destroyed before a reopen can prove that a
 * value came from disk.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

// Compared character for character with the text SQLite keeps in sqlite_master, so a change of
// spacing alone in the store's statement fails the schema test. The value column has no declared
// type, which lets integers, reals and text keep their own storage class.
const std::string kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind "
    "IN ('int','float','string')), value NOT NULL)";

// A file that cannot be opened reads as an empty string, so callers that care about the difference
// check fs::exists first.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are in the file before the caller opens it.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Must return void, because ASSERT_EQ leaves the function with a plain return. The statement
// itself uses EXPECT_EQ, so the connection is closed even when the SQL fails.
void execOn(const fs::path& p, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Waits for a forked child; its exit code, or -signal when a signal ended it.
int waitChild(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit codes lie between 0 and 255, so a negative result can only mean a signal: SIGKILL gives
    // -9.
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

// Gives each test its own folder, so databases, WAL files, side files and moved-aside copies of
// one test cannot be seen by another.
class PrefsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ragride-prefs-XXXXXX").string();
        // mkdtemp writes the unique name over the six X characters in place, so it needs the
        // writable buffer of the string, and dir may be set only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "prefs.sqlite3").string();
    }
    // Runs after the locals of the test body are destroyed, so stores held there are closed before
    // their folder goes.
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string path;
};

} // namespace

TEST(Prefs, EachKindReadsBackAndOtherKindsReadEmpty) {
    // One write and what each of the three getters must then return for that key. Only the getter
    // of the written kind sees the value; the others give 0, 0.0f or an empty string.
    struct Case {
        const char* key;
        std::function<void(Prefs&, const std::string&)> set;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // The explicit length keeps all three bytes; built from the literal alone, the string would
    // end at the NUL and hold just "a".
    const std::string withNul("a\0b", 3);
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"intMax", [](Prefs& p, auto& k) { p.setInt(k, INT_MAX); }, INT_MAX, 0.0f, ""},
        {"intMin", [](Prefs& p, auto& k) { p.setInt(k, INT_MIN); }, INT_MIN, 0.0f, ""},
        {"zeroInt", [](Prefs& p, auto& k) { p.setInt(k, 0); }, 0, 0.0f, ""},
        {"tenth", [](Prefs& p, auto& k) { p.setFloat(k, 0.1f); }, 0, 0.1f, ""},
        {"tiny", [](Prefs& p, auto& k) { p.setFloat(k, -1e-38f); }, 0, -1e-38f, ""},
        {"inf", [=](Prefs& p, auto& k) { p.setFloat(k, inf); }, 0, inf, ""},
        {"text", [](Prefs& p, auto& k) { p.setString(k, "Привет 你好"); }, 0, 0.0f, "Привет 你好"},
        {"emptyText", [](Prefs& p, auto& k) { p.setString(k, ""); }, 0, 0.0f, ""},
        {"nul", [=](Prefs& p, auto& k) { p.setString(k, withNul); }, 0, 0.0f, withNul},
        {"x'); DROP TABLE prefs; --", [](Prefs& p, auto& k) { p.setString(k, "'\""); }, 0, 0.0f, "'\""},
        {"", [](Prefs& p, auto& k) { p.setInt(k, 5); }, 5, 0.0f, ""},
    };
    auto prefs = Prefs::open(":memory:");
    // All writes come before the first read, so a key that damages or replaces another row, such
    // as the one with SQL in it, shows up in the checks of the other keys.
    for (const Case& c : cases) c.set(*prefs, c.key);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Tells a stored 0 or empty string from a missing key, which the getters alone cannot do.
        EXPECT_TRUE(prefs->hasKey(c.key));
        EXPECT_EQ(prefs->getInt(c.key), c.asInt);
        // Exact comparison is right here: SQLite keeps reals as 8-byte doubles, which hold every
        // float value without rounding, 0.1f included.
        EXPECT_EQ(prefs->getFloat(c.key), c.asFloat);
        EXPECT_EQ(prefs->getString(c.key), c.asString);
    }
}

TEST(Prefs, MissingKeysReadEmpty) {
    auto prefs = Prefs::open(":memory:");
    prefs->setInt("present", 1);
    // The last two differ from the stored key only by case and by a trailing space, so lookup must
    // neither fold case nor trim.
    for (const char* key : {"absent", "Present", "present "}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(prefs->hasKey(key));
        EXPECT_EQ(prefs->getInt(key), 0);
        EXPECT_EQ(prefs->getFloat(key), 0.0f);
        EXPECT_EQ(prefs->getString(key), "");
    }
}

// A key has one value and one kind at a time. Writing another kind replaces both, so the old
// getter falls back to its empty result: after "two" is stored, getInt gives 0 and not the earlier
// 2.
TEST(Prefs, OverwriteReplacesValueAndKind) {
    auto prefs = Prefs::open(":memory:");
    prefs->setInt("k", 1);
    prefs->setInt("k", 2);
    EXPECT_EQ(prefs->getInt("k"), 2);
    EXPECT_TRUE(prefs->hasKind("k", "int"));
    prefs->setString("k", "two");
    EXPECT_EQ(prefs->getInt("k"), 0);
    EXPECT_EQ(prefs->getString("k"), "two");
    EXPECT_FALSE(prefs->hasKind("k", "int"));
    EXPECT_TRUE(prefs->hasKind("k", "string"));
    prefs->setFloat("k", 2.5f);
    EXPECT_EQ(prefs->getString("k"), "");
    EXPECT_EQ(prefs->getFloat("k"), 2.5f);
    EXPECT_TRUE(prefs->hasKind("k", "float"));
    EXPECT_FALSE(prefs->hasKind("absent", "float"));
}

TEST(Prefs, DeleteKeyAndDeleteAll) {
    auto prefs = Prefs::open(":memory:");
    prefs->setInt("a", 1);
    prefs->setFloat("b", 2.0f);
    prefs->setString("c", "3");
    prefs->deleteKey("a");
    // Deleting a key that does not exist must leave the other rows alone.
    prefs->deleteKey("never-there");
    EXPECT_FALSE(prefs->hasKey("a"));
    EXPECT_TRUE(prefs->hasKey("b"));
    prefs->deleteAll();
    for (const char* key : {"b", "c"}) EXPECT_FALSE(prefs->hasKey(key)) << key;
    // The store has to stay usable after deleteAll, and a key deleted earlier can be written
    // again.
    prefs->setInt("a", 4);
    EXPECT_EQ(prefs->getInt("a"), 4);
}

TEST(Prefs, UnusableFolderFallsBackToMemoryAndSaysSo) {
    const std::string path = "/nonexistent-ragride-folder/sub/prefs.sqlite3";
    // Created before open, since the message about the fallback is logged while the store is being
    // opened.
    engine::LogCapture log;
    auto prefs = Prefs::open(path);
    EXPECT_TRUE(log.contains(path)) << log.text();
    // path() names the store really in use, not the one asked for.
    EXPECT_EQ(prefs->path(), ":memory:");
    prefs->setInt("k", 3);
    EXPECT_EQ(prefs->getInt("k"), 3);
}

TEST(Prefs, RefusedWriteIsLoggedAndKeepsOldValue) {
    auto prefs = Prefs::open(":memory:");
    prefs->setFloat("slider", 1.5f);
    engine::LogCapture log;
    // SQLite turns a bound NaN into NULL, which the NOT NULL on the value column does not accept.
    // The refused write must not take the earlier row with it.
    prefs->setFloat("slider", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.contains("error: ") && log.contains("\"slider\"")) << log.text();
    EXPECT_EQ(prefs->getFloat("slider"), 1.5f);
}

TEST_F(PrefsFile, StoredFileHasTheSchemaWalAndTypedValues) {
    auto prefs = Prefs::open(path);
    EXPECT_EQ(prefs->path(), path);
    prefs->setInt("i", 7);
    prefs->setFloat("f", 0.5f);
    prefs->setString("s", "x");

    sqlite3* db = nullptr;
    // Opened while the store is still open, so the rows seen here were already committed when the
    // setters returned. Read-only access keeps the check from altering the file.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Returns one string per result row with the columns joined by "|", for example
    // "f|float|real".
    auto rows = [db](const char* sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row +=
                    (c ? "|" : "") + std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(rows("SELECT sql FROM sqlite_master WHERE type = 'table'"), std::vector<std::string>{kSchema});
    // WAL mode is recorded in the database file, so a separate connection reports it too.
    EXPECT_EQ(rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // ORDER BY makes the row order certain. typeof shows the storage class, which proves that 7
    // was kept as an integer and 0.5 as a real rather than as text.
    EXPECT_EQ(rows("SELECT key, kind, typeof(value) FROM prefs ORDER BY key"),
              (std::vector<std::string>{"f|float|real", "i|int|integer", "s|string|text"}));
    sqlite3_close(db);
}

TEST_F(PrefsFile, ReturnedWritesSurviveAKilledProcess) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto prefs = Prefs::open(path);
        prefs->setInt("totalScore", 1234);
        prefs->setString("lang", "RU");
        prefs->setInt("totalScore", 1734);
        // SIGKILL cannot be caught, so no destructor runs and the database is never closed.
        // Whatever the parent finds later was written by the time each setter returned.
        raise(SIGKILL);
    }
    ASSERT_EQ(waitChild(pid), -SIGKILL);
    // The writes sit only in the WAL, so reopening exercises its recovery.
    ASSERT_TRUE(fs::exists(path + "-wal"));
    EXPECT_GT(fs::file_size(path + "-wal"), 0u);

    auto prefs = Prefs::open(path);
    // The later of the two writes to this key must win, so recovery keeps their order.
    EXPECT_EQ(prefs->getInt("totalScore"), 1734);
    EXPECT_EQ(prefs->getString("lang"), "RU");
}

TEST_F(PrefsFile, WriteThatHitsTheFileSizeLimitIsLoggedAndHarmless) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto prefs = Prefs::open(path);
        prefs->setInt("kept", 7);
        // No file may grow past 256 KiB: the same failed write(2) as a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops; the hard one stays unlimited so that the child can raise the
        // soft one again below. With SIGXFSZ ignored, a write past the limit returns an error
        // instead of killing the process.
        rlimit low{256 * 1024, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &low);
        // Bits that travel to the parent in the exit code, as test expectations in the child would
        // not reach it: 1 for a missing log line, 2 for wrong contents afterwards, 3 for both.
        int failures = 0;
        {
            engine::LogCapture log;
            // 1 MiB is four times the limit, so the value cannot fit whichever file it goes to.
            prefs->setString("big", std::string(1 << 20, 'x'));
            if (!log.contains("error: ") || !log.contains("\"big\"")) failures |= 1;
        }
        rlimit high{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &high);
        // The store must recover by itself: the same open object has to accept a write once there
        // is room.
        prefs->setInt("after", 1);
        if (prefs->getInt("after") != 1 || prefs->hasKey("big")) failures |= 2;
        // Leaves at once, without destructors or exit handlers, so the child does not run on into
        // the parent's half of the test.
        _exit(failures);
    }
    ASSERT_EQ(waitChild(pid), 0);
    auto prefs = Prefs::open(path);
    EXPECT_EQ(prefs->getInt("kept"), 7);
    EXPECT_EQ(prefs->getInt("after"), 1);
    EXPECT_FALSE(prefs->hasKey("big"));
}

// Every case leaves something at the path that cannot serve as this store. Opening it must keep
// the old bytes under a new name, log one error and start an empty store at the original path.
TEST_F(PrefsFile, DamagedOrForeignFileIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"garbage with a stale WAL",
         [](const std::string& p) {
             writeBytes(p, "this is not a database\n");
             writeBytes(p + "-wal", "nor is this a WAL\n");
         }},
        {"damaged pages",
         [](const std::string& p) {
             {
                 auto prefs = Prefs::open(p);
                 // 300 values of 200 bytes are about 60 KB, well over the three pages of 4096
                 // bytes that the damage below needs.
                 for (int i = 0; i < 300; ++i)
                     prefs->setString("key" + std::to_string(i), std::string(200, 'v'));
             }
             ASSERT_FALSE(fs::exists(p + "-wal")); // closing moved everything into the main file
             std::string bytes = readBytes(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 4096 to 12287, the second and third page. The first page with the
             // file header stays whole, so the file still looks like a database at its start.
             bytes.replace(4096, 2 * 4096, 2 * 4096, '\xa5');
             writeBytes(p, bytes);
         }},
        {"other prefs schema", [](const std::string& p) { execOn(p, "CREATE TABLE prefs(key, value)"); }},
        {"another program's database", [](const std::string& p) { execOn(p, "CREATE TABLE scores(x)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case in an empty folder; otherwise the copy moved aside in the case before
        // would be counted again.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(path);
        // Read before open, which renames these files and puts a new database in their place.
        std::vector<std::pair<std::string, std::string>> before; // sidecar suffix, bytes
        for (const char* suffix : {"", "-wal"})
            if (fs::exists(path + suffix)) before.emplace_back(suffix, readBytes(path + suffix));

        engine::LogCapture log;
        auto prefs = Prefs::open(path);

        std::optional<std::string> aside;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            const std::string prefix = "prefs.sqlite3.corrupt-";
            // Only digits may follow the prefix, so sidecars are not taken for a second copy:
            // "prefs.sqlite3.corrupt-17" matches, "prefs.sqlite3.corrupt-17-wal" does not.
            if (name.rfind(prefix, 0) == 0 &&
                name.find_first_not_of("0123456789", prefix.size()) == name.npos) {
                EXPECT_FALSE(aside) << "two files moved aside";
                aside = entry.path().string();
            }
        }
        ASSERT_TRUE(aside);
        // The WAL must move along with its main file under the matching name. The comparison sits
        // inside EXPECT_TRUE, so a failure does not print whole binary files.
        for (const auto& [suffix, bytes] : before)
            EXPECT_TRUE(readBytes(*aside + suffix) == bytes) << "moved-aside file" << suffix << " differs";
        EXPECT_EQ(log.count("error: "), 1) << log.text();
        EXPECT_TRUE(log.contains(path + " ") && log.contains(*aside)) << log.text();

        EXPECT_EQ(prefs->path(), path);
        // The case with damaged pages had stored key0, so finding it would mean that old contents
        // leaked into the new store.
        EXPECT_FALSE(prefs->hasKey("key0"));
        prefs->setInt("fresh", 1);
        // Closes the store first, so the value read next has to come from the file.
        prefs.reset();
        EXPECT_EQ(Prefs::open(path)->getInt("fresh"), 1);
    }
}

// A given save dir comes first, then an absolute XDG_DATA_HOME, then .local/share under HOME. The
// save dir is used as it stands, while the other two get a "ragride" folder.
TEST_F(PrefsFile, DefaultPathFollowsXdgHomeAndSaveDir) {
    struct Case {
        const char* name;
        // nullopt removes the variable, which is not the same as setting it to an empty string;
        // both must lead to HOME.
        std::optional<std::string> xdg;
        std::string saveDir;
        std::string expected; // relative to the test folder
    };
    const std::string tmp = dir.string();
    const Case cases[] = {
        {"XDG_DATA_HOME", tmp + "/xdg", "", "xdg/ragride/prefs.sqlite3"},
        {"no XDG_DATA_HOME", std::nullopt, "", "home/.local/share/ragride/prefs.sqlite3"},
        {"empty XDG_DATA_HOME", "", "", "home/.local/share/ragride/prefs.sqlite3"},
        {"relative XDG_DATA_HOME", "rel/dir", "", "home/.local/share/ragride/prefs.sqlite3"},
        {"save dir wins", tmp + "/xdg", tmp + "/saves/deep", "saves/deep/prefs.sqlite3"},
    };
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied into strings because the pointers from getenv may no longer hold once setenv changes
    // the environment.
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    auto setOrUnset = [](const char* name, const std::optional<std::string>& v) {
        v ? setenv(name, v->c_str(), 1) : unsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("HOME", (tmp + "/home").c_str(), 1);
        setOrUnset("XDG_DATA_HOME", c.xdg);
        const std::string got = Prefs::defaultPath(c.saveDir);
        EXPECT_EQ(got, tmp + "/" + c.expected);
        // Nothing here creates these folders, so defaultPath itself must have made them, nested
        // ones included.
        EXPECT_TRUE(fs::is_directory(fs::path(got).parent_path()));
    }
    // The environment belongs to the whole test process, so later tests need the old values back.
    // The loop uses no ASSERT, so no failed check can skip this.
    setOrUnset("HOME", savedHome);
    setOrUnset("XDG_DATA_HOME", savedXdg);
}

// Another program holding the write lock: writes wait in memory, reads see them, nothing stalls for
// long, and all of them land in order once the lock goes.
TEST_F(PrefsFile, ALockedStoreDefersWritesWithoutLosingThem) {
    auto prefs = Prefs::open(path);
    prefs->setInt("totalScore", 10);
    // Stored before the lock is taken, so the delete made under the lock has a row on disk to hide
    // and later to remove.
    prefs->setString("gone", "x");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::LogCapture log;
        prefs->setInt("totalScore", 20);
        prefs->deleteKey("gone");
        prefs->setFloat("volume", 0.5f);
        // Three writes meet the lock but it is reported once.
        EXPECT_EQ(log.count("is locked by another program"), 1) << log.text();
    }
    EXPECT_TRUE(prefs->hasPendingWrites());
    EXPECT_FALSE(prefs->saved("totalScore"));
    // "lang" was never written, so saved() means that no write of the key is outstanding, not that
    // the key exists.
    EXPECT_TRUE(prefs->saved("lang"));
    EXPECT_EQ(prefs->getInt("totalScore"), 20);
    // The row is still on disk at this point; the waiting delete must hide it from reads.
    EXPECT_FALSE(prefs->hasKey("gone"));
    EXPECT_FLOAT_EQ(prefs->getFloat("volume"), 0.5f);
    // A flush that meets the lock keeps the writes waiting instead of dropping them.
    prefs->flush();
    EXPECT_TRUE(prefs->hasPendingWrites()) << "still locked";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    prefs->flush();
    EXPECT_FALSE(prefs->hasPendingWrites());
    EXPECT_TRUE(prefs->saved("totalScore"));
    prefs.reset();
    auto again = Prefs::open(path);
    EXPECT_EQ(again->getInt("totalScore"), 20);
    EXPECT_FALSE(again->hasKey("gone"));
    EXPECT_FLOAT_EQ(again->getFloat("volume"), 0.5f);
}

// saved() also covers writes that were refused, not only those that wait for a lock. The next good
// write of the same key clears that state.
TEST(Prefs, AFailedWriteIsNotSaved) {
    auto prefs = Prefs::open(":memory:");
    engine::LogCapture log;
    prefs->setFloat("v", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(prefs->saved("v"));
    prefs->setFloat("v", 1);
    EXPECT_TRUE(prefs->saved("v"));
}

// A store locked for the whole run: the writes the lock kept out outlive the process in the side file,
// and the next start merges them before anything reads. While the store is still locked then, they
// wait in memory as any write does, and the side file stays until they are on disk.
TEST_F(PrefsFile, WritesALockKeptOutAllRunReachTheNextStart) {
    // The temporary store is destroyed at the end of this statement, so 10 is on disk and the file
    // is closed before the lock is taken.
    Prefs::open(path)->setInt("totalScore", 10);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string side = engine::pendingWritesPath(path);
    {
        engine::LogCapture log;
        auto prefs = Prefs::open(path);
        prefs->setInt("totalScore", 20);
        // Quotes and a line break test that the side file escapes text and gives it back
        // unchanged.
        prefs->setString("name", "a \"quoted\"\nline");
        prefs->setFloat("volume", 0.25f);
        // A second write of the same key: after the merge 30 must win, not 20 and not the 10 on
        // disk.
        prefs->setInt("totalScore", 30);
        // Destroying the store with writes still waiting is what produces the side file. It
        // happens inside the scope of the log capture, so its message can be counted.
        prefs.reset();
        EXPECT_EQ(log.count("waiting writes kept in"), 1) << log.text();
        EXPECT_EQ(log.count("could not be written"), 0) << log.text();
    }
    ASSERT_TRUE(fs::exists(side));
    auto check = [](Prefs& p) {
        EXPECT_EQ(p.getInt("totalScore"), 30);
        EXPECT_EQ(p.getString("name"), "a \"quoted\"\nline");
        EXPECT_FLOAT_EQ(p.getFloat("volume"), 0.25f);
    };
    {
        auto stillLocked = Prefs::open(path);
        check(*stillLocked);
        EXPECT_TRUE(stillLocked->hasPendingWrites());
        EXPECT_TRUE(fs::exists(side)) << "kept until the writes are on disk";
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    {
        auto prefs = Prefs::open(path);
        check(*prefs);
        EXPECT_FALSE(prefs->hasPendingWrites());
        EXPECT_FALSE(fs::exists(side));
    }
    check(*Prefs::open(path)); // on disk now, not only read from the side file
}

// The side file wins over the store for the keys it holds, in the order its writes were made.
TEST_F(PrefsFile, SideFileWritesOverrideTheStoreInWriteOrder) {
    {
        auto prefs = Prefs::open(path);
        prefs->setInt("totalScore", 5);
        prefs->setString("gone", "x");
        prefs->setInt("untouched", 1);
    }
    // An entry with an empty kind is a deletion, and an empty result means success. totalScore
    // appears twice, 7 and then 9, so reading 9 below proves that the entries are applied in
    // order.
    ASSERT_EQ(engine::savePendingWrites(engine::pendingWritesPath(path),
                                        {{"totalScore", "int", "", 7}, {"gone", "", "", 0}, {"totalScore", "int", "", 9},
                                         {"lang", "string", "RU", 0}}),
              "");
    auto prefs = Prefs::open(path);
    EXPECT_EQ(prefs->getInt("totalScore"), 9);
    EXPECT_FALSE(prefs->hasKey("gone"));
    EXPECT_EQ(prefs->getString("lang"), "RU");
    EXPECT_EQ(prefs->getInt("untouched"), 1);
    // Once merged into the store, the side file must go, or its old values would override newer
    // ones at a later start.
    EXPECT_FALSE(fs::exists(engine::pendingWritesPath(path)));
}

// A damaged side file is moved aside with a log line; the store opens with what it holds.
TEST_F(PrefsFile, DamagedSideFileIsMovedAside) {
    Prefs::open(path)->setInt("totalScore", 5);
    const std::string side = engine::pendingWritesPath(path);
    const char* damaged[] = {
        "\x01\x02garbage",
        "[{\"key\": \"totalScore\", \"kind\": \"int\", \"value\": 7}",          // cut short
        "{\"key\": \"totalScore\"}",                                             // not a list
        "[{\"key\": \"totalScore\", \"kind\": \"int\", \"value\": \"seven\"}]",  // value of another kind
        "[{\"key\": \"totalScore\", \"kind\": \"blob\", \"value\": 7}]",          // no such kind
        "",
    };
    for (const char* bytes : damaged) {
        writeBytes(side, bytes);
        engine::LogCapture log;
        auto prefs = Prefs::open(path);
        EXPECT_EQ(log.count("is damaged"), 1) << bytes << "\n" << log.text();
        // 5 and not 7: nothing from a damaged side file may reach the store, even where a value in
        // it could be read. An empty file counts as damaged too.
        EXPECT_EQ(prefs->getInt("totalScore"), 5) << bytes;
        EXPECT_FALSE(fs::exists(side)) << bytes;
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".pending.corrupt-") != std::string::npos) {
                ++aside;
                // All rounds share one folder, so the copy is deleted to let the next round count
                // only its own.
                fs::remove(entry.path());
            }
        EXPECT_EQ(aside, 1) << bytes;
    }
}
