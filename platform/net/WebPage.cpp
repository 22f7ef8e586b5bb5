// Opening web pages through xdg-open, started with posix_spawnp and an argument vector.
#include "platform/net/WebPage.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/net/WebUrl.h"

extern char** environ;

namespace mc {

bool OpenWebPage(std::string_view url, Log& log) {
  return OpenWebPage(url, log, [&log](const std::vector<std::string>& argv) { return SpawnDetached(argv, log); });
}

bool OpenWebPage(std::string_view url, Log& log, const ProcessLauncher& launcher) {
  if (std::string refused = CheckWebUrl(url); !refused.empty()) {
    log.Warning("OpenWebPage: refused " + UrlForLog(url) + ": " + refused);
    return false;
  }
  // The URL check guarantees it starts with a letter, so xdg-open cannot read it as an option.
  if (!launcher || !launcher({"xdg-open", std::string(url)})) {
    log.Warning("OpenWebPage: could not open " + UrlForLog(url));
    return false;
  }
  log.Info("OpenWebPage: opened " + UrlForLog(url));
  return true;
}

bool SpawnDetached(const std::vector<std::string>& argv, Log& log) {
  if (argv.empty()) {
    log.Error("SpawnDetached: no program given");
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The child must not inherit the game's files and sockets (the preference store among them).
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  // Nor the game's blocked or ignored signals.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  int error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    log.Warning("SpawnDetached: could not start " + UrlForLog(argv[0]) + ": " + std::strerror(error));
    return false;
  }
  // xdg-open may wait for the browser to exit, so its exit is collected off the main thread.
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace mc
