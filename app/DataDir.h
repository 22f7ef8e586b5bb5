// Where a run keeps its preference store, log and traces: --data-dir, else the per-user data folder.
#pragma once

#include <optional>
#include <string>

namespace mc {

// The per-user folder from the environment's values: $XDG_DATA_HOME/mechcity when that is an absolute
// path, else $HOME/.local/share/mechcity; empty when neither is usable. Pure, so it can be tested.
std::string DefaultDataDir(const char* xdg_data_home, const char* home);

// Picks the folder (the explicit one when not empty, else the per-user one read from the environment)
// and creates it with its parents. Nothing and an error message when it cannot.
std::optional<std::string> ResolveDataDir(const std::string& explicit_dir, std::string& error);

// An exclusive lock on a data folder ("mechcity.lock" in it), held while the object lives, so that a second
// copy of the game on the same folder knows it is not alone. The lock goes with the process, even on a kill.
class DataDirLock {
 public:
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // False when another process (or another DataDirLock) holds the folder, or the lock file cannot be made;
  // the error says which.
  bool Acquire(const std::string& dir, std::string& error);
  bool Held() const { return fd_ >= 0; }
  // After a failed Acquire: true when another holder has the folder (not a lock file that cannot be made).
  bool HeldElsewhere() const { return held_elsewhere_; }

 private:
  int fd_ = -1;
  bool held_elsewhere_ = false;
};

}  // namespace mc
