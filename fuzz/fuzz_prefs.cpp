// Preference values read back from a store: rows of any type and bytes never crash the store, never make it
// set the file aside, and every well-typed row still reads back.
//
// Input: lines of "T S key=value", T the declared type (i int, f float, s string, anything else as given),
// S the storage class of the value (i integer, f real, t text, b blob, n null).
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "platform/runtime/Log.h"
#include "platform/storage/PrefStore.h"

using namespace mc;
using namespace mc::fuzz;

namespace {

// Creates the store once and keeps its bytes, so each input starts from the same empty file
// without building the table again. The process id in the directory name keeps fuzzers running
// side by side out of each other's files.
struct FuzzPrefsFiles {
  std::string dir;
  std::string path;
  std::string empty_store;  // bytes of a new, empty store

  FuzzPrefsFiles() {
    const std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    dir = base + "/mc-fuzz-prefs-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    path = dir + "/prefs.db";
    Log log;
    {
      // The inner scope destroys the store before its file is read below.
      PrefStore store(log);
      if (!store.Open(path)) FuzzFail("cannot make the empty store");
    }
    std::ifstream in(path, std::ios::binary);
    empty_store.assign(std::istreambuf_iterator<char>(in), {});
  }
  ~FuzzPrefsFiles() {
    // The error_code overload reports failure without throwing; an exception leaving a destructor
    // would end the process.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Clears every entry, not just prefs.db, so side files left by one input cannot affect the next
  // or trip the final ".corrupt-" scan.
  void Reset() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry.path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << empty_store;
  }
};

// Null tells the caller to store the letter itself as the declared type, which gives rows of a
// type outside these three.
const char* FuzzPrefsType(char t) {
  switch (t) {
    case 'i': return "int";
    case 'f': return "float";
    case 's': return "string";
    default: return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzPrefsFiles files;
  files.Reset();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  sqlite3* db = nullptr;
  if (sqlite3_open(files.path.c_str(), &db) != SQLITE_OK) FuzzFail("cannot open the store for writing rows");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  // One transaction around all the inserts spares a commit per row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  int rows = 0;
  std::string good_key;  // one row that must read back
  std::int64_t good_value = 0;
  // Stops at 64 stored rows; skipped lines and refused inserts don't count.
  for (std::size_t pos = 0; pos < text.size() && rows < 64;) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Four characters guarantee both letters, the separator and at least one character of key. "it
    // Coins=5" declares an int but stores the text "5" under Coins; the separator itself is not
    // checked.
    if (line.size() < 4) continue;
    const char* type = FuzzPrefsType(line[0]);
    std::string_view rest = line.substr(3);
    std::size_t eq = rest.find('=');
    // Without '=', `eq` is npos: the whole rest becomes the key and the value is empty.
    std::string_view key = rest.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : rest.substr(eq + 1);
    sqlite3_bind_text64(insert, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (type) {
      sqlite3_bind_text(insert, 2, type, -1, SQLITE_STATIC);
    } else {
      sqlite3_bind_text64(insert, 2, line.data(), 1, SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    // strtoll and strtod need a terminated string, which a view into the input is not. Text that
    // is no number gives 0.
    const std::string value_text(value);
    switch (line[1]) {
      case 'i': sqlite3_bind_int64(insert, 3, std::strtoll(value_text.c_str(), nullptr, 10)); break;
      case 'f': sqlite3_bind_double(insert, 3, std::strtod(value_text.c_str(), nullptr)); break;
      case 't': sqlite3_bind_text64(insert, 3, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8); break;
      case 'b': sqlite3_bind_blob64(insert, 3, value.data(), value.size(), SQLITE_TRANSIENT); break;
      default: sqlite3_bind_null(insert, 3); break;
    }
    if (sqlite3_step(insert) == SQLITE_DONE) ++rows;
    // A stepped statement must be reset before it can be bound again, and a reset alone keeps the
    // old bindings.
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
  }
  // A known good row among the rest.
  good_key = "FuzzGood" + std::to_string(size);
  // An input of 10 bytes gives FuzzGood10 = 70. The row goes in last, so it wins over an input row
  // with the same key.
  good_value = static_cast<std::int64_t>(size) * 7;
  sqlite3_bind_text(insert, 1, good_key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(insert, 2, "int", -1, SQLITE_STATIC);
  sqlite3_bind_int64(insert, 3, good_value);
  sqlite3_step(insert);
  // SQLite refuses to close a connection that still has an open statement, so finalize comes
  // before close.
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);

  static Log log;
  PrefStore store(log);
  FuzzCheck(store.Open(files.path), "the store did not open");
  FuzzCheck(!store.IsReadOnly(), "the store opened read-only");
  // The expected value is never negative, so the default of -1 cannot pass for a row that was
  // lost.
  FuzzCheck(store.GetInt(good_key, -1) == good_value, "a good row was lost among bad ones");
  store.SetInt("Coins", 5);
  FuzzCheck(store.SaveProblem().empty(), "the store cannot save");
  store.Close();
  for (const auto& entry : std::filesystem::directory_iterator(files.dir))
    FuzzCheck(entry.path().filename().string().find(".corrupt-") == std::string::npos, "the store was set aside");
  return 0;
}
