// Tests of the preference store: typed values, SQL-hostile text, crash durability and damaged files.
#include "platform/storage/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/runtime/Log.h"
#include "tests/support/FaultVfs.h"

namespace mc {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

// Reads the file as raw bytes with no newline translation. A file that cannot be opened gives an
// empty string and no error, so tests that compare contents must know by other means that the file
// exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The length comes from the string, so zero bytes inside it are written
// too, which the blank journals and the fake header below depend on.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Gives repeatable bytes from a size and a seed, so a failing case can be run again with the same
// data. With seed 1 the first two bytes are 239 and (131 + 239) & 0xff = 114. Raising the seed by
// one shifts every byte by 239 modulo 256, so the nearby seeds used here give contents that differ
// at every position.
std::string Garbage(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 7919 + (i >> 3)) & 0xff);
  return bytes;
}

// Runs SQL on a connection of its own, behind the store's back. The message is copied before
// SQLite frees it, and the connection is closed before the result is checked, so a failing
// statement leaves nothing open. An ASSERT here ends only this helper; the calling test carries on
// with the failure recorded.
void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The variant holds one alternative at a time and get_if gives null for the others, so one of the
// three setters runs.
void Put(PrefStore& store, const std::string& key, const Value& value) {
  if (auto* i = std::get_if<int>(&value)) store.SetInt(key, *i);
  if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Compares bit patterns because == would take -0.0f for 0.0f and would reject a NaN against
// itself. Two NaNs count as the same whatever their payload bits.
bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The stored type reads back exactly; the other two types read as their fallback.
void ExpectHolds(const PrefStore& store, const std::string& key, const Value& value) {
  SCOPED_TRACE("key '" + key + "'");
  EXPECT_TRUE(store.HasKey(key));
  if (auto* i = std::get_if<int>(&value)) {
    // The fallbacks -7, -7.5f and "fallback" are values no test stores through this helper. A read
    // that wrongly fell back cannot pass as the stored value, and a read that wrongly converted
    // between types cannot pass as the fallback.
    EXPECT_EQ(store.GetInt(key, -7), *i);
  } else {
    EXPECT_EQ(store.GetInt(key, -7), -7);
  }
  if (auto* f = std::get_if<float>(&value)) {
    EXPECT_TRUE(SameFloat(store.GetFloat(key, -7.5f), *f)) << store.GetFloat(key, -7.5f) << " vs " << *f;
  } else {
    EXPECT_EQ(store.GetFloat(key, -7.5f), -7.5f);
  }
  if (auto* s = std::get_if<std::string>(&value)) {
    EXPECT_EQ(store.GetString(key, "fallback"), *s);
  } else {
    EXPECT_EQ(store.GetString(key, "fallback"), "fallback");
  }
}

// Gives each test an empty directory of its own and a log whose records can be counted. Tests that
// loop over cases call TearDown and SetUp themselves to get a fresh directory; the log capture is
// not reset by that, so they also clear it by hand.
class PrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the final
    // name can be copied to dir_ only after the call.
    std::string pattern = (fs::path(::testing::TempDir()) / "prefstore-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/prefs.db";
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Directory iteration has no specified order, so the names are sorted to make comparisons with
  // an expected list stable.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Files the store moved aside, without their companions.
  std::vector<std::string> MovedAside() const {
    std::vector<std::string> moved;
    for (const std::string& name : Entries()) {
      // SQLite's companion files share the main file's name plus a suffix. Skipping them makes one
      // moved store count as one entry, even when its journals moved with it.
      bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
      if (name.starts_with("prefs.db.corrupt-") && !companion) moved.push_back(dir_ + "/" + name);
    }
    return moved;
  }

  // A real store with enough rows to span several pages, closed cleanly so everything is in the main file.
  void MakeRealStore() {
    PrefStore store(log_);
    ASSERT_TRUE(store.Open(path_));
    // 40 values of 500 bytes are 20000 bytes of text, more than four pages of 4096, so the damage
    // cases can hit a later page and leave the first intact.
    for (int i = 0; i < 40; ++i) store.SetString("Key" + std::to_string(i), std::string(500, 'a' + i % 26));
    store.Close();
    // A leftover journal could supply good copies of pages that a case damages in the main file,
    // so its absence is a precondition for those cases.
    ASSERT_FALSE(fs::exists(path_ + "-wal"));
  }

  Log log_;
  // Must be declared after log_: members are built in order and destroyed in reverse, so the
  // capture is gone before the log it refers to.
  LogCapture capture_{log_};
  std::string dir_;
  std::string path_;
};

TEST_F(PrefStoreTest, MissingKeysReadAsFallbacks) {
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("Coins"), 0);
  EXPECT_EQ(store.GetFloat("Coins"), 0.0f);
  EXPECT_EQ(store.GetString("Coins"), "");
  EXPECT_EQ(store.GetInt("Coins", 42), 42);
  EXPECT_EQ(store.GetFloat("Coins", 2.5f), 2.5f);
  EXPECT_EQ(store.GetString("Coins", "none"), "none");
  EXPECT_FALSE(store.HasKey("Coins"));
  // A missing key in an open store is an ordinary result and must not be reported as use of a
  // closed store.
  EXPECT_FALSE(capture_.Contains("not open"));
}

// Checks each value twice: in the store that wrote it, then in a second store opened after the
// first was destroyed, which can only have it from disk.
TEST_F(PrefStoreTest, ValuesKeepTheirTypeAndSurviveReopen) {
  const std::vector<std::pair<std::string, Value>> cases = {
      {"Coins", 1500},
      {"coins", 7},  // keys are case-sensitive
      {"COINS", std::string("upper")},
      {"IntMin", INT_MIN},
      {"IntMax", INT_MAX},
      {"Zero", 0},
      {"Tenth", 0.1f},
      {"One", 1.0f},
      {"NegativeZero", -0.0f},
      {"Tiny", std::numeric_limits<float>::denorm_min()},
      {"Huge", std::numeric_limits<float>::max()},
      {"Infinity", -std::numeric_limits<float>::infinity()},
      {"NotANumber", std::numeric_limits<float>::quiet_NaN()},
      {"Empty", std::string()},
      {"Number", std::string("12")},  // a string is never parsed as a number
      {"Unicode", std::string("Münzen 金币 🚀")},
      {"Long", std::string(100000, 'x')},
      {"", std::string("empty key")},
  };
  {
    PrefStore store(log_);
    ASSERT_TRUE(store.Open(path_));
    // Everything is written before anything is read, so keys that collided, such as "Coins",
    // "coins" and "COINS", would show up as a wrong value or type.
    for (const auto& [key, value] : cases) Put(store, key, value);
    for (const auto& [key, value] : cases) ExpectHolds(store, key, value);
    EXPECT_FALSE(store.HasKey("cOins"));
  }
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path_));
  for (const auto& [key, value] : cases) ExpectHolds(store, key, value);
  EXPECT_FALSE(store.HasKey("cOins"));
  // Plain opening, writing and reopening leaves no log record of any level, so any record
  // elsewhere points to something unusual.
  EXPECT_TRUE(capture_.Records().empty());
}

// A key has one value of one type. After "red" replaces 3, GetInt must give its fallback, not the
// old 3, and the reopen shows that no older row comes back.
TEST_F(PrefStoreTest, OverwriteReplacesValueAndType) {
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path_));
  store.SetInt("SelectedCar", 3);
  store.SetString("SelectedCar", "red");
  ExpectHolds(store, "SelectedCar", std::string("red"));
  store.SetFloat("SelectedCar", 0.5f);
  ExpectHolds(store, "SelectedCar", 0.5f);
  store.Close();
  ASSERT_TRUE(store.Open(path_));
  ExpectHolds(store, "SelectedCar", 0.5f);
}

TEST_F(PrefStoreTest, DeletesPersist) {
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path_));
  store.SetInt("A", 1);
  store.SetFloat("B", 2.0f);
  store.SetString("C", "3");
  store.DeleteKey("B");
  // Deleting a key that does not exist is allowed and must not disturb its neighbours, which the
  // checks after the reopen confirm.
  store.DeleteKey("Missing");
  EXPECT_FALSE(store.HasKey("B"));
  EXPECT_EQ(store.GetFloat("B", 9.0f), 9.0f);
  store.Close();
  ASSERT_TRUE(store.Open(path_));
  EXPECT_TRUE(store.HasKey("A"));
  EXPECT_FALSE(store.HasKey("B"));
  EXPECT_TRUE(store.HasKey("C"));

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("A"));
  EXPECT_FALSE(store.HasKey("C"));
  // Written after the wipe and read after a reopen: DeleteAll must clear what came before it
  // without reaching later writes or leaving the store unusable.
  store.SetInt("AfterWipe", 5);
  store.Close();
  ASSERT_TRUE(store.Open(path_));
  EXPECT_FALSE(store.HasKey("A"));
  EXPECT_FALSE(store.HasKey("C"));
  EXPECT_EQ(store.GetInt("AfterWipe"), 5);
}

// Uses every string both as a key and as a value, and reads them back after a reopen, so any text
// that took effect as SQL would lose or change a row.
TEST_F(PrefStoreTest, SqlTextInKeysAndValuesIsPlainData) {
  const std::vector<std::string> hostile = {
      "'",
      "''",
      "\"",
      "a'b\"c`d",
      "'; DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs; --",
      "' OR '1'='1",
      "x' WHERE 1=1; UPDATE prefs SET value = 0; --",
      "; ; ;",
      "?1 ?2 :key @value $type ?",
      "%s %d %n",
      "\\' \\\" \\n",
      "line\nbreak\ttab\r",
      "/* comment */ -- comment",
      "PRAGMA user_version = 99",
      "ATTACH DATABASE 'other.db' AS o",
  };
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path_));
  store.SetInt("Coins", 100);
  for (size_t i = 0; i < hostile.size(); ++i) {
    // Pairs each key with the string at the mirrored position: with 16 strings, key 0 gets string
    // 15 and key 15 gets string 0. As the count is even, no key holds itself, so a mix-up of key
    // and value would be seen.
    store.SetString(hostile[i], hostile[hostile.size() - 1 - i]);
    store.SetString("value" + std::to_string(i), hostile[i]);
  }
  // Spliced into a WHERE clause, this text would be true for every row and empty the table. Only
  // its own key may go, while the same text stored as a value must stay.
  store.DeleteKey("' OR '1'='1");
  store.Close();
  EXPECT_FALSE(fs::exists(dir_ + "/other.db"));

  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("Coins"), 100);
  for (size_t i = 0; i < hostile.size(); ++i) {
    SCOPED_TRACE(hostile[i]);
    if (hostile[i] == "' OR '1'='1") {
      EXPECT_FALSE(store.HasKey(hostile[i]));
    } else {
      EXPECT_EQ(store.GetString(hostile[i]), hostile[hostile.size() - 1 - i]);
    }
    EXPECT_EQ(store.GetString("value" + std::to_string(i)), hostile[i]);
  }
  EXPECT_TRUE(capture_.Records().empty());
}

// Kills a child process that has written but not closed, then opens its store. The parent's first
// store is closed before the fork because an SQLite connection must not be carried into a child
// process.
TEST_F(PrefStoreTest, WriteSurvivesTheProcessBeingKilled) {
  {
    PrefStore store(log_);
    ASSERT_TRUE(store.Open(path_));
    store.SetInt("Coins", 100);
    store.SetInt("isCutScenePlayed0", 1);
  }
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    Log log;
    PrefStore store(log);
    // One byte tells the parent how far the child got: 'W' once its writes have returned, 'F' if
    // the store did not open. It is sent after the last write, so the kill cannot land before the
    // changes were made.
    char report = 'F';
    if (store.Open(path_)) {
      store.SetInt("Coins", 4242);
      store.SetString("CurrentVersion", "1.2.3");
      store.DeleteKey("isCutScenePlayed0");
      report = 'W';
    }
    // _exit ends the child without running the exit handlers and test cleanup it inherited from
    // the parent.
    if (::write(ready[1], &report, 1) != 1) ::_exit(2);
    // Wait to be killed with the store still open.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char report = 0;
  // Blocks until the child reports. The parent has closed its own write end, so a child that dies
  // early gives end of file, with got at 0, instead of a wait without end.
  ssize_t got = ::read(ready[0], &report, 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  // The child is killed and reaped before any result is asserted, as a failed ASSERT returns at
  // once and would leave it paused forever.
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(got, 1);
  ASSERT_EQ(report, 'W');
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // The child never closed the store, so its writes are only in the journal.
  ASSERT_TRUE(fs::exists(path_ + "-wal"));

  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("Coins"), 4242);
  EXPECT_EQ(store.GetString("CurrentVersion"), "1.2.3");
  EXPECT_FALSE(store.HasKey("isCutScenePlayed0"));
  // A journal left by a kill is normal recovery work and must not be treated as damage.
  EXPECT_TRUE(MovedAside().empty());
}

// Holds the write lock from another connection, as a second game instance or a tool could.
class WriteLock {
 public:
  // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
  // write. The checks are EXPECT because ASSERT returns from its function and cannot be used in a
  // constructor.
  explicit WriteLock(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~WriteLock() {
    // Nothing was written under the lock, so the rollback only releases it and leaves the data
    // unchanged.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

// Writes that fail stay readable from memory and wait for a later save, triggered first by another
// write and then by Flush. The outcome is read through a second store on the same file, so values
// held only in the first one's memory cannot satisfy the checks.
TEST_F(PrefStoreTest, FailedWriteIsKeptAndSavedLater) {
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path_));
  {
    WriteLock lock(path_);
    store.SetInt("Coins", 700);
    store.SetInt("XP", 30);
    EXPECT_EQ(store.GetInt("Coins"), 700);
    // Two writes failed but one message is expected: the log reports the start of the trouble, not
    // each write.
    EXPECT_EQ(capture_.Count("cannot save"), 1);
  }
  // The first write after the lock is gone must carry the two waiting ones with it.
  store.SetInt("CurrentQuest", 2);
  EXPECT_EQ(capture_.Count("saving again"), 1);
  {
    PrefStore saved(log_);
    ASSERT_TRUE(saved.Open(path_));
    EXPECT_EQ(saved.GetInt("Coins"), 700);
    EXPECT_EQ(saved.GetInt("XP"), 30);
    EXPECT_EQ(saved.GetInt("CurrentQuest"), 2);
  }
  {
    WriteLock lock(path_);
    // A delete that fails must wait like a value does; otherwise the old 30 would still be on disk
    // after the flush.
    store.DeleteKey("XP");
  }
  store.Flush();
  PrefStore saved(log_);
  ASSERT_TRUE(saved.Open(path_));
  EXPECT_FALSE(saved.HasKey("XP"));
  EXPECT_EQ(saved.GetInt("Coins"), 700);
}

// Damage takes the fixture in its callback and the fixture takes Damage as its parameter type, so
// one of them has to be declared ahead.
class PrefStoreDamageTest;

struct Damage {
  const char* name;
  // Leaves a damaged store (or a stray journal) at the path; may start from a real store.
  std::function<void(PrefStoreDamageTest&, const std::string& path)> make;
};

class PrefStoreDamageTest : public PrefStoreTest, public ::testing::WithParamInterface<Damage> {
 public:
  // The callbacks in the parameter list are not members of the fixture, so they reach the
  // protected MakeRealStore through this public method.
  void Real() { MakeRealStore(); }
};

// Damages the store, records the bytes, opens it, then demands an exact copy aside, one error
// record and an empty store that works at the old path.
TEST_P(PrefStoreDamageTest, IsMovedAsideByteForByteAndStoreStartsEmpty) {
  GetParam().make(*this, path_);
  // Must be filled before Open, which moves the files. The -shm file is left out: it is an index
  // SQLite can rebuild from the journal, not data to preserve.
  std::vector<std::pair<std::string, std::string>> before;  // suffix, bytes
  for (const char* suffix : {"", "-wal", "-journal"}) {
    if (fs::exists(path_ + suffix)) before.emplace_back(suffix, ReadFile(path_ + suffix));
  }
  ASSERT_FALSE(before.empty());
  // Preparing the damage may itself log, and the test later expects exactly one record from Open.
  capture_.Clear();

  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path_));
  // "Key1" comes from the real store and "Coins" from the case with unsaved commits, so neither
  // the old file nor its journal may leak into the new store.
  EXPECT_FALSE(store.HasKey("Key1"));
  EXPECT_FALSE(store.HasKey("Coins"));

  std::string base;
  for (std::string name : Entries()) {
    if (!name.starts_with("prefs.db.corrupt-")) continue;
    for (const char* suffix : {"-wal", "-journal", "-shm"}) {
      // Strips a companion suffix to find the name all moved files share. A stray journal may have
      // no main file beside it, so its own name has to yield the base.
      if (name.ends_with(suffix)) name = name.substr(0, name.size() - std::strlen(suffix));
    }
    base = dir_ + "/" + name;
  }
  ASSERT_FALSE(base.empty()) << "nothing was moved aside";
  for (const auto& [suffix, bytes] : before) {
    EXPECT_EQ(ReadFile(base + suffix), bytes) << "moved copy of '" << suffix << "' differs";
  }
  auto records = capture_.Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, LogLevel::Error);
  EXPECT_NE(records[0].text.find("'" + path_ + "'"), std::string::npos) << records[0].text;
  // before[0] is the first file that existed: the main file, or the -wal when there was no
  // database. The message must give the full moved name of that one.
  EXPECT_NE(records[0].text.find("'" + base + before[0].first + "'"), std::string::npos) << records[0].text;

  // The original path is a working store again.
  store.SetInt("Coins", 9);
  store.Close();
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("Coins"), 9);
}

// The cases range from bytes that are no database, through broken structure inside a real one, to
// intact databases whose schema is not the store's. All must end the same way, so a new kind of
// damage needs only a new entry here.
INSTANTIATE_TEST_SUITE_P(
    PrefStore, PrefStoreDamageTest,
    ::testing::Values(
        Damage{"Garbage", [](PrefStoreDamageTest&, const std::string& path) { WriteFile(path, Garbage(8192, 1)); }},
        Damage{"GarbageWithJournals",
               [](PrefStoreDamageTest&, const std::string& path) {
                 WriteFile(path, Garbage(8192, 2));
                 WriteFile(path + "-wal", Garbage(5000, 3));
                 WriteFile(path + "-journal", Garbage(700, 4));
               }},
        Damage{"HeaderOnly",
               [](PrefStoreDamageTest&, const std::string& path) {
                 // The explicit length 16 keeps the zero byte that ends SQLite's signature. With
                 // 84 more bytes the file is 100 long, the size of the database header, so the
                 // signature matches but no usable page follows.
                 WriteFile(path, std::string("SQLite format 3\0", 16) + Garbage(84, 5));
               }},
        Damage{"Truncated",
               [](PrefStoreDamageTest& test, const std::string& path) {
                 test.Real();
                 fs::resize_file(path, fs::file_size(path) / 2);
               }},
        Damage{"PageOverwritten",
               [](PrefStoreDamageTest& test, const std::string& path) {
                 test.Real();
                 std::string bytes = ReadFile(path);
                 // The next step overwrites bytes 8192 to 12287, the third page. This guard makes
                 // sure that range lies inside the file, so the replacement does not change its
                 // length.
                 ASSERT_GT(bytes.size(), 3 * 4096u);
                 bytes.replace(2 * 4096, 4096, Garbage(4096, 6));
                 WriteFile(path, bytes);
               }},
        Damage{"FreePageCountWrong",
               [](PrefStoreDamageTest& test, const std::string& path) {
                 // Every row still reads, but the next write could reuse a page that holds live data.
                 test.Real();
                 std::string bytes = ReadFile(path);
                 // SQLite keeps the number of free pages big-endian in header bytes 36 to 39.
                 // Adding 5 to the last byte turns a count of 0 into 5 while the free list itself
                 // stays as it was.
                 bytes[36 + 3] = static_cast<char>(bytes[36 + 3] + 5);
                 WriteFile(path, bytes);
               }},
        Damage{"DamagedWithUnsavedJournal",
               [](PrefStoreDamageTest& test, const std::string& path) {
                 // Commits that are still only in the journal; folding them in would change the damaged file.
                 test.Real();
                 sqlite3* db = nullptr;
                 ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
                 // Closing the last connection normally copies the journal into the main file and
                 // deletes it. Turning that off leaves the new row only in the -wal file.
                 sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                 ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('Coins', 'int', 5)", nullptr, nullptr, nullptr),
                           SQLITE_OK);
                 sqlite3_close(db);
                 ASSERT_TRUE(fs::exists(path + "-wal"));
                 // Every page but the first, so that the journal's newer copies cannot hide all of the damage.
                 std::string bytes = ReadFile(path);
                 bytes.replace(4096, bytes.size() - 4096, Garbage(bytes.size() - 4096, 8));
                 WriteFile(path, bytes);
               }},
        Damage{"ForeignDatabase",
               [](PrefStoreDamageTest&, const std::string& path) {
                 // A sound SQLite file with other tables is not a preference store, and is set
                 // aside instead of having a table added to it.
                 Exec(path, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
               }},
        Damage{"ExtraTrigger",
               [](PrefStoreDamageTest& test, const std::string& path) {
                 test.Real();
                 // The prefs table is as expected, but this trigger would empty it at every
                 // insert, so extra schema objects count as damage too.
                 Exec(path, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
               }},
        Damage{"JournalWithoutDatabase",
               [](PrefStoreDamageTest&, const std::string& path) { WriteFile(path + "-wal", Garbage(5000, 7)); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(PrefStoreTest, RepeatedDamageNeverOverwritesAnEarlierMovedFile) {
  std::vector<std::string> damaged;
  for (unsigned i = 0; i < 3; ++i) {
    damaged.push_back(Garbage(4096, 10 + i));
    WriteFile(path_, damaged.back());
    // Destroyed at the end of each round, so the next garbage replaces a closed store.
    PrefStore store(log_);
    ASSERT_TRUE(store.Open(path_));
  }
  std::vector<std::string> moved = MovedAside();
  ASSERT_EQ(moved.size(), 3u);
  // Moved names need not sort in the order of the damage, so contents are compared as multisets,
  // which would also show a lost or doubled file.
  std::multiset<std::string> found;
  for (const std::string& file : moved) found.insert(ReadFile(file));
  EXPECT_EQ(found, std::multiset<std::string>(damaged.begin(), damaged.end()));
}

// When the damaged file can be neither used nor moved, Open fails and the store runs from memory
// alone, leaving the file as evidence.
TEST_F(PrefStoreTest, DamagedFileThatCannotBeMovedIsLeftUntouched) {
  // Long enough that the moved-aside name exceeds the filesystem's name limit, so the move fails even for root.
  std::string path = dir_ + "/" + std::string(240, 'p') + ".db";
  std::string garbage = Garbage(4096, 20);
  WriteFile(path, garbage);

  PrefStore store(log_);
  EXPECT_FALSE(store.Open(path));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(capture_.Count("could not be set aside"), 1);
  EXPECT_TRUE(capture_.Contains(path));

  EXPECT_EQ(store.GetInt("Coins", 5), 5);
  store.SetInt("Coins", 300);
  store.SetString("CurrentVersion", "2.0");
  EXPECT_EQ(store.GetInt("Coins"), 300);
  EXPECT_EQ(store.GetString("CurrentVersion"), "2.0");
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Coins"));
  // Two writes and a wipe give a single warning for the session.
  EXPECT_EQ(capture_.Count("not open"), 1);
  store.Close();

  EXPECT_EQ(ReadFile(path), garbage);
  // The directory holds just the damaged file, so no journal or partial copy was left next to it
  // either.
  EXPECT_EQ(Entries(), std::vector<std::string>{fs::path(path).filename().string()});
}

// Without any Open the store still works as a map in memory: it warns once and creates no file.
TEST_F(PrefStoreTest, NeverOpenedStoreKeepsWritesForTheSession) {
  PrefStore store(log_);
  EXPECT_EQ(store.GetInt("Coins"), 0);
  store.SetInt("Coins", 10);
  EXPECT_EQ(store.GetInt("Coins"), 10);
  EXPECT_EQ(capture_.Count("not open"), 1);
  EXPECT_TRUE(Entries().empty());
}

TEST_F(PrefStoreTest, StoreFromANewerVersionIsLeftInPlace) {
  {
    PrefStore store(log_);
    ASSERT_TRUE(store.Open(path_));
    store.SetInt("Coins", 5000);
  }
  Exec(path_, "PRAGMA user_version = 2");
  // Exec held the only connection, so its close has already folded the version change into the
  // main file, and these bytes are the complete store.
  std::string bytes = ReadFile(path_);

  PrefStore store(log_);
  EXPECT_FALSE(store.Open(path_));
  EXPECT_TRUE(capture_.Contains("newer version"));
  store.SetInt("Coins", 1);
  store.Close();
  // Neither the failed Open, the write nor Close may touch a store from a newer version, and it is
  // not moved aside as damage.
  EXPECT_EQ(ReadFile(path_), bytes);
  EXPECT_TRUE(MovedAside().empty());
}

TEST_F(PrefStoreTest, OpenCreatesMissingFolders) {
  std::string path = dir_ + "/a/b/prefs.db";
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path));
  store.SetInt("Coins", 1);
  store.Close();
  ASSERT_TRUE(store.Open(path));
  EXPECT_EQ(store.GetInt("Coins"), 1);
}

TEST_F(PrefStoreTest, OpenFailsWhenTheFolderCannotBeCreated) {
  // An ordinary file where a folder is needed makes creation fail for every user, root included,
  // which a permission bit would not.
  WriteFile(dir_ + "/file", "x");
  PrefStore store(log_);
  EXPECT_FALSE(store.Open(dir_ + "/file/prefs.db"));
  EXPECT_TRUE(capture_.Contains("cannot create folder"));
  store.SetInt("Coins", 3);
  EXPECT_EQ(store.GetInt("Coins"), 3);
}

// A value of the wrong type is that key's problem: the rest of the store stays, the bytes are kept.
TEST_F(PrefStoreTest, ABadValueReadsAsItsKeysDefaultAndKeepsTheRest) {
  struct Case {
    const char* name;
    const char* sql;   // puts the bad row
    const char* hex;   // its bytes as the copy aside shows them
  };
  // Each hex string is the stored value as bytes. 'lots' is 6c 6f 74 73, and the number 12 appears
  // as its digits, 31 32. 1099511627776 is 2 to the power 40, too large for a 32-bit int, and is
  // also shown as digits.
  const Case cases[] = {
      {"IntHoldingText", "INSERT INTO prefs VALUES ('Coins', 'int', 'lots')", "6c6f7473"},
      {"IntOutOfRange", "INSERT INTO prefs VALUES ('Coins', 'int', 1099511627776)", "31303939353131363237373736"},
      {"IntHoldingBytes", "INSERT INTO prefs VALUES ('Coins', 'int', x'00ff10')", "00ff10"},
      {"StringHoldingAnInt", "INSERT INTO prefs VALUES ('Coins', 'string', 12)", "3132"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    {
      PrefStore store(log_);
      ASSERT_TRUE(store.Open(path_));
      store.SetInt("XP", 250);
      store.SetString("CurrentVersion", "1.0");
      store.SetInt("RobotUnlocked2", 1);
    }
    Exec(path_, c.sql);
    capture_.Clear();

    PrefStore store(log_);
    ASSERT_TRUE(store.Open(path_));
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Coins", 0), 0);
    EXPECT_EQ(store.GetInt("XP"), 250);
    EXPECT_EQ(store.GetString("CurrentVersion"), "1.0");
    EXPECT_EQ(store.GetInt("RobotUnlocked2"), 1);
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(capture_.Count("key 'Coins' holds a"), 1);
    EXPECT_TRUE(capture_.Contains(c.hex));
    // One bad row is logged and copied out, but it does not count as a problem with saving.
    EXPECT_EQ(store.SaveProblem(), "");

    std::string copy;
    // With no such file the copy stays empty and both searches below fail, so the file's existence
    // is checked as well.
    for (const std::string& name : Entries())
      if (name.starts_with("prefs.db.bad-values-")) copy = ReadFile(dir_ + "/" + name);
    EXPECT_NE(copy.find(std::string("Coins\t")), std::string::npos) << copy;
    EXPECT_NE(copy.find(c.hex), std::string::npos) << copy;

    // The key works again from its next write.
    store.SetInt("Coins", 400);
    store.Close();
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetInt("Coins"), 400);
    EXPECT_EQ(store.GetInt("XP"), 250);
  }
}

// A kill during the very first write can leave an empty database beside an empty or zeroed journal.
TEST_F(PrefStoreTest, AnEmptyDatabaseWithABlankJournalIsANewStore) {
  struct Case {
    const char* name;
    const char* suffix;
    std::string journal;
  };
  // 32 bytes is the size of a -wal file's header, so the cases cover no header, a blank header,
  // and a blank header followed by more zeros.
  const Case cases[] = {
      {"EmptyWal", "-wal", ""},
      {"ZeroedWalHeader", "-wal", std::string(32, '\0')},
      {"ZeroedWalPage", "-wal", std::string(4096 + 32, '\0')},
      {"EmptyJournal", "-journal", ""},
      {"ZeroedJournal", "-journal", std::string(512, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    WriteFile(path_, "");
    WriteFile(path_ + c.suffix, c.journal);
    WriteFile(path_ + "-shm", std::string(32768, '\0'));
    capture_.Clear();

    PrefStore store(log_);
    ASSERT_TRUE(store.Open(path_));
    EXPECT_TRUE(MovedAside().empty());
    // Information records are allowed here, but a warning or error would treat an interrupted
    // first start as damage.
    for (const LogRecord& r : capture_.Records()) EXPECT_EQ(r.level, LogLevel::Info) << r.text;
    store.SetInt("Coins", 100);
    store.Close();
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetInt("Coins"), 100);
  }
}

// A store the game may not write to still shows what it holds; this session's changes stay in memory.
TEST_F(PrefStoreTest, AStoreThatCannotBeWrittenOpensReadOnly) {
  for (const char* fault : {"read-only", "full"}) {
    SCOPED_TRACE(fault);
    TearDown();
    SetUp();
    {
      PrefStore store(log_);
      ASSERT_TRUE(store.Open(path_));
      store.SetInt("Coins", 30000);
      store.SetString("CurrentVersion", "1.0");
    }
    const std::string bytes = ReadFile(path_);
    capture_.Clear();
    {
      // Declared before the store so that it outlives it: the store's closing file operations
      // still go through the fault.
      test::FaultVfs vfs;
      (std::string(fault) == "full" ? vfs.full : vfs.read_only) = true;
      PrefStore store(log_);
      // Open succeeds because the data can be read. IsReadOnly and SaveProblem are what tell the
      // caller that changes will not last.
      EXPECT_TRUE(store.Open(path_));
      EXPECT_TRUE(store.IsReadOnly());
      EXPECT_EQ(store.GetInt("Coins"), 30000);
      EXPECT_EQ(store.GetString("CurrentVersion"), "1.0");
      EXPECT_FALSE(store.SaveProblem().empty());
      EXPECT_EQ(capture_.Count("is open read-only"), 1);
      store.SetInt("Coins", 30100);
      store.SetInt("XP", 5);
      store.DeleteKey("CurrentVersion");
      store.Flush();
      EXPECT_EQ(store.GetInt("Coins"), 30100);
      EXPECT_FALSE(store.HasKey("CurrentVersion"));
      EXPECT_EQ(capture_.Count("is open read-only"), 1);
      // Changes in a read-only store are not attempted and then reported as failed saves; the
      // single message at opening covers them.
      EXPECT_EQ(capture_.Count("cannot save"), 0);
    }
    EXPECT_EQ(ReadFile(path_), bytes);
    EXPECT_TRUE(MovedAside().empty());
  }
}

// A reader and a writer hold the same file. The caller's reason for read-only use comes back
// through SaveProblem and appears in the log.
TEST_F(PrefStoreTest, OpenReadOnlySharesAStoreWithItsWriterWithoutWriting) {
  PrefStore writer(log_);
  ASSERT_TRUE(writer.Open(path_));
  writer.SetInt("Coins", 12000);

  PrefStore reader(log_);
  ASSERT_TRUE(reader.OpenReadOnly(path_, "another copy of the game is running"));
  EXPECT_EQ(reader.GetInt("Coins"), 12000);
  EXPECT_EQ(reader.SaveProblem(), "another copy of the game is running");
  EXPECT_TRUE(capture_.Contains("another copy of the game is running"));
  reader.SetInt("Coins", 12100);
  writer.SetInt("Coins", 12500);
  // The reader closes after the writer's last change. If it saved its own 12100 on closing, that
  // would replace 12500 and the final check would fail.
  reader.Close();
  writer.Close();

  PrefStore again(log_);
  ASSERT_TRUE(again.Open(path_));
  EXPECT_EQ(again.GetInt("Coins"), 12500);
}

// On a full disk writes are kept and retried; once space returns they are saved without another write.
TEST_F(PrefStoreTest, AFullDiskKeepsChangesUntilSpaceReturns) {
  test::FaultVfs vfs;
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path_));
  store.SetInt("Coins", 100);
  vfs.full = true;
  // The last of the 20 writes is 100 + 20 * 100 = 2100, the only value of "Coins" that has to
  // reach the disk later.
  for (int i = 1; i <= 20; ++i) store.SetInt("Coins", 100 + i * 100);
  store.SetInt("XP", 7);
  // Shows that the simulated fault really struck, so the checks after it are not passing on writes
  // that succeeded.
  EXPECT_GT(vfs.failed_writes, 0);
  EXPECT_EQ(store.SaveProblem(), "the disk is full");
  EXPECT_EQ(capture_.Count("cannot save"), 1);
  EXPECT_EQ(store.TakeSaveNotice(), "the disk is full");  // the player is told once
  EXPECT_EQ(store.TakeSaveNotice(), "");
  store.RetryFailedWrites(0.0);
  store.RetryFailedWrites(0.5);  // not due yet
  EXPECT_EQ(capture_.Count("cannot save"), 1);

  vfs.full = false;
  // A full interval after the later of the two earlier calls, so the retry is due whichever of
  // them the wait is counted from. No setter runs in between, so the retry alone must do the
  // saving.
  store.RetryFailedWrites(0.5 + PrefStore::kRetryInterval);
  EXPECT_EQ(store.SaveProblem(), "");
  EXPECT_EQ(capture_.Count("saving again"), 1);
  {
    PrefStore saved(log_);
    ASSERT_TRUE(saved.Open(path_));
    EXPECT_EQ(saved.GetInt("Coins"), 2100);
    EXPECT_EQ(saved.GetInt("XP"), 7);
  }

  // A later full disk is recovered from as well.
  vfs.full = true;
  store.SetInt("Coins", 9);
  EXPECT_EQ(store.SaveProblem(), "the disk is full");
  // A second full disk in the same store sets SaveProblem again but gives the player no second
  // notice.
  EXPECT_EQ(store.TakeSaveNotice(), "");
  vfs.full = false;
  // This write succeeds and must take the failed 9 for "Coins" along, which the reopen then reads.
  store.SetInt("XP", 8);
  EXPECT_EQ(store.SaveProblem(), "");
  store.Close();
  ASSERT_TRUE(store.Open(path_));
  EXPECT_EQ(store.GetInt("Coins"), 9);
}

TEST_F(PrefStoreTest, TheJournalStaysUnderItsCapOverManyWrites) {
  PrefStore store(log_);
  ASSERT_TRUE(store.Open(path_));
  std::uintmax_t largest = 0;
  for (int i = 0; i < 2000; ++i) {
    store.SetInt("Coins", i * 100);
    // Longer rows are mixed in every seventh round. As 7 and 50 share no factor, i % 50 reaches
    // all 50 keys, so the journal receives changes to several pages and not just one.
    if (i % 7 == 0) store.SetString("Key" + std::to_string(i % 50), std::string(200, 'x'));
    std::error_code ec;
    // Measured after every write, because the journal may shrink again and a single look at the
    // end would miss its peak. On an error file_size returns the largest possible value, so a
    // missing journal fails the cap check instead of passing as small.
    largest = std::max(largest, fs::file_size(path_ + "-wal", ec));
  }
  EXPECT_LE(largest, static_cast<std::uintmax_t>(PrefStore::kJournalSizeLimit) + (4 + 24) * 4096u);
  EXPECT_GT(largest, 0u);
}

}  // namespace
}  // namespace mc
