// The SQLite-backed preference store.
//
// One table `prefs(key PRIMARY KEY, value)`; the value column has no declared
// type, so a text stays a text and an integer stays an integer. The store keeps
// one transaction open: every write goes into it and Flush() commits it and
// opens the next one, so a crash between flushes leaves exactly the values of
// the last commit (WAL journal, synchronous=FULL). Keys and values are always
// bound as statement parameters.
//
// Opening: a file SQLite cannot read as a database (garbage, wrong schema,
// failed integrity check) is logged, renamed to "<path>.damaged" (or
// "<path>.damaged.N" when older ones exist) and replaced by a fresh database.
// A database locked by another running process is left alone for its owner:
// the store logs it and keeps this session's values in memory.
#include <sqlite3.h>

#include <array>
#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 750;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Resets a cached statement when the scope ends, whatever happened in it.
struct StmtScope {
  sqlite3_stmt* s;
  ~StmtScope() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

enum class OpenResult { Ok, Damaged, Locked, CannotOpen };

bool IsLockCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

class SqlitePreferenceStore final : public PreferenceStore {
 public:
  explicit SqlitePreferenceStore(std::string path) : path_(std::move(path)) {}

  ~SqlitePreferenceStore() override {
    // A clean close keeps what was written, like a last Flush().
    if (db_ && !sqlite3_get_autocommit(db_.get())) Exec("COMMIT");
    ResetStatements();
  }

  // Opens the file and prepares everything; reports why it could not.
  OpenResult Open() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
      lastError_ = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
      db_.reset();
      return IsLockCode(rc) ? OpenResult::Locked : OpenResult::CannotOpen;
    }
    sqlite3_extended_result_codes(db_.get(), 1);
    sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs);

    const char* setup[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
    };
    for (const char* sql : setup) {
      rc = ExecRc(sql);
      if (rc != SQLITE_OK) return Fail(rc);
    }
    rc = QuickCheck();
    if (rc != SQLITE_OK) return Fail(rc);

    const char* sql[kStmtCount] = {
        "SELECT value FROM prefs WHERE key = ?1",
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        "DELETE FROM prefs WHERE key = ?1",
        "DELETE FROM prefs",
        "SELECT key FROM prefs ORDER BY key",
    };
    for (int i = 0; i < kStmtCount; ++i) {
      sqlite3_stmt* s = nullptr;
      rc = sqlite3_prepare_v2(db_.get(), sql[i], -1, &s, nullptr);
      stmts_[i].reset(s);
      if (rc != SQLITE_OK) return Fail(rc);
    }
    // Take the write lock now: another process holding it shows up here, not
    // at the first write of the session.
    rc = ExecRc("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return Fail(rc);
    return OpenResult::Ok;
  }

  const std::string& LastError() const { return lastError_; }

  bool HasKey(const std::string& key) const override {
    sqlite3_stmt* s = Stmt(kSelect);
    StmtScope scope{s};
    BindText(s, 1, key);
    return sqlite3_step(s) == SQLITE_ROW;
  }

  // Steps the select statement for `key`; true when the key has a row. A failed
  // read (not a missing key) is logged.
  bool SelectRow(sqlite3_stmt* s, const std::string& key) const {
    BindText(s, 1, key);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) LogFailure("read", rc);
    return false;
  }

  std::string GetString(const std::string& key, const std::string& fallback) const override {
    sqlite3_stmt* s = Stmt(kSelect);
    StmtScope scope{s};
    if (!SelectRow(s, key) || sqlite3_column_type(s, 0) != SQLITE_TEXT) return fallback;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    int bytes = sqlite3_column_bytes(s, 0);
    return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
  }

  int GetInt(const std::string& key, int fallback) const override {
    sqlite3_stmt* s = Stmt(kSelect);
    StmtScope scope{s};
    if (!SelectRow(s, key) || sqlite3_column_type(s, 0) != SQLITE_INTEGER) return fallback;
    sqlite3_int64 v = sqlite3_column_int64(s, 0);
    if (v < INT_MIN || v > INT_MAX) return fallback;
    return static_cast<int>(v);
  }

  void SetString(const std::string& key, const std::string& value) override {
    sqlite3_stmt* s = Stmt(kUpsert);
    StmtScope scope{s};
    BindText(s, 1, key);
    BindText(s, 2, value);
    Step(s, "write");
  }

  void SetInt(const std::string& key, int value) override {
    sqlite3_stmt* s = Stmt(kUpsert);
    StmtScope scope{s};
    BindText(s, 1, key);
    sqlite3_bind_int64(s, 2, value);
    Step(s, "write");
  }

  void DeleteKey(const std::string& key) override {
    sqlite3_stmt* s = Stmt(kDelete);
    StmtScope scope{s};
    BindText(s, 1, key);
    Step(s, "delete");
  }

  void DeleteAll() override {
    sqlite3_stmt* s = Stmt(kDeleteAll);
    StmtScope scope{s};
    Step(s, "delete all");
  }

  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    sqlite3_stmt* s = Stmt(kKeys);
    StmtScope scope{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      keys.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 0))) : "");
    }
    if (rc != SQLITE_DONE) LogFailure("list keys", rc);
    return keys;
  }

  void Flush() override {
    if (!sqlite3_get_autocommit(db_.get())) {
      int rc = ExecRc("COMMIT");
      if (rc != SQLITE_OK) LogFailure("commit", rc);
    }
    // A failed commit that SQLite rolled back leaves no transaction; a busy one
    // keeps it open for the next attempt.
    if (sqlite3_get_autocommit(db_.get())) {
      int rc = ExecRc("BEGIN");
      if (rc != SQLITE_OK) LogFailure("begin", rc);
    }
  }

 private:
  enum { kSelect, kUpsert, kDelete, kDeleteAll, kKeys, kStmtCount };

  sqlite3_stmt* Stmt(int which) const { return stmts_[which].get(); }
  void ResetStatements() {
    for (auto& s : stmts_) s.reset();
  }

  static void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

  void Step(sqlite3_stmt* s, const char* what) {
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) LogFailure(what, rc);
  }

  void LogFailure(const char* what, int rc) const {
    Log::Error("Preference store " + path_ + ": " + what + " failed: " + sqlite3_errstr(rc) + " (" +
               sqlite3_errmsg(db_.get()) + ")");
  }

  int ExecRc(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr); }
  void Exec(const char* sql) {
    int rc = ExecRc(sql);
    if (rc != SQLITE_OK) LogFailure(sql, rc);
  }

  int QuickCheck() {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "PRAGMA quick_check", -1, &raw, nullptr);
    StmtPtr s(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    if (!text || std::string(text) != "ok") {
      lastError_ = std::string("integrity check: ") + (text ? text : "no answer");
      return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
  }

  OpenResult Fail(int rc) {
    if (lastError_.empty()) lastError_ = std::string(sqlite3_errstr(rc)) + " (" + sqlite3_errmsg(db_.get()) + ")";
    ResetStatements();
    db_.reset();
    if (IsLockCode(rc)) return OpenResult::Locked;
    int primary = rc & 0xff;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_READONLY ||
        primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_NOMEM)
      return OpenResult::CannotOpen;
    return OpenResult::Damaged;
  }

  std::string path_;
  DbPtr db_;
  std::array<StmtPtr, kStmtCount> stmts_;
  mutable std::string lastError_;
};

// "<path>.damaged" if free, else the first free "<path>.damaged.N".
fs::path DamagedName(const std::string& path) {
  std::error_code ec;
  fs::path first(path + ".damaged");
  if (!fs::exists(first, ec)) return first;
  for (int n = 1; n < 10000; ++n) {
    fs::path candidate(path + ".damaged." + std::to_string(n));
    if (!fs::exists(candidate, ec)) return candidate;
  }
  return first;
}

// Moves the damaged database and its journal files aside; false if the main
// file could not be moved.
bool MoveAside(const std::string& path) {
  std::error_code ec;
  fs::path target = DamagedName(path);
  fs::rename(path, target, ec);
  if (ec) {
    Log::Error("Preference store " + path + ": cannot move the damaged file aside: " + ec.message());
    return false;
  }
  Log::Warning("Preference store " + path + ": damaged file kept as " + target.string());
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side(path + suffix);
    if (fs::exists(side, ec)) {
      fs::rename(side, fs::path(target.string() + suffix), ec);
      if (ec) fs::remove(side, ec);
    }
  }
  return true;
}

// "file:" URI of a path, with the characters a URI gives a meaning escaped.
std::string FileUri(const std::string& path) {
  static const char* hex = "0123456789abcdef";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

// The rows of a database that can be read but not written (a read-only data
// folder or file), copied into a memory store; null when it cannot be read.
std::unique_ptr<PreferenceStore> ReadOnlyCopy(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return nullptr;
  // Reading as usual sees the newest commit; "immutable" reads a database
  // whose folder does not even allow the reader's lock files.
  for (const char* options : {"?mode=ro", "?mode=ro&immutable=1"}) {
    sqlite3* raw = nullptr;
    const std::string uri = FileUri(path) + options;
    int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
      error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
      continue;
    }
    sqlite3_stmt* rawStmt = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM prefs", -1, &rawStmt, nullptr);
    StmtPtr stmt(rawStmt);
    if (rc != SQLITE_OK) {
      error = sqlite3_errmsg(db.get());
      continue;
    }
    auto copy = MakeMemoryPreferenceStore();
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
      if (!k) continue;
      const std::string key(k, static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 0)));
      if (sqlite3_column_type(stmt.get(), 1) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt.get(), 1);
        if (v >= INT_MIN && v <= INT_MAX) copy->SetInt(key, static_cast<int>(v));
      } else if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1))) {
        copy->SetString(key, std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 1))));
      }
    }
    if (rc != SQLITE_DONE) {
      error = sqlite3_errmsg(db.get());
      continue;
    }
    return copy;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<PreferenceStore> OpenSqlitePreferenceStore(const std::string& path) {
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  auto store = std::make_unique<SqlitePreferenceStore>(path);
  OpenResult result = store->Open();
  if (result == OpenResult::Ok) return store;

  if (result == OpenResult::Damaged) {
    Log::Error("Preference store " + path + " is damaged (" + store->LastError() + "); starting a fresh one");
    store.reset();
    if (MoveAside(path)) {
      store = std::make_unique<SqlitePreferenceStore>(path);
      result = store->Open();
      if (result == OpenResult::Ok) return store;
    }
  }
  if (result == OpenResult::Locked) {
    Log::Error("Preference store " + path + " is locked by another process (" + store->LastError() +
               "); this session's preferences stay in memory");
  } else {
    const std::string why = store ? store->LastError() : std::string();
    std::string readError;
    if (auto copy = ReadOnlyCopy(path, readError)) {
      Log::Error("Preference store " + path + " cannot be written (" + why +
                 "); the stored game and settings are read, but nothing of this session will be saved");
      return copy;
    }
    Log::Error("Preference store " + path + " cannot be opened (" + why + "); preferences stay in memory");
  }
  return MakeMemoryPreferenceStore();
}

}  // namespace engine
