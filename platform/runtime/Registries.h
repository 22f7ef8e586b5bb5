// Small registries the engine owns: layer names, debug commands run by scripts, and state values for traces.
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math/Math.h"

namespace mc {

class Log;

// Up to 32 named layers; layer 0 is "Default".
class LayerRegistry {
 public:
  LayerRegistry();
  bool Define(int layer, std::string name);
  int NameToLayer(std::string_view name) const;  // -1 when unknown
  const std::string& LayerToName(int layer) const;
  // Mask of the named layers; unknown names are left out.
  std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, 32> names_;
};

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline bool LayerInMask(int layer, std::uint32_t mask) { return layer >= 0 && layer < 32 && (mask >> layer) & 1u; }

// Debug commands for scripts ("cmd damage 50"). A command returns false and fills the error to refuse.
class CommandRegistry {
 public:
  using Command = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
  // An owner's command disappears with it.
  void Register(std::string name, Command command, std::weak_ptr<const int> owner = {});
  void Unregister(const std::string& name);
  bool Has(const std::string& name) const;
  // Runs the command; unknown names and refusals are reported in the log.
  bool Run(const std::string& name, const std::vector<std::string>& args, Log& log);
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    Command command;
    std::weak_ptr<const int> owner;
    bool owned = false;
  };
  std::map<std::string, Entry> commands_;
};

// Named values summarised in traces ("health", "coins", "pos", "screens").
using StateValue = std::variant<bool, double, std::string, std::vector<std::string>, Vec3>;

class StateRegistry {
 public:
  using Reader = std::function<StateValue()>;
  void Register(std::string name, Reader reader, std::weak_ptr<const int> owner = {});
  void Unregister(const std::string& name);
  // Current values of every live entry, by name.
  std::map<std::string, StateValue> Read() const;

 private:
  struct Entry {
    Reader reader;
    std::weak_ptr<const int> owner;
    bool owned = false;
  };
  std::map<std::string, Entry> entries_;
};

// String settings from the settings file (addresses, ids, bindings); game code reads them by key.
class Settings {
 public:
  void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
  bool Has(const std::string& key) const { return values_.count(key) != 0; }
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  const std::map<std::string, std::string>& All() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace mc
