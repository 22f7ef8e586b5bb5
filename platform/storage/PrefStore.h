// The preference store: typed int, float and string values by key, kept in an SQLite file that survives crashes.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/runtime/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mc {

// Main thread only. Reads come from a cache loaded at Open; every write is committed and synced before it
// returns. A damaged file is moved aside and reported, never overwritten; a value of the wrong type is that
// key's problem only. When the store is not open, or open read-only, writes are kept in memory for the session
// only. A write that fails (a full disk) is kept and retried until it is saved.
class PrefStore {
 public:
  explicit PrefStore(Log& log);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Creates the file and its folder if missing. False means the store runs in memory only (already logged).
  // A file that cannot be written (read-only, a full disk) is opened read-only: its progress shows, this
  // session's changes are not saved.
  bool Open(const std::string& path);
  // Shows the saved progress without ever writing the file (another copy of the game owns it); the reason
  // is logged once.
  bool OpenReadOnly(const std::string& path, const std::string& reason);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  bool IsReadOnly() const { return db_ != nullptr && read_only_; }

  // Empty while progress is being saved; otherwise why it is not (read-only, writes failing, not open) in a
  // few words for the player.
  std::string SaveProblem() const;
  // SaveProblem the first time there is one in this session, then empty: the player is told once.
  std::string TakeSaveNotice();

  // Call now and then (every frame is fine) with a clock in seconds: retries failed writes every few
  // seconds, so they are saved once space returns even if nothing else is written.
  void RetryFailedWrites(double now);
  static constexpr double kRetryInterval = 2.0;
  // The write-ahead journal is folded back into the file after this many pages and kept to this size.
  static constexpr int kCheckpointPages = 16;
  static constexpr long long kJournalSizeLimit = 128 * 1024;

  // A missing key, or a key holding another type, reads as the fallback.
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;

  // A write replaces the key's value and its type.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes are durable already; this retries any write that failed and folds the journal into the file.
  void Flush();

 private:
  using Value = std::variant<int, float, std::string>;

  enum class Outcome { Ok, Damaged, Unusable };
  struct Verdict {
    Outcome outcome = Outcome::Ok;
    std::string reason;
    bool read_only_may_help = true;  // false when the file is not ours to read either (a newer game's)
  };

  const Value* Find(const std::string& key) const;
  void Put(const std::string& key, Value value);
  void Persist(const std::string& key);
  bool SavePending();
  int SaveKey(const std::string& key);
  void WarnNotOpen() const;

  bool OpenFile(const std::string& path, bool read_only, const std::string& reason);
  Verdict OpenDatabase(bool& created);
  Verdict OpenDatabaseReadOnly();
  bool FallBackToReadOnly(const std::string& reason);
  void ReportBadRows(const std::vector<std::string>& rows);
  bool ClearStaleJournal(const char* suffix);
  Verdict CheckSchema(bool& fresh);
  Verdict LoadValues();
  void CloseDatabase(bool checkpoint);
  bool SetAside(const std::string& reason);

  Log& log_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* erase_all_ = nullptr;

  std::unordered_map<std::string, Value> values_;
  // Keys whose saved state differs from the cache because a write failed; retried with the next write.
  std::unordered_set<std::string> pending_;
  bool pending_clear_ = false;
  bool save_failing_ = false;
  bool read_only_ = false;
  bool open_failed_ = false;
  std::string problem_;  // for SaveProblem
  bool notice_taken_ = false;
  double next_retry_ = 0.0;
  mutable bool warned_not_open_ = false;
};

}  // namespace mc
