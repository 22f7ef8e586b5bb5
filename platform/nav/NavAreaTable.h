// Named navigation areas with travel costs: "Walkable", "Not Walkable", "Jump", and any the content adds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/nav/NavTypes.h"

namespace mc {

// Area index i is stored in the mesh as Recast area id i + 1 (id 0 means "not walkable") and as polygon
// flag bit i, so masks select areas. Detour polygon flags have 16 bits, hence at most 16 areas.
class NavAreaTable {
 public:
  static constexpr int kMaxAreas = 16;
  static constexpr int kWalkable = 0;
  static constexpr int kNotWalkable = 1;
  static constexpr int kJump = 2;

  NavAreaTable();

  // Adds an area, or changes the cost of an existing one; the index, or -1 when the table is full.
  int Define(std::string_view name, float cost);
  int IndexOf(std::string_view name) const;  // -1 for an unknown name
  NavAreaMask MaskOf(std::string_view name) const;  // 0 for an unknown name
  const std::string& Name(int index) const;
  float Cost(int index) const;
  bool SetCost(int index, float cost);
  int Count() const { return static_cast<int>(areas_.size()); }
  bool IsWalkable(int index) const { return index >= 0 && index < Count() && index != kNotWalkable; }

  static unsigned char RecastArea(int index) { return static_cast<unsigned char>(index + 1); }
  static int IndexOfRecastArea(unsigned char area) { return static_cast<int>(area) - 1; }
  static unsigned short PolyFlags(int index) { return static_cast<unsigned short>(1u << index); }

 private:
  struct Area {
    std::string name;
    float cost;
  };
  std::vector<Area> areas_;
};

}  // namespace mc
