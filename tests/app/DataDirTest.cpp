// The data folder: the per-user default from the environment and creation on demand.
#include "app/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "tests/app/TempDir.h"

namespace mc {
namespace {

// Checks how the data folder is chosen and created. DefaultDataDir is tested as a pure function of
// two values, while ResolveDataDir is run against real folders, the working directory and the
// process environment. The tests that change such process-wide state put it back, because later
// tests in the same process would inherit it.
TEST(AppDataDir, DefaultFollowsTheEnvironment) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An empty XDG value counts as unset, and with no usable home either the result is an empty
  // path.
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/mechcity"},
      {nullptr, "/home/u", "/home/u/.local/share/mechcity"},
      {"", "/home/u", "/home/u/.local/share/mechcity"},
      {"relative/data", "/home/u", "/home/u/.local/share/mechcity"},  // relative values are ignored
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultDataDir(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

TEST(AppDataDir, ExplicitFolderIsCreatedWithItsParents) {
  test::TempDir tmp;
  std::string error;
  auto dir = ResolveDataDir(tmp / "a/b/c", error);
  ASSERT_TRUE(dir) << error;
  EXPECT_EQ(*dir, tmp / "a/b/c");
  EXPECT_TRUE(std::filesystem::is_directory(*dir));
  // An existing folder is fine the second time.
  EXPECT_TRUE(ResolveDataDir(tmp / "a/b/c", error)) << error;
}

TEST(AppDataDir, RelativeFolderComesBackAbsolute) {
  test::TempDir tmp;
  auto previous = std::filesystem::current_path();
  std::filesystem::current_path(tmp.Path());
  std::string error;
  auto dir = ResolveDataDir("./rel", error);
  // Restored before the first assertion, since a failing ASSERT returns at once and would leave
  // the process inside the temporary folder.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(dir) << error;
  EXPECT_EQ(*dir, tmp / "rel");
}

TEST(AppDataDir, AFileInTheWayIsAnError) {
  test::TempDir tmp;
  std::string file = tmp.Write("taken", "x");
  std::string error;
  EXPECT_FALSE(ResolveDataDir(file, error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  // A path below a regular file cannot be created either.
  EXPECT_FALSE(ResolveDataDir(file + "/below", error));
}

// Restores an environment variable when the test ends.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string before the variable changes, because setenv may invalidate the pointer
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
  const char* name_;
  // Empty means the variable was not set, which differs from being set to an empty string.
  std::optional<std::string> old_;
};

TEST(AppDataDir, WithoutAFolderTheEnvironmentsIsCreated) {
  test::TempDir tmp;
  ScopedEnv xdg("XDG_DATA_HOME", tmp.Path().c_str());
  std::string error;
  auto dir = ResolveDataDir("", error);
  ASSERT_TRUE(dir) << error;
  EXPECT_EQ(*dir, tmp / "mechcity");
  EXPECT_TRUE(std::filesystem::is_directory(*dir));

  // Destruction runs in reverse, so this one puts back the temporary path first and xdg then
  // restores the original value.
  ScopedEnv no_xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", tmp.Path().c_str());
  dir = ResolveDataDir("", error);
  ASSERT_TRUE(dir) << error;
  EXPECT_EQ(*dir, tmp / ".local/share/mechcity");
  EXPECT_TRUE(std::filesystem::is_directory(*dir));
}

}  // namespace
}  // namespace mc
