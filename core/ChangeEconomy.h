// ChangeEconomy: adds to or subtracts from a stored balance ("Coins" or "XP"), refusing to go below zero.
#pragma once

#include <string>

namespace mc {

class Log;
class PrefStore;

// The main menu's operation of the same name calls this and then refreshes its labels. Returns true when the
// new balance was stored. A negative Change is refused as malformed; a sum past the int range stops there.
bool ChangeEconomy(PrefStore& prefs, Log& log, const std::string& Key, int Change, bool Add);

}  // namespace mc
