// The preference store on SQLite: opening and checking the file, setting a damaged one aside, typed writes.
#include "platform/storage/PrefStore.h"

#include "platform/runtime/QuotedInput.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

namespace mc {
namespace {

constexpr int kSchemaVersion = 1;
// Only another process (a second game instance, a tool) can hold the lock; a failed write is retried later.
constexpr int kBusyTimeoutMs = 100;

// WITHOUT ROWID: the key is the table, so there is no second index to drift out of step with it.
// value has no declared type, so each value keeps the storage class it was bound with.
std::string CreateSchemaSql() {
  return "BEGIN IMMEDIATE;"
         "CREATE TABLE IF NOT EXISTS prefs ("
         "  key TEXT PRIMARY KEY NOT NULL,"
         "  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
         "  value"
         ") WITHOUT ROWID;"
         "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
         "COMMIT;";
}

// Files SQLite keeps beside the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-journal", "-shm"};

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Moves without ever replacing an existing file. Returns 0 or an errno value.
int MoveNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // Filesystems without an atomic no-replace rename; only this process names files "*.corrupt-*".
  if (Exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Makes renames and newly created files in the folder survive a power cut.
void SyncFolder(const std::string& file) {
  std::string dir = std::filesystem::path(file).parent_path().string();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// What the file looks like before SQLite touches it, so that garbage is never opened (and maybe written) by it.
enum class FileState { Missing, Empty, Database, Damaged, Unreadable };

FileState InspectFile(const std::string& path, std::string& reason) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return FileState::Missing;
    reason = std::strerror(errno);
    return FileState::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = "not a regular file";
    return FileState::Damaged;
  }
  if (st.st_size == 0) return FileState::Empty;
  // The smallest database is one 512-byte page that starts with this header.
  static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char head[sizeof kMagic] = {};
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return FileState::Unreadable;
  }
  ssize_t got = ::read(fd, head, sizeof head);
  int read_errno = errno;
  ::close(fd);
  if (got < 0) {
    reason = std::strerror(read_errno);
    return FileState::Unreadable;
  }
  if (got != static_cast<ssize_t>(sizeof head) || std::memcmp(head, kMagic, sizeof head) != 0) {
    reason = "not an SQLite database";
    return FileState::Damaged;
  }
  if (st.st_size < 512) {
    reason = "truncated to " + std::to_string(st.st_size) + " bytes";
    return FileState::Damaged;
  }
  return FileState::Database;
}

// A journal that holds nothing: empty, or a header that was never written (zeroed by a kill during the very
// first write). It cannot hold a commit, so it is no sign of a lost database.
bool PrefIsBlankJournal(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char head[32] = {};
  ssize_t got = ::read(fd, head, sizeof head);
  ::close(fd);
  if (got < 0) return false;
  return std::all_of(head, head + got, [](char c) { return c == 0; });
}

// "file:" URI of a path, for opening options that only URIs carry.
std::string PrefFileUri(const std::string& path) {
  static constexpr char kUriHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  if (ec) full = path;
  for (unsigned char c : full.string()) {
    if (c == '%' || c == '?' || c == '#' || c <= 0x20 || c >= 0x7f) {
      uri += '%';
      uri += kUriHex[c >> 4];
      uri += kUriHex[c & 0xf];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

// What the player is told when writes fail.
std::string PrefSaveFailureWords(int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "the save file is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the save file is in use";
    default: return "the save file cannot be written";
  }
}

std::string PrefHexBytes(const void* data, int size) {
  static constexpr char kRowHex[] = "0123456789abcdef";
  std::string out;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (int i = 0; i < size; ++i) {
    out += kRowHex[bytes[i] >> 4];
    out += kRowHex[bytes[i] & 0xf];
  }
  return out;
}

const char* PrefStorageName(int storage) {
  switch (storage) {
    case SQLITE_INTEGER: return "integer";
    case SQLITE_FLOAT: return "real";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "blob";
    default: return "null";
  }
}

// Rows with a bad value are described in the log this many at a time; the rest are counted.
constexpr std::size_t kPrefBadRowsLogged = 5;

bool IsDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Statement for the checks at open; the write statements live as long as the connection.
class Query {
 public:
  Query(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Query() { sqlite3_finalize(stmt_); }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() {
    if (rc_ == SQLITE_OK || rc_ == SQLITE_ROW) rc_ = sqlite3_step(stmt_);
    return rc_;
  }
  int Rc() const { return rc_; }
  sqlite3_stmt* Get() const { return stmt_; }
  std::string Text(int col) const {
    const unsigned char* text = sqlite3_column_text(stmt_, col);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, col)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

int Run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc;
}

const char* TypeName(const std::variant<int, float, std::string>& value) {
  switch (value.index()) {
    case 0: return "int";
    case 1: return "float";
    default: return "string";
  }
}

}  // namespace

PrefStore::PrefStore(Log& log) : log_(log) {}

PrefStore::~PrefStore() { Close(); }

bool PrefStore::Open(const std::string& path) { return OpenFile(path, false, ""); }

bool PrefStore::OpenReadOnly(const std::string& path, const std::string& reason) {
  return OpenFile(path, true, reason);
}

bool PrefStore::OpenFile(const std::string& path, bool read_only, const std::string& read_only_reason) {
  Close();
  path_ = path;
  if (path_.empty()) {
    log_.Error("Preference store: no file path given; progress is kept in memory only");
    open_failed_ = true;
    return false;
  }
  if (read_only) return FallBackToReadOnly(read_only_reason);
  std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      log_.Error("Preference store: cannot create folder '" + folder.string() + "' (" + ec.message() +
                 "); progress is kept in memory only");
      open_failed_ = true;
      return false;
    }
  }

  std::string reason;
  FileState state = InspectFile(path_, reason);
  if (state == FileState::Unreadable) {
    log_.Error("Preference store '" + path_ + "' cannot be read (" + reason +
               "); leaving it untouched and keeping progress in memory only");
    open_failed_ = true;
    return false;
  }
  if (state == FileState::Missing || state == FileState::Empty) {
    // A journal without its database would be replayed into the new file; it belongs to something lost.
    for (const char* suffix : {"-wal", "-journal"}) {
      if (Exists(path_ + suffix) && !ClearStaleJournal(suffix)) {
        state = FileState::Damaged;
        reason = std::string("'") + path_ + suffix + "' was left without its database";
      }
    }
  }
  if (state == FileState::Damaged && !SetAside(reason)) {
    open_failed_ = true;
    return false;
  }

  bool created = false;
  Verdict verdict = OpenDatabase(created);
  if (verdict.outcome == Outcome::Damaged) {
    CloseDatabase(false);
    if (!SetAside(verdict.reason)) {
      open_failed_ = true;
      return false;
    }
    verdict = OpenDatabase(created);
  }
  if (verdict.outcome == Outcome::Unusable && verdict.read_only_may_help && Exists(path_)) {
    // Saved progress that cannot be written to (a read-only file, a full disk) still shows.
    CloseDatabase(false);
    values_.clear();
    return FallBackToReadOnly("the save file cannot be written: " + verdict.reason);
  }
  if (verdict.outcome != Outcome::Ok) {
    CloseDatabase(false);
    values_.clear();
    log_.Error("Preference store '" + path_ + "' cannot be used (" + verdict.reason +
               "); leaving it untouched and keeping progress in memory only");
    open_failed_ = true;
    return false;
  }
  if (created) SyncFolder(path_);
  return true;
}

// A stray journal beside a missing or empty database is removed when it holds nothing at all.
bool PrefStore::ClearStaleJournal(const char* suffix) {
  const std::string journal = path_ + suffix;
  if (!PrefIsBlankJournal(journal)) return false;
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) return false;
  ::unlink((path_ + "-shm").c_str());
  log_.Info("Preference store '" + path_ + "': removed the empty journal '" + journal +
            "' left by an interrupted first start");
  return true;
}

bool PrefStore::FallBackToReadOnly(const std::string& reason) {
  Verdict verdict = OpenDatabaseReadOnly();
  if (verdict.outcome != Outcome::Ok) {
    CloseDatabase(false);
    values_.clear();
    log_.Error("Preference store '" + path_ + "' cannot be written (" + reason + ") nor read (" + verdict.reason +
               "); leaving it untouched and keeping progress in memory only");
    open_failed_ = true;
    problem_ = reason;
    return false;
  }
  read_only_ = true;
  problem_ = reason;
  log_.Warning("Preference store '" + path_ + "' is open read-only (" + reason +
               "): saved progress shows, but this session's changes will not be saved");
  return true;
}

PrefStore::Verdict PrefStore::OpenDatabaseReadOnly() {
  // Nothing saved yet, and nothing may be created.
  if (!Exists(path_)) return {Outcome::Unusable, "there is no saved progress yet"};
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  for (int attempt = 0; attempt < 2; ++attempt) {
    CloseDatabase(false);
    // A write-ahead store needs its shared-memory file; where that cannot be made (a read-only folder) the
    // file is read as it is, without its journal.
    int rc = attempt == 0 ? sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr)
                          : sqlite3_open_v2((PrefFileUri(path_) + "?immutable=1").c_str(), &db_,
                                            flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
      std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      if (attempt == 0) continue;
      return {Outcome::Unusable, message};
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    Query check(db_, "PRAGMA integrity_check(1)");
    rc = check.Step();
    if (rc != SQLITE_ROW) {
      if (attempt == 0 && !IsDamageCode(rc)) continue;
      return {IsDamageCode(rc) ? Outcome::Damaged : Outcome::Unusable, sqlite3_errmsg(db_)};
    }
    std::string result = check.Text(0);
    std::replace(result.begin(), result.end(), '\n', ' ');
    if (result != "ok") return {Outcome::Damaged, "integrity check failed: " + result};
    break;
  }
  bool fresh = false;
  Verdict schema = CheckSchema(fresh);
  if (schema.outcome != Outcome::Ok) return schema;
  if (fresh) {
    values_.clear();
    return {};
  }
  return LoadValues();
}

PrefStore::Verdict PrefStore::OpenDatabase(bool& created) {
  created = !Exists(path_);
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return {IsDamageCode(rc) ? Outcome::Damaged : Outcome::Unusable, message};
  }
  // Closing normally folds the journal into the file; a file under suspicion must not be written that way.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (sqlite3_db_readonly(db_, "main") == 1) return {Outcome::Unusable, "the file is read-only"};

  {
    // The store is small, so the full check (pages, b-tree order, constraints) costs little at start-up.
    Query check(db_, "PRAGMA integrity_check(1)");
    rc = check.Step();
    if (rc == SQLITE_ROW) {
      std::string result = check.Text(0);
      std::replace(result.begin(), result.end(), '\n', ' ');
      if (result != "ok") return {Outcome::Damaged, "integrity check failed: " + result};
    } else {
      return {IsDamageCode(rc) ? Outcome::Damaged : Outcome::Unusable, sqlite3_errmsg(db_)};
    }
  }

  bool fresh = false;
  Verdict schema = CheckSchema(fresh);
  if (schema.outcome != Outcome::Ok) return schema;

  // WAL: a write appends to the journal and syncs it once, where a rollback journal needs several syncs and a
  // file create/delete per write; a crash keeps every committed write. FULL syncs the journal at each commit.
  {
    Query mode(db_, "PRAGMA journal_mode = WAL");
    if (mode.Step() != SQLITE_ROW) {
      return {IsDamageCode(mode.Rc()) ? Outcome::Damaged : Outcome::Unusable, sqlite3_errmsg(db_)};
    }
    if (mode.Text(0) != "wal") {
      log_.Warning("Preference store '" + path_ + "': write-ahead journal unavailable, using the '" +
                   mode.Text(0) + "' journal");
    }
  }
  // fullfsync matters on Apple systems only, where a plain fsync does not reach the disk.
  rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL; PRAGMA fullfsync = ON;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return {Outcome::Unusable, sqlite3_errmsg(db_)};
  // Each write adds a page or two to the journal; folding it back often keeps it small, so that a nearly full
  // disk still takes the next write, and the size limit gives the space back after each fold.
  sqlite3_wal_autocheckpoint(db_, kCheckpointPages);
  rc = sqlite3_exec(db_, ("PRAGMA journal_size_limit = " + std::to_string(kJournalSizeLimit)).c_str(), nullptr,
                    nullptr, nullptr);
  if (rc != SQLITE_OK) return {Outcome::Unusable, sqlite3_errmsg(db_)};

  if (fresh) {
    rc = sqlite3_exec(db_, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      std::string message = sqlite3_errmsg(db_);
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return {Outcome::Unusable, "cannot create the table: " + message};
    }
  }

  Verdict loaded = LoadValues();
  if (loaded.outcome != Outcome::Ok) return loaded;

  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&erase_, "DELETE FROM prefs WHERE key = ?1"},
      {&erase_all_, "DELETE FROM prefs"},
  };
  for (auto& [stmt, sql] : statements) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) return {Outcome::Unusable, sqlite3_errmsg(db_)};
  }
  return {};
}

// Only a file whose layout is exactly ours is ever written to.
PrefStore::Verdict PrefStore::CheckSchema(bool& fresh) {
  int version = 0;
  {
    Query query(db_, "PRAGMA user_version");
    if (query.Step() != SQLITE_ROW) return {IsDamageCode(query.Rc()) ? Outcome::Damaged : Outcome::Unusable,
                                            sqlite3_errmsg(db_)};
    version = sqlite3_column_int(query.Get(), 0);
  }
  std::vector<std::string> objects;
  {
    Query query(db_, "SELECT type || ' ' || name FROM sqlite_master ORDER BY name");
    while (query.Step() == SQLITE_ROW) objects.push_back(query.Text(0));
    if (query.Rc() != SQLITE_DONE) return {IsDamageCode(query.Rc()) ? Outcome::Damaged : Outcome::Unusable,
                                           sqlite3_errmsg(db_)};
  }
  if (version == 0 && objects.empty()) {
    fresh = true;
    return {};
  }
  if (version > kSchemaVersion) {
    // Written by a newer game: not damaged, so it stays where it is for that game to find.
    return {Outcome::Unusable,
            "written by a newer version of the game (schema version " + std::to_string(version) + ")", false};
  }
  // Future schema versions migrate from the older ones here.
  if (version == 0) return {Outcome::Damaged, "not a preference store: it holds other tables"};
  if (version != kSchemaVersion) return {Outcome::Damaged, "invalid schema version " + std::to_string(version)};
  if (objects != std::vector<std::string>{"table prefs"}) {
    return {Outcome::Damaged, "unexpected tables in the file"};
  }
  std::vector<std::string> columns;
  {
    Query query(db_, "SELECT name || ' ' || type || ' ' || pk FROM pragma_table_info('prefs') ORDER BY cid");
    while (query.Step() == SQLITE_ROW) columns.push_back(query.Text(0));
    if (query.Rc() != SQLITE_DONE) return {IsDamageCode(query.Rc()) ? Outcome::Damaged : Outcome::Unusable,
                                           sqlite3_errmsg(db_)};
  }
  if (columns != std::vector<std::string>{"key TEXT 1", "type TEXT 0", "value  0"}) {
    return {Outcome::Damaged, "the prefs table has an unexpected layout"};
  }
  return {};
}

PrefStore::Verdict PrefStore::LoadValues() {
  values_.clear();
  std::vector<std::string> bad_rows;
  Query query(db_, "SELECT key, type, value FROM prefs");
  while (query.Step() == SQLITE_ROW) {
    sqlite3_stmt* row = query.Get();
    std::string key = query.Text(0);
    std::string type = query.Text(1);
    int storage = sqlite3_column_type(row, 2);
    if (type == "int" && storage == SQLITE_INTEGER) {
      sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (value >= INT_MIN && value <= INT_MAX) {
        values_.emplace(std::move(key), static_cast<int>(value));
        continue;
      }
    } else if (type == "float" && storage == SQLITE_FLOAT) {
      values_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
      continue;
    } else if (type == "float" && storage == SQLITE_NULL) {
      // SQLite stores NaN as NULL.
      values_.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
      continue;
    } else if (type == "string" && storage == SQLITE_TEXT) {
      values_.emplace(std::move(key), query.Text(2));
      continue;
    }
    // One bad value is that key's problem: the key reads as its default, the row keeps its bytes.
    const void* bytes = storage == SQLITE_BLOB ? sqlite3_column_blob(row, 2) : sqlite3_column_text(row, 2);
    const int size = sqlite3_column_bytes(row, 2);
    bad_rows.push_back(key + "\t" + type + "\t" + PrefStorageName(storage) + "\t" + PrefHexBytes(bytes, size));
  }
  if (query.Rc() != SQLITE_DONE) {
    values_.clear();
    return {IsDamageCode(query.Rc()) ? Outcome::Damaged : Outcome::Unusable, sqlite3_errmsg(db_)};
  }
  if (!bad_rows.empty()) ReportBadRows(bad_rows);
  return {};
}

// Each row as "key TAB type TAB storage TAB hex bytes". The rows stay in the file until their key is written
// again; a copy goes beside the file first, so a later write destroys nothing.
void PrefStore::ReportBadRows(const std::vector<std::string>& rows) {
  std::string copy_note;
  if (!read_only_ && sqlite3_db_readonly(db_, "main") == 0) {
    const std::string copy = path_ + ".bad-values-" + UtcStamp();
    std::FILE* out = std::fopen(copy.c_str(), "a");
    bool written = out != nullptr;
    for (size_t i = 0; written && i < rows.size(); ++i)
      written = std::fprintf(out, "%s\n", rows[i].c_str()) >= 0;
    if (out) written = std::fclose(out) == 0 && written;
    copy_note = written ? "; the rows are copied to '" + copy + "'" : "; they could not be copied aside";
  }
  for (size_t i = 0; i < rows.size() && i < kPrefBadRowsLogged; ++i) {
    const std::string& row = rows[i];
    const size_t tab1 = row.find('\t'), tab2 = row.find('\t', tab1 + 1), tab3 = row.find('\t', tab2 + 1);
    log_.Error("Preference store '" + path_ + "': key " + QuoteInput(row.substr(0, tab1)) + " holds a " +
               row.substr(tab2 + 1, tab3 - tab2 - 1) + " value (bytes " + ShortenInput(row.substr(tab3 + 1), 64) +
               ") that is not a valid " + QuoteInput(row.substr(tab1 + 1, tab2 - tab1 - 1)) +
               "; the key reads as its default, every other key is kept" + copy_note);
  }
  if (rows.size() > kPrefBadRowsLogged)
    log_.Error("Preference store '" + path_ + "': " + std::to_string(rows.size() - kPrefBadRowsLogged) +
               " more key(s) with a bad value read as their default" + copy_note);
}

void PrefStore::CloseDatabase(bool checkpoint) {
  for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &erase_, &erase_all_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (!db_) return;
  if (checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_close(db_);
  db_ = nullptr;
}

// Moves the file and its companions to "<path>.corrupt-<UTC time>[-N]". On failure nothing at the original
// path may be written, so the store stays closed.
bool PrefStore::SetAside(const std::string& reason) {
  std::vector<std::string> suffixes;
  if (Exists(path_)) suffixes.push_back("");
  for (const char* companion : kCompanions) {
    if (Exists(path_ + companion)) suffixes.push_back(companion);
  }
  if (suffixes.empty()) return true;
  std::string base_name = path_ + ".corrupt-" + UtcStamp();
  std::string moved;
  std::string failure;
  for (int attempt = 1; attempt <= 1000 && failure.empty(); ++attempt) {
    std::string base = attempt == 1 ? base_name : base_name + "-" + std::to_string(attempt);
    bool taken = false;
    for (const std::string& suffix : suffixes) taken = taken || Exists(base + suffix);
    if (taken) continue;
    size_t done = 0;
    for (; done < suffixes.size(); ++done) {
      const std::string& suffix = suffixes[done];
      int err = MoveNoReplace(path_ + suffix, base + suffix);
      if (err == EEXIST && done == 0) break;  // someone took the name just now; try the next one
      if (err != 0) {
        failure = "cannot move '" + path_ + suffix + "' to '" + base + suffix + "': " + std::strerror(err);
        break;
      }
      moved += (moved.empty() ? "moved '" : ", '") + path_ + suffix + "' to '" + base + suffix + "'";
    }
    if (done == suffixes.size()) {
      SyncFolder(path_);
      log_.Error("Preference store '" + path_ + "' is damaged (" + reason + "); " + moved +
                 " and starting with an empty store");
      return true;
    }
  }
  if (failure.empty()) failure = "no free name beside it";
  SyncFolder(path_);
  log_.Error("Preference store '" + path_ + "' is damaged (" + reason + ") and could not be set aside (" + failure +
             (moved.empty() ? "" : "; " + moved) +
             "); leaving it untouched and keeping progress in memory only");
  return false;
}

const PrefStore::Value* PrefStore::Find(const std::string& key) const {
  if (!db_) WarnNotOpen();
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int PrefStore::GetInt(const std::string& key, int fallback) const {
  const Value* value = Find(key);
  const int* typed = value ? std::get_if<int>(value) : nullptr;
  return typed ? *typed : fallback;
}

float PrefStore::GetFloat(const std::string& key, float fallback) const {
  const Value* value = Find(key);
  const float* typed = value ? std::get_if<float>(value) : nullptr;
  return typed ? *typed : fallback;
}

std::string PrefStore::GetString(const std::string& key, const std::string& fallback) const {
  const Value* value = Find(key);
  const std::string* typed = value ? std::get_if<std::string>(value) : nullptr;
  return typed ? *typed : fallback;
}

bool PrefStore::HasKey(const std::string& key) const { return Find(key) != nullptr; }

void PrefStore::SetInt(const std::string& key, int value) { Put(key, value); }

void PrefStore::SetFloat(const std::string& key, float value) { Put(key, value); }

void PrefStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void PrefStore::Put(const std::string& key, Value value) {
  values_.insert_or_assign(key, std::move(value));
  Persist(key);
}

void PrefStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  Persist(key);
}

void PrefStore::DeleteAll() {
  values_.clear();
  if (!db_) {
    WarnNotOpen();
    return;
  }
  if (read_only_) return;
  pending_.clear();
  pending_clear_ = true;
  SavePending();
}

void PrefStore::Flush() {
  if (!db_ || read_only_) return;
  SavePending();
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void PrefStore::RetryFailedWrites(double now) {
  if (!db_ || read_only_ || !save_failing_ || now < next_retry_) return;
  next_retry_ = now + kRetryInterval;
  SavePending();
}

std::string PrefStore::SaveProblem() const {
  if (read_only_ || open_failed_) return problem_.empty() ? "the save file cannot be opened" : problem_;
  if (save_failing_) return problem_;
  return {};
}

std::string PrefStore::TakeSaveNotice() {
  if (notice_taken_) return {};
  std::string problem = SaveProblem();
  notice_taken_ = !problem.empty();
  return problem;
}

void PrefStore::Persist(const std::string& key) {
  if (!db_) {
    WarnNotOpen();
    return;
  }
  if (read_only_) return;
  pending_.insert(key);
  SavePending();
}

// One transaction holds this write and any earlier one that failed, so the file always matches a state the
// cache has been in.
bool PrefStore::SavePending() {
  if (!pending_clear_ && pending_.empty()) return true;
  int rc = Run(begin_);
  if (rc == SQLITE_DONE && pending_clear_) rc = Run(erase_all_);
  for (auto it = pending_.begin(); rc == SQLITE_DONE && it != pending_.end(); ++it) rc = SaveKey(*it);
  if (rc == SQLITE_DONE) rc = Run(commit_);
  if (rc != SQLITE_DONE) {
    std::string message = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) Run(rollback_);
    problem_ = PrefSaveFailureWords(rc);
    if (!save_failing_) {
      save_failing_ = true;
      log_.Error("Preference store '" + path_ + "': cannot save (" + message +
                 "); keeping changes in memory and retrying with the next write");
    }
    return false;
  }
  pending_.clear();
  pending_clear_ = false;
  if (save_failing_) {
    save_failing_ = false;
    problem_.clear();
    // Give back what the journal took while writes were failing.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    log_.Info("Preference store '" + path_ + "': saving again, earlier changes are now saved");
  }
  return true;
}

int PrefStore::SaveKey(const std::string& key) {
  auto it = values_.find(key);
  sqlite3_stmt* stmt = it == values_.end() ? erase_ : upsert_;
  // Keys and values are always bound, never written into the SQL text.
  sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (it != values_.end()) {
    const Value& value = it->second;
    sqlite3_bind_text(stmt, 2, TypeName(value), -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(stmt, 3, *f);
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  }
  return Run(stmt);
}

void PrefStore::WarnNotOpen() const {
  if (warned_not_open_) return;
  warned_not_open_ = true;
  log_.Warning("Preference store is not open; values are kept in memory for this session only");
}

void PrefStore::Close() {
  if (db_ && !read_only_ && !SavePending()) {
    log_.Error("Preference store '" + path_ + "': " + std::to_string(pending_.size() + (pending_clear_ ? 1 : 0)) +
               " change(s) could not be saved before closing");
  }
  CloseDatabase(true);
  values_.clear();
  pending_.clear();
  pending_clear_ = false;
  save_failing_ = false;
  read_only_ = false;
  open_failed_ = false;
  problem_.clear();
  notice_taken_ = false;
  next_retry_ = 0.0;
  warned_not_open_ = false;
  path_.clear();
}

}  // namespace mc
