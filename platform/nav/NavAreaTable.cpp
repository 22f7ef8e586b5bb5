// Named navigation areas with travel costs.
#include "platform/nav/NavAreaTable.h"

namespace mc {

// Keeps a list of named areas whose position is their index, used for costs and mask bits. Areas
// are only added, never removed, so an index stays valid. Names are found by linear search.
NavAreaTable::NavAreaTable() {
  // The order must match kWalkable, kNotWalkable and kJump.
  areas_.push_back({"Walkable", 1.0f});
  areas_.push_back({"Not Walkable", 1.0f});
  areas_.push_back({"Jump", 2.0f});
}

int NavAreaTable::Define(std::string_view name, float cost) {
  if (cost < 1.0f) cost = 1.0f;  // A* needs costs of at least 1 to stay admissible
  int index = IndexOf(name);
  if (index >= 0) {
    areas_[index].cost = cost;
    return index;
  }
  // Checked after the lookup, so known areas can still change cost in a full table.
  if (Count() >= kMaxAreas || name.empty()) return -1;
  areas_.push_back({std::string(name), cost});
  return Count() - 1;
}

int NavAreaTable::IndexOf(std::string_view name) const {
  for (int i = 0; i < Count(); ++i)
    if (areas_[i].name == name) return i;
  return -1;
}

NavAreaMask NavAreaTable::MaskOf(std::string_view name) const {
  int index = IndexOf(name);
  return index < 0 ? 0u : (1u << index);
}

const std::string& NavAreaTable::Name(int index) const {
  // Static, so the returned reference outlives the call.
  static const std::string kNone;
  return index >= 0 && index < Count() ? areas_[index].name : kNone;
}

float NavAreaTable::Cost(int index) const { return index >= 0 && index < Count() ? areas_[index].cost : 1.0f; }

bool NavAreaTable::SetCost(int index, float cost) {
  if (index < 0 || index >= Count()) return false;
  areas_[index].cost = cost < 1.0f ? 1.0f : cost;
  return true;
}

}  // namespace mc
