// Runs the built executable headless with a trace file, for tests that check what a whole run did.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/TempDir.h"

namespace mc::test {

// The run's trace lines, parsed; a failed run gives none. `args` follow --headless and the data folder.
inline std::vector<nlohmann::json> RunHeadlessForTrace(const std::string& args, const TempDir& tmp) {
  const std::string trace = tmp / "trace.jsonl";
  const std::string command = "'" + std::string(MC_BINARY_DIR) + "/mechcity' --headless --data-dir '" +
                              tmp / "data" + "' --trace '" + trace + "' " + args + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::vector<nlohmann::json> out;
  FILE* in = std::fopen(trace.c_str(), "r");
  if (!in) return out;
  std::string text;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) text.append(buffer, n);
  std::fclose(in);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded()) out.push_back(std::move(j));
  }
  return out;
}

}  // namespace mc::test
