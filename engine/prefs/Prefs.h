#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/prefs/PendingWrites.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The key-value settings store: one SQLite file holding ints, floats and strings by key.
// Main thread only. Every setter is its own committed transaction, durable when it returns; a write that
// fails is logged and leaves the stored value as it was. Reading a missing key, or a key of another kind,
// gives the empty value (0, 0.0f, "").
// A store another process holds locked does not stall the caller: after a short wait the write is kept
// in order in memory (reads see it), retried by flush() and by every later write, and tried once more,
// with a longer wait, when the store closes. Writes still kept out then go to a side file next to the
// store (pendingWritesPath), which the next open() merges in, in write order, before anything reads.
class Prefs {
  public:
    // Opens or creates the store; ":memory:" gives a store that lives only as long as the object.
    // A file that is not a valid database, or whose schema differs, is renamed to "<path>.corrupt-<unix
    // time>" (its -wal/-shm/-journal sidecars likewise), logged, and replaced by a fresh store. When even a
    // fresh file cannot be made, the error is logged and an in-memory store is returned, so the game still
    // runs; path() then says ":memory:". Never returns null.
    static std::unique_ptr<Prefs> open(const std::string& path);

    // "$XDG_DATA_HOME/ragride/prefs.sqlite3" (XDG_DATA_HOME defaults to ~/.local/share); a non-empty
    // saveDir is the folder itself. Creates the folder; a failure is logged and the path still returned,
    // so that open() reports it.
    static std::string defaultPath(const std::string& saveDir = "");

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    bool hasKey(const std::string& key) const;
    // True when the key exists and holds `kind` ("int", "float" or "string").
    bool hasKind(const std::string& key, const std::string& kind) const;
    int getInt(const std::string& key) const;
    float getFloat(const std::string& key) const;
    std::string getString(const std::string& key) const;

    // Writing a key that holds another kind replaces its kind.
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Retries writes the lock held back; cheap when there are none. The runtime calls it every frame.
    void flush();
    // Whether the latest write of `key` is on disk: false while it waits for the lock or when it failed.
    bool saved(const std::string& key) const;
    bool hasPendingWrites() const { return !pending_.empty(); }

    // The file in use (":memory:" for an in-memory store).
    const std::string& path() const { return path_; }

  private:
    struct Closer {
        void operator()(sqlite3* db) const;
        void operator()(sqlite3_stmt* st) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Closer>;
    enum class Outcome { Ready, Damaged, Failed };
    struct Connection {
        Outcome outcome;
        std::string error;
    };

    explicit Prefs(std::string path) : path_(std::move(path)) {}
    Connection connect();
    // Ready when the prefs table is ours, or when the database is empty (then empty is set).
    Connection checkSchema(bool& empty);
    Connection failure(int rc) const;
    Statement prepare(const char* sql);
    // Steps a lookup bound to key (and kind, when given); the statement on a row, null otherwise. The
    // caller resets the statement.
    sqlite3_stmt* lookup(sqlite3_stmt* st, const std::string& key, const char* kind) const;
    sqlite3_stmt* bindUpsert(const std::string& key, const char* kind);
    using Write = PrefsWrite;
    // Applies the side file a locked store left at the last close; a damaged one is moved aside.
    void mergeSideFile();
    // At close: the writes the lock still keeps out go to the side file.
    void keepInSideFile();
    // Queues behind earlier waiting writes, else tries now.
    void submit(Write w);
    // Binds and steps one write; SQLITE_BUSY when the lock kept it out.
    int attempt(const Write& w);
    // The waiting write that decides what `key` reads as, if any.
    const Write* pendingFor(const std::string& key) const;

    std::string path_;
    std::unique_ptr<sqlite3, Closer> db_;
    Statement has_, get_, upsert_, delete_, deleteAll_;
    std::vector<Write> pending_;
    std::set<std::string> failed_; // keys whose latest write failed for good
    bool busyLogged_ = false;
    bool sideFileMerging_ = false; // merged writes still wait for the lock: the side file stays
};

} // namespace engine
