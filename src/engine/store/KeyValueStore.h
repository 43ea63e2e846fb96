#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace eng {

// The saved state: typed values under text keys, in one SQLite file.
//
// Rules users rely on:
// - An absent key reads the given default (false, 0, 0.0, "" unless told otherwise).
// - Texts round-trip byte for byte: embedded NUL bytes and invalid UTF-8 survive.
// - Numbers keep their type; reading across types converts (an int read with getFloat gives the
//   float, a real read with getInt truncates towards zero and clamps to 32 bits).
// - Writes are batched until flush(); keys written back to what the file holds cost no write. A flush that
// returned true survives a kill -9 or a power cut
//   (rollback journal, synchronous=FULL); unflushed writes may be lost, never half applied.
// - A write that fails (read-only folder, full disk) makes flush() return false and logs one error
//   per run of failures; the file keeps the data of the last good flush, and the values stay readable
//   in memory. The next flush retries.
// - A damaged file is never deleted: it is renamed to "<name>.damaged-<UTC timestamp>", the log says
//   so, a fresh store starts, and OpenResult tells the caller.
// - Without open(), the store lives in memory only and flush() always succeeds.
class KeyValueStore {
  public:
    struct OpenResult {
        bool ok = false;
        std::string message;
        std::string setAsidePath;  // where a damaged file went; empty when none was
    };
    // Ways to make writes fail on purpose, for tests of the failure path (root ignores file modes).
    struct OpenOptions {
        bool readOnly = false;
        std::int64_t maxPages = 0;  // 0: no limit; otherwise the file cannot grow beyond this many pages
        // False for a save thrown away at the end: writes are handed to the system without waiting
        // for the disk. Still whole if the program is killed; not if the machine goes down.
        bool synced = true;
    };

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    static KeyValueStore& shared();

    // Flushes and closes any file in use, then loads `path` (created if missing). Values set before
    // are dropped: the store starts from what the file holds.
    OpenResult open(const std::string& path) { return open(path, OpenOptions{}); }
    OpenResult open(const std::string& path, const OpenOptions& options);
    // Flushes, closes, and goes back to an empty store in memory.
    void close();
    bool isOpen() const { return db_ != nullptr; }

    bool getBool(const std::string& key, bool fallback = false) const;
    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    double getDouble(const std::string& key, double fallback = 0.0) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;

    void setBool(const std::string& key, bool value) { put(key, std::int64_t(value)); }
    void setInt(const std::string& key, std::int32_t value) { put(key, std::int64_t(value)); }
    void setFloat(const std::string& key, float value) { put(key, double(value)); }
    void setDouble(const std::string& key, double value) { put(key, value); }
    void setString(const std::string& key, std::string_view value) { put(key, std::string(value)); }

    bool has(const std::string& key) const { return values_.contains(key); }
    void remove(const std::string& key);
    // Commits every write since the last flush in one transaction.
    bool flush();

    // How a value is held: bools and ints as integers, floats and doubles as reals, texts as bytes.
    using Value = std::variant<std::int64_t, double, std::string>;
    // The value as it is held, or nothing when absent (tools that do not know a key's type).
    std::optional<Value> value(const std::string& key) const {
        const Value* held = find(key);
        return held ? std::optional<Value>(*held) : std::nullopt;
    }

  private:
    void put(const std::string& key, Value value);
    const Value* find(const std::string& key) const;
    bool writePending(std::string& problem);
    void reportWriteFailure(const std::string& problem);
    // A write of `key` from `before` to `after` (nullopt: absent) waits for the next flush, unless
    // it brings the key back to what the file holds.
    void notePending(const std::string& key, std::optional<Value> before, std::optional<Value> after);

    std::map<std::string, Value> values_;
    std::map<std::string, std::optional<Value>> pending_;    // nullopt: removed
    std::map<std::string, std::optional<Value>> committed_;  // what the file holds, for pending keys
    sqlite3* db_ = nullptr;
    std::string path_;
    bool failing_ = false;
};

}  // namespace eng
