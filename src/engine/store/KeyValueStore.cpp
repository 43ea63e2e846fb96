/*
 * Keeps typed values in memory and writes changes to one SQLite table in batches. open loads the
 * whole table into values_, and reads are answered from that map alone. put and remove change the
 * map at once and, while a file is open, also record the new value in pending_ and the file's
 * value in committed_. flush writes pending_ in one transaction and clears both maps only after
 * the commit. Conversion between types happens in the getters, so a value keeps the type it was
 * written with.
 */
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

using Values = std::map<std::string, KeyValueStore::Value>;

// SQLite leaves the handle null when it cannot allocate a connection. Otherwise the text belongs
// to the latest call on the connection, so fetch it before a rollback or a close.
std::string errorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// Only these codes let open rename the file. Other failures, such as a locked file or a full disk,
// say nothing against its contents.
bool isDamage(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Owns one prepared statement and finalizes it on every return path. sqlite3_close refuses to
// close a connection that still has statements, and a copy would finalize the same one twice.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : code_(sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr)) {}
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return code_ == SQLITE_OK; }
    int code() const { return code_; }
    sqlite3_stmt* get() const { return statement_; }

  private:
    // Must stay declared before code_: members are initialised in this order, and the prepare call
    // that sets code_ also writes this pointer. The other way round, nullptr would overwrite the
    // statement.
    sqlite3_stmt* statement_ = nullptr;
    int code_;
};

// What opening a file gave: a connection with its values, or a problem (and whether it is damage).
struct Attempt {
    // Attempt does not close it. On success open hands it to db_; on failure tryOpen has already
    // closed it and set it to null.
    sqlite3* db = nullptr;
    Values values;
    std::string problem;
    bool damaged = false;
};

int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

KeyValueStore::Value readColumn(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER:
            return std::int64_t(sqlite3_column_int64(row, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(row, column);
        default: {
            // Texts and blobs both land here. The length comes from SQLite rather than from a
            // terminator, so NUL bytes survive; a blob of no length comes back as a null pointer,
            // hence the "".
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
            return std::string(bytes ? bytes : "", std::size_t(sqlite3_column_bytes(row, column)));
        }
    }
}

// quick_check reads every page, so damage deep in the file shows now rather than at a later read.
int checkIntact(sqlite3* db) {
    Statement check(db, "PRAGMA quick_check");
    if (!check.ok()) return check.code();
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW) return step;
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    // The check reports damage as rows of text, not as an error code. Anything but "ok" becomes
    // SQLITE_CORRUPT so that isDamage recognises it.
    return verdict && std::string_view(verdict) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
}

int prepareSchema(sqlite3* db, const KeyValueStore::OpenOptions& options) {
    const char* synchronous = options.synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF";
    if (int code = execute(db, synchronous); code != SQLITE_OK) return code;
    // The remaining steps may write to the file. A file opened read-only must therefore already
    // have the kv table, or loadValues fails.
    if (options.readOnly) return SQLITE_OK;
    // In this mode the rollback journal is a separate file beside the save, the "-journal" file
    // that setAside moves along.
    if (int code = execute(db, "PRAGMA journal_mode=DELETE"); code != SQLITE_OK) return code;
    if (options.maxPages > 0) {
        const std::string limit = fmt::format("PRAGMA max_page_count={}", options.maxPages);
        if (int code = execute(db, limit.c_str()); code != SQLITE_OK) return code;
    }
    // The value column has no declared type, so SQLite converts nothing: an integer 1, a real 1.0
    // and a blob each come back as they were bound.
    return execute(db, "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
}

int loadValues(sqlite3* db, Values& values) {
    Statement rows(db, "SELECT key, value FROM kv");
    if (!rows.ok()) return rows.code();
    int step = SQLITE_DONE;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        // Value has no null, so such a row reads as an absent key.
        if (sqlite3_column_type(rows.get(), 1) == SQLITE_NULL) continue;
        const auto* key = static_cast<const char*>(sqlite3_column_blob(rows.get(), 0));
        values[std::string(key ? key : "", std::size_t(sqlite3_column_bytes(rows.get(), 0)))] =
            readColumn(rows.get(), 1);
    }
    // The loop also ends on a read error. Passing that on keeps a half-read table from being taken
    // for the whole save.
    return step == SQLITE_DONE ? SQLITE_OK : step;
}

Attempt tryOpen(const std::string& path, const KeyValueStore::OpenOptions& options) {
    Attempt attempt;
    const int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int code = sqlite3_open_v2(path.c_str(), &attempt.db, flags, nullptr);
    // Each step runs only if the one before succeeded. The check precedes prepareSchema so that a
    // damaged file is not written to, and the schema precedes loadValues, which needs the table.
    if (code == SQLITE_OK) code = checkIntact(attempt.db);
    if (code == SQLITE_OK) code = prepareSchema(attempt.db, options);
    if (code == SQLITE_OK) code = loadValues(attempt.db, attempt.values);
    if (code != SQLITE_OK) {
        // Read before the close, which frees the connection and its message. A failed open can
        // still leave a handle, so it has to be closed here too.
        attempt.problem = errorText(attempt.db);
        attempt.damaged = isDamage(code);
        sqlite3_close(attempt.db);
        attempt.db = nullptr;
    }
    return attempt;
}

std::string timestamp() {
    const std::time_t seconds = std::time_t(Clock::current().now());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// Renames the file (and its journal, which belongs to it) out of the way; empty on failure.
std::string setAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::string target = fmt::format("{}.damaged-{}", path, timestamp());
    // The time is only exact to the second. A second damaged save within that second gets "-2",
    // the next "-3", so that no earlier one is replaced.
    for (int n = 2; fs::exists(target); ++n) target = fmt::format("{}.damaged-{}-{}", path, timestamp(), n);
    std::error_code error;
    fs::rename(path, target, error);
    if (error) {
        log(LogLevel::Error, "store", "cannot set aside damaged save {}: {}", path, error.message());
        return {};
    }
    // Left in place, the old journal could be rolled back into the fresh save made at the same
    // path.
    if (fs::exists(path + "-journal")) fs::rename(path + "-journal", target + "-journal", error);
    return target;
}

template <class Number>
Number clampTo(double value, Number fallback) {
    // NaN has no order for clamp, and casting it to an integer is undefined. For 32-bit integers,
    // 3e10 gives 2147483647 and -2.7 gives -2.
    if (std::isnan(value)) return fallback;
    const double low = double(std::numeric_limits<Number>::lowest());
    const double high = double(std::numeric_limits<Number>::max());
    return Number(std::trunc(std::clamp(value, low, high)));
}

// A number written as text; nullopt when the text is not exactly a number.
std::optional<double> numberFromText(const std::string& text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "12" gives 12, while "12px" stops at the p and gives
    // nullopt.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<double> asNumber(const KeyValueStore::Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return double(*i);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    return numberFromText(std::get<std::string>(value));
}

int bindValue(sqlite3_stmt* statement, int index, const KeyValueStore::Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(statement, index, *i);
    if (const auto* d = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *d);
    const auto& text = std::get<std::string>(value);
    // Bound as a blob so that SQLite keeps the bytes whatever their encoding. An empty string
    // still has a non-null data pointer, so it is stored as an empty blob and not as NULL, which
    // loadValues would skip.
    return sqlite3_bind_blob64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT);
}

int writeOne(sqlite3* db, const std::string& key, const std::optional<KeyValueStore::Value>& value) {
    Statement statement(db, value ? "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)"
                                  : "DELETE FROM kv WHERE key = ?1");
    if (!statement.ok()) return statement.code();
    int code = sqlite3_bind_text64(statement.get(), 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (code == SQLITE_OK && value) code = bindValue(statement.get(), 2, *value);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(statement.get());
    // A statement that returns no rows ends in SQLITE_DONE, also when DELETE finds no such key.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

KeyValueStore::~KeyValueStore() {
    // The last write at exit; should it run out of memory, the save stays as last flushed rather
    // than the program ending in terminate.
    try {
        close();
    } catch (...) {
    }
}

KeyValueStore& KeyValueStore::shared() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::OpenResult KeyValueStore::open(const std::string& path, const OpenOptions& options) {
    // Pending writes must reach the old file before db_ is replaced; reopening the same path then
    // reads them back.
    close();
    OpenResult result;
    Attempt attempt = tryOpen(path, options);
    if (attempt.damaged && !options.readOnly) {
        result.setAsidePath = setAside(path);
        if (result.setAsidePath.empty()) {
            result.message =
                fmt::format("save {} is damaged ({}) and could not be set aside", path, attempt.problem);
            return result;
        }
        log(LogLevel::Error, "store", "save {} is damaged ({}); set aside as {}, starting a fresh save", path,
            attempt.problem, result.setAsidePath);
        // The path is free now, so this attempt creates an empty file.
        attempt = tryOpen(path, options);
    }
    // db_ stays null after a failure, so put records nothing as pending and flush returns true.
    if (!attempt.db) {
        result.message = fmt::format("cannot open save {}: {}", path, attempt.problem);
        log(LogLevel::Error, "store", "{}; keeping values in memory only", result.message);
        return result;
    }
    db_ = attempt.db;
    path_ = path;
    values_ = std::move(attempt.values);
    result.ok = true;
    result.message =
        result.setAsidePath.empty()
            ? fmt::format("opened {}", path)
            : fmt::format("save was damaged and set aside as {}; started fresh", result.setAsidePath);
    return result;
}

void KeyValueStore::close() {
    // Comes first because it needs db_ and pending_. A caller that must know whether the last
    // writes succeeded has to call flush itself beforehand.
    flush();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
    values_.clear();
    pending_.clear();
    committed_.clear();
    failing_ = false;
}

const KeyValueStore::Value* KeyValueStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    if (const auto* text = std::get_if<std::string>(value)) {
        if (*text == "true") return true;
        if (*text == "false") return false;
    }
    // Other texts count as numbers: "0" is false, "2" is true, and "yes" gives the fallback.
    const auto number = asNumber(*value);
    return number ? *number != 0.0 : fallback;
}

std::int32_t KeyValueStore::getInt(const std::string& key, std::int32_t fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    // Integers are clamped directly, without a detour through double: 5000000000 reads as
    // 2147483647.
    if (const auto* i = std::get_if<std::int64_t>(value))
        return std::int32_t(std::clamp<std::int64_t>(*i, INT32_MIN, INT32_MAX));
    const auto number = asNumber(*value);
    return number ? clampTo<std::int32_t>(*number, fallback) : fallback;
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    return float(getDouble(key, double(fallback)));
}

double KeyValueStore::getDouble(const std::string& key, double fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    return asNumber(*value).value_or(fallback);
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    const Value* value = find(key);
    if (!value) return fallback;
    if (const auto* i = std::get_if<std::int64_t>(value)) return fmt::format("{}", *i);
    // Gives the shortest text that reads back as the same double. A value stored with setFloat was
    // widened first, so 0.1f reads "0.10000000149011612".
    if (const auto* d = std::get_if<double>(value)) return fmt::format("{}", *d);
    return std::get<std::string>(*value);
}

void KeyValueStore::put(const std::string& key, Value value) {
    // The value it already holds: nothing to write (the game sets some keys at every launch).
    const Value* held = find(key);
    // The comparison includes the type, so replacing the integer 1 with the real 1.0 is still a
    // write.
    if (held && *held == value) return;
    // Must precede the assignment, because held points at the value about to be overwritten.
    if (db_) notePending(key, held ? std::optional<Value>(*held) : std::nullopt, value);
    values_[key] = std::move(value);
}

void KeyValueStore::remove(const std::string& key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    if (db_) notePending(key, std::move(it->second), std::nullopt);
    values_.erase(it);
}

// A launch switches the pack key away and back to address both packs' lists: the switch itself
// then needs no write, and no wait for the disk.
void KeyValueStore::notePending(const std::string& key, std::optional<Value> before,
                                std::optional<Value> after) {
    // try_emplace keeps the first `before`, which is what the file holds. With A in the file, A to
    // B records A as committed and B as pending; B back to A matches, and both entries go. A key
    // added and removed between flushes cancels out likewise, as absent equals absent.
    const auto [committed, first] = committed_.try_emplace(key, std::move(before));
    if (committed->second == after) {
        pending_.erase(key);
        committed_.erase(committed);
        return;
    }
    pending_[key] = std::move(after);
}

bool KeyValueStore::writePending(std::string& problem) {
    // IMMEDIATE takes the write lock at once, so a file locked by another connection fails here,
    // before any row is written.
    if (execute(db_, "BEGIN IMMEDIATE") != SQLITE_OK) {
        problem = errorText(db_);
        return false;
    }
    for (const auto& [key, value] : pending_) {
        if (writeOne(db_, key, value) != SQLITE_OK) {
            problem = errorText(db_);
            execute(db_, "ROLLBACK");
            return false;
        }
    }
    if (execute(db_, "COMMIT") != SQLITE_OK) {
        problem = errorText(db_);
        // A failed commit can leave the transaction open, and the next BEGIN would then fail.
        execute(db_, "ROLLBACK");
        return false;
    }
    return true;
}

void KeyValueStore::reportWriteFailure(const std::string& problem) {
    if (!failing_)
        log(LogLevel::Error, "store", "cannot write save {}: {}; keeping the last good save", path_, problem);
    failing_ = true;
}

bool KeyValueStore::flush() {
    if (!db_ || pending_.empty()) return true;
    std::string problem;
    if (!writePending(problem)) {
        reportWriteFailure(problem);
        return false;
    }
    // Reached only after a commit. After a failure pending_ stays for the retry, and committed_
    // still describes the file.
    pending_.clear();
    committed_.clear();
    failing_ = false;
    return true;
}

}  // namespace eng
