// The preference store: typed int, float and string values by key, kept in an SQLite file that survives crashes.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/runtime/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mc {

// Main thread only. Reads come from a cache loaded at Open; every write is committed and synced before it
// returns. A damaged file is moved aside and reported, never overwritten. When the store is not open, writes
// are kept in memory for the session only.
class PrefStore {
 public:
  explicit PrefStore(Log& log);
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Creates the file and its folder if missing. False means the store runs in memory only (already logged).
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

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
  };

  const Value* Find(const std::string& key) const;
  void Put(const std::string& key, Value value);
  void Persist(const std::string& key);
  bool SavePending();
  int SaveKey(const std::string& key);
  void WarnNotOpen() const;

  Verdict OpenDatabase(bool& created);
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
  mutable bool warned_not_open_ = false;
};

}  // namespace mc
