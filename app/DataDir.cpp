// Per-user data folder lookup and creation.
#include "app/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mc {

namespace {

bool Usable(const char* value) { return value && value[0] == '/'; }

// Without $HOME (services, some containers) the account's home from the password database.
const char* HomeFromEnvironment() {
  const char* home = std::getenv("HOME");
  if (Usable(home)) return home;
  if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir;
  return nullptr;
}

}  // namespace

std::string DefaultDataDir(const char* xdg_data_home, const char* home) {
  // The base directory rules say relative values are to be ignored.
  if (Usable(xdg_data_home)) return (std::filesystem::path(xdg_data_home) / "mechcity").string();
  if (Usable(home)) return (std::filesystem::path(home) / ".local" / "share" / "mechcity").string();
  return {};
}

std::optional<std::string> ResolveDataDir(const std::string& explicit_dir, std::string& error) {
  std::string dir = explicit_dir;
  if (dir.empty()) dir = DefaultDataDir(std::getenv("XDG_DATA_HOME"), HomeFromEnvironment());
  if (dir.empty()) {
    error = "no per-user data folder (neither XDG_DATA_HOME nor HOME is set); pass --data-dir";
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "cannot create data folder " + dir + ": " + ec.message();
    return std::nullopt;
  }
  if (!std::filesystem::is_directory(dir, ec)) {
    error = "cannot use data folder " + dir + ": not a directory";
    return std::nullopt;
  }
  // Log lines and error messages name the folder the same way whatever the working directory was.
  auto absolute = std::filesystem::absolute(dir, ec);
  return ec ? dir : absolute.lexically_normal().string();
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool DataDirLock::Acquire(const std::string& dir, std::string& error) {
  if (fd_ >= 0) return true;
  const std::string path = (std::filesystem::path(dir) / "mechcity.lock").string();
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  // flock, not fcntl locks: those would not keep out a second lock taken in this same process.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    held_elsewhere_ = err == EWOULDBLOCK;
    error = err == EWOULDBLOCK ? "another copy of the game is using " + dir
                               : "cannot lock " + path + ": " + std::strerror(err);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace mc
