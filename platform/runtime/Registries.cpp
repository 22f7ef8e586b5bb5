// Layer, command, state and settings registries.
#include "platform/runtime/Registries.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/QuotedInput.h"

namespace mc {

// Keeps layer names in a fixed array of 32 slots, and commands, state readers and settings in maps
// keyed by name. Commands and state entries can be tied to an owner's life token; once the owner
// is destroyed they stay in the map, but lookups and reads skip them. Registering an existing name
// replaces the earlier entry.
LayerRegistry::LayerRegistry() { names_[0] = "Default"; }

bool LayerRegistry::Define(int layer, std::string name) {
  if (layer < 0 || layer >= 32 || name.empty()) return false;
  names_[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

// Returns the lowest matching index, since Define accepts the same name for several layers.
// Unnamed slots hold empty strings and are skipped, so an empty name gives -1.
int LayerRegistry::NameToLayer(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (!names_[i].empty() && names_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& LayerRegistry::LayerToName(int layer) const {
  static const std::string kNone;
  return layer >= 0 && layer < 32 ? names_[static_cast<size_t>(layer)] : kNone;
}

std::uint32_t LayerRegistry::GetMask(std::initializer_list<std::string_view> names) const {
  std::uint32_t mask = 0;
  // Each known name sets one bit: layers 0 and 5 give 1 + 32 = 33.
  for (auto name : names)
    if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
  return mask;
}

void CommandRegistry::Register(std::string name, Command command, std::weak_ptr<const int> owner) {
  // An unset weak pointer also reads as expired, so whether there was an owner must be noted now,
  // before the move below.
  bool owned = !owner.expired();
  commands_[std::move(name)] = Entry{std::move(command), std::move(owner), owned};
}

void CommandRegistry::Unregister(const std::string& name) { commands_.erase(name); }

bool CommandRegistry::Has(const std::string& name) const {
  auto it = commands_.find(name);
  return it != commands_.end() && !(it->second.owned && it->second.owner.expired());
}

bool CommandRegistry::Run(const std::string& name, const std::vector<std::string>& args, Log& log) {
  // This check must come first: operator[] below would insert an empty entry for an unknown name.
  if (!Has(name)) {
    log.Error("Unknown debug command: " + ShortenInput(name));
    return false;
  }
  auto command = commands_[name].command;  // a command may unregister itself
  std::string error;
  if (!command(args, error)) {
    log.Error("Debug command " + ShortenInput(name) + " failed: " + (error.empty() ? "refused" : error));
    return false;
  }
  return true;
}

std::vector<std::string> CommandRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, entry] : commands_)
    if (Has(name)) out.push_back(name);
  return out;
}

void StateRegistry::Register(std::string name, Reader reader, std::weak_ptr<const int> owner) {
  bool owned = !owner.expired();
  entries_[std::move(name)] = Entry{std::move(reader), std::move(owner), owned};
}

void StateRegistry::Unregister(const std::string& name) { entries_.erase(name); }

std::map<std::string, StateValue> StateRegistry::Read() const {
  std::map<std::string, StateValue> out;
  for (auto& [name, entry] : entries_) {
    // Skipped before the call, because the reader may use its destroyed owner.
    if (entry.owned && entry.owner.expired()) continue;
    out.emplace(name, entry.reader());
  }
  return out;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  // A key stored with an empty value returns that value, not the fallback.
  return it == values_.end() ? fallback : it->second;
}

}  // namespace mc
