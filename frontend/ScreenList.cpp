/*
 * Serves debugging: a component publishes the names of the windows on view as the state value
 * "screens", and a free function adds two commands that write and read preferences. The state
 * value is computed anew by Shown each time its lambda is called.
 */
#include "frontend/ScreenList.h"

#include <charconv>

#include "platform/runtime/Engine.h"
#include "services/AdManager.h"

namespace mc {

void ScreenList::OnCreate() {
  GetEngine().State().Register("screens", [this] { return StateValue(Shown()); }, owner_);
}

// The registered lambda holds a bare this, and owner_ is the lifetime token registered with it, so
// the token is released with the component.
void ScreenList::OnDestroy() { owner_.reset(); }

std::vector<std::string> ScreenList::Shown() const {
  std::vector<std::string> names;
  // A window that is active itself but sits under an inactive parent is left out.
  for (const Ref<GameObject>& window : windows)
    if (GameObject* o = window.Get(); o && o->ActiveInHierarchy()) names.push_back(o->Name());
  AppendShownAdWindows(names);
  return names;
}

void RegisterPrefCommands(Engine& engine) {
  using Args = std::vector<std::string>;
  Engine* e = &engine;
  // "pref-set KEY VALUE": a whole number is stored as an int, anything else as a string.
  engine.Commands().Register("pref-set", [e](const Args& args, std::string& error) {
    if (args.size() != 2 || args[0].empty()) {
      error = "needs a key and a value";
      return false;
    }
    const std::string& text = args[1];
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12" is stored as an int, while "12a", "+5", an empty
    // value or a number too large for int is stored as a string.
    if (ec == std::errc() && ptr == text.data() + text.size()) {
      e->Prefs().SetInt(args[0], value);
    } else {
      e->Prefs().SetString(args[0], text);
    }
    e->GetLog().Info("pref-set " + args[0] + " = " + text);
    return true;
  });
  engine.Commands().Register("pref-get", [e](const Args& args, std::string& error) {
    if (args.size() != 1 || args[0].empty()) {
      error = "needs a key";
      return false;
    }
    const PrefStore& prefs = e->Prefs();
    // An unset key is reported in the log and still counts as success.
    if (!prefs.HasKey(args[0])) {
      e->GetLog().Info("pref-get " + args[0] + " is not set");
      return true;
    }
    const std::string text = prefs.GetString(args[0], "");
    // Empty text is taken to mean that the key holds an int, so the int value is printed instead.
    e->GetLog().Info("pref-get " + args[0] + " = " + (text.empty() ? std::to_string(prefs.GetInt(args[0])) : text));
    return true;
  });
}

}  // namespace mc
