// ChangeEconomy: the one path besides the unlock purchase that subtracts from a balance.
#include "core/ChangeEconomy.h"

#include <climits>
#include <cstdint>

#include "platform/runtime/Log.h"
#include "platform/storage/PrefStore.h"

namespace mc {

// Applies the change to a 64-bit copy of the balance and stores it only after the checks, so a
// refused call leaves the store untouched.
bool ChangeEconomy(PrefStore& prefs, Log& log, const std::string& Key, int Change, bool Add) {
  if (Change < 0) {
    log.Error("ChangeEconomy: refused a negative change of " + std::to_string(Change) + " to " + Key);
    return false;
  }
  std::int64_t balance = prefs.GetInt(Key, 0);
  balance += Add ? std::int64_t{Change} : -std::int64_t{Change};
  if (balance < 0) {
    log.Error("ERROR - ECONOMY CANNOT GO INTO NEGATIVE NUMBERS, OPERATION FAILED");
    return false;
  }
  // Needs the wide sum: 2147483647 plus 1 would overflow an int before this test could see it.
  if (balance > INT_MAX) {
    log.Warning("ChangeEconomy: " + Key + " is capped at " + std::to_string(INT_MAX));
    balance = INT_MAX;
  }
  prefs.SetInt(Key, static_cast<int>(balance));
  return true;
}

}  // namespace mc
