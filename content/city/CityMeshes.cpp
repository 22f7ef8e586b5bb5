// CityMeshes: render geometry of the planned city, one merged mesh per material.
#include "content/city/CityMeshes.h"

#include <algorithm>
#include <array>

#include "content/city/CityMeshBuilder.h"

namespace mc {

namespace {

// Turns a finished city plan into triangles sorted by material. BuildCityMeshes keeps a separate
// CityMeshBuilder for each material and hands them to the Add functions, which read the plan and
// append rectangles, walls and wedges in world space. Builders that received something are then
// emptied into named parts. Colour is split in two: the part carries the material's colour and the
// vertices a factor that multiplies it, so white vertices show the material as it is.
constexpr float kMarkHeight = 0.03f;  // paint floats this far above the asphalt
// Same value as kFloorHeight in CityPlan.cpp, to which building heights are rounded. Change the
// two together, or a 35 m building stops being exactly ten storeys.
constexpr float kStorey = 3.5f;

struct MeshesPalette {
  const char* name;
  Vec4 wall;
};
// CityBuilding::palette indexes this table and PlanBuildings picks indices by number, so
// reordering rows recolours the city. Each wall channel is also a divisor in MeshesRelative, so
// none may be zero.
constexpr std::array<MeshesPalette, kCityPaletteCount> kPalettes = {{
    {"Concrete", {0.68f, 0.68f, 0.66f, 1.0f}},
    {"Sandstone", {0.80f, 0.70f, 0.54f, 1.0f}},
    {"Brick", {0.60f, 0.33f, 0.26f, 1.0f}},
    {"Glass", {0.42f, 0.56f, 0.70f, 1.0f}},
    {"Slate", {0.36f, 0.38f, 0.43f, 1.0f}},
    {"Cream", {0.88f, 0.86f, 0.78f, 1.0f}},
}};
constexpr Vec4 kWindow{0.15f, 0.19f, 0.26f, 1.0f};
constexpr Vec4 kRoof{0.33f, 0.33f, 0.34f, 1.0f};

constexpr Vec4 kAsphalt{0.22f, 0.22f, 0.24f, 1.0f};
constexpr Vec4 kPaint{0.92f, 0.92f, 0.86f, 1.0f};
constexpr Vec4 kSidewalk{0.62f, 0.62f, 0.60f, 1.0f};
constexpr Vec4 kPaving{0.80f, 0.74f, 0.64f, 1.0f};
constexpr Vec4 kGrass{0.32f, 0.52f, 0.26f, 1.0f};
constexpr Vec4 kRampPaint{0.92f, 0.72f, 0.18f, 1.0f};
constexpr Vec4 kLand{0.40f, 0.44f, 0.36f, 1.0f};

Vec4 MeshesGrey(float v) { return {v, v, v, 1.0f}; }
// The vertex colour that turns a material's colour into `want`.
Vec4 MeshesRelative(const Vec4& want, const Vec4& material) { return want / material; }

// With a sidewalk width of 0 the pad equals the lot and the ring between them has no area; this
// drops such rectangles.
bool MeshesHasArea(const CityRect& r) { return r.Width() > 1e-3f && r.Depth() > 1e-3f; }

// The part of `outer` outside `inner` as up to four rectangles (inner lies within outer).
std::array<CityRect, 4> MeshesRing(const CityRect& outer, const CityRect& inner) {
  // The first two strips take the full width, corners included, and the last two just the depth of
  // inner, so nothing is covered twice. For outer 0 to 10 and inner 2 to 8 on both axes the areas
  // are 20 + 20 + 12 + 12 = 64, which is 100 - 36.
  return {{{outer.x0, outer.z0, outer.x1, inner.z0},
           {outer.x0, inner.z1, outer.x1, outer.z1},
           {outer.x0, inner.z0, inner.x0, inner.z1},
           {inner.x1, inner.z0, outer.x1, inner.z1}}};
}

// Free stretches of a road line between its crossings: [edge, c0 - h], [c0 + h, c1 - h], ..., [cn + h, edge].
std::vector<Vec2> MeshesStretches(const std::vector<float>& crossings, float lo, float hi, float h) {
  // Crossings must be in ascending order. Crossings at -60 and 60 with lo -180, hi 180 and h 6
  // give [-180, -66], [-54, 54] and [66, 180].
  std::vector<Vec2> out;
  float from = lo;
  for (float c : crossings) {
    out.push_back({from, c - h});
    from = c + h;
  }
  out.push_back({from, hi});
  return out;
}

void AddRoads(const CityPlan& plan, CityMeshBuilder& roads, CityMeshBuilder& marks) {
  const float h = plan.settings.road_width * 0.5f;
  const CityRect& e = plan.extent;
  const Vec4 white = MeshesGrey(1.0f);
  // Roads along Z in pieces from block middle to block middle (so each lies within a chunk of the drawn
  // city), with the crossings; roads along X in pieces between them, so no asphalt lies twice.
  std::vector<float> cuts{e.z0};
  // Cutting halfway between crossings keeps each crossing whole inside one piece. Road lines at
  // -60 and 60 in an extent of -180 to 180 give cuts at -180, 0 and 180.
  for (std::size_t i = 0; i + 1 < plan.road_z.size(); ++i) cuts.push_back(0.5f * (plan.road_z[i] + plan.road_z[i + 1]));
  cuts.push_back(e.z1);
  for (float x : plan.road_x)
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) roads.AddTop({x - h, cuts[i], x + h, cuts[i + 1]}, 0.0f, white);
  for (float z : plan.road_z)
    for (const Vec2& s : MeshesStretches(plan.road_x, e.x0, e.x1, h)) roads.AddTop({s.x, z - h, s.y, z + h}, 0.0f, white);

  // Dashed centre lines, stopping short of the crossings' zebra stripes.
  constexpr float kDash = 3.0f, kGap = 3.0f, kLine = 0.1f, kClear = 5.0f;
  // An end on the city's edge has no zebra, so 1 m is enough there; elsewhere 5 m clears the
  // stripes, which reach 3.6 m from the crossing. Comparing floats directly works because
  // MeshesStretches passes lo and hi through unchanged.
  auto dashes = [&](bool along_z, float at, const Vec2& s) {
    const float from = s.x + (s.x > (along_z ? e.z0 : e.x0) ? kClear : 1.0f);
    const float to = s.y - (s.y < (along_z ? e.z1 : e.x1) ? kClear : 1.0f);
    // Whole dashes only: the stretch [-54, 54] shrinks to [-49, 49] and gets 16, the last from 41
    // to 44.
    for (float t = from; t + kDash <= to; t += kDash + kGap) {
      if (along_z)
        marks.AddTop({at - kLine, t, at + kLine, t + kDash}, kMarkHeight, white);
      else
        marks.AddTop({t, at - kLine, t + kDash, at + kLine}, kMarkHeight, white);
    }
  };
  for (float x : plan.road_x)
    for (const Vec2& s : MeshesStretches(plan.road_z, e.z0, e.z1, h)) dashes(true, x, s);
  for (float z : plan.road_z)
    for (const Vec2& s : MeshesStretches(plan.road_x, e.x0, e.x1, h)) dashes(false, z, s);

  // Zebra crossings on the four arms of every crossing.
  constexpr float kNear = 0.6f, kFar = 3.6f, kStripe = 0.5f, kPitch = 1.0f;
  for (float x : plan.road_x)
    for (float z : plan.road_z)
      for (float side : {-1.0f, 1.0f})
        for (float across = -h + 0.6f; across + kStripe <= h - 0.6f; across += kPitch) {
          // Both branches keep a below b, so the rectangle isn't inverted. For h = 6 the stripes
          // span 6.6 to 9.6 on one side and -9.6 to -6.6 on the other.
          const float a = side > 0 ? h + kNear : -h - kFar, b = side > 0 ? h + kFar : -h - kNear;
          marks.AddTop({x + a, z + across, x + b, z + across + kStripe}, kMarkHeight, white);  // arms along X
          marks.AddTop({x + across, z + a, x + across + kStripe, z + b}, kMarkHeight, white);  // arms along Z
        }
}

void AddPlaza(const CityRect& lot, float y, CityMeshBuilder& paving) {
  constexpr int kTiles = 8;
  for (int i = 0; i < kTiles; ++i)
    for (int j = 0; j < kTiles; ++j) {
      // Neighbouring tiles work out their shared edge with the same expression, so the edges match
      // exactly and no gap opens.
      const float u0 = static_cast<float>(i) / kTiles, u1 = static_cast<float>(i + 1) / kTiles;
      const float v0 = static_cast<float>(j) / kTiles, v1 = static_cast<float>(j + 1) / kTiles;
      const CityRect tile{lot.x0 + lot.Width() * u0, lot.z0 + lot.Depth() * v0, lot.x0 + lot.Width() * u1,
                          lot.z0 + lot.Depth() * v1};
      paving.AddTop(tile, y, MeshesGrey((i + j) % 2 ? 0.9f : 1.0f));
    }
}

// Grass with a cross of paths through the middle.
void AddPark(const CityRect& lot, float y, CityMeshBuilder& grass, CityMeshBuilder& paving) {
  const Vec2 c = lot.Centre();
  // Half the path's width: 2 m on lots of 20 m or more, a tenth of the shorter side on smaller
  // ones, so the lawns keep some area.
  const float w = std::min(2.0f, 0.1f * std::min(lot.Width(), lot.Depth()));
  const CityRect quarters[] = {{lot.x0, lot.z0, c.x - w, c.y - w},
                               {c.x + w, lot.z0, lot.x1, c.y - w},
                               {lot.x0, c.y + w, c.x - w, lot.z1},
                               {c.x + w, c.y + w, lot.x1, lot.z1}};
  for (const CityRect& q : quarters) grass.AddTop(q, y, MeshesGrey(1.0f));
  const Vec4 path = MeshesGrey(0.95f);
  paving.AddTop({lot.x0, c.y - w, lot.x1, c.y + w}, y, path);
  paving.AddTop({c.x - w, lot.z0, c.x + w, c.y - w}, y, path);
  paving.AddTop({c.x - w, c.y + w, c.x + w, lot.z1}, y, path);
}

void AddBlocks(const CityPlan& plan, CityMeshBuilder& sidewalks, CityMeshBuilder& grass, CityMeshBuilder& paving) {
  const float y = plan.kerb_height;
  for (const CityBlock& b : plan.blocks) {
    sidewalks.AddSides(b.pad, 0.0f, y, MeshesGrey(0.8f));  // kerbs
    for (const CityRect& r : MeshesRing(b.pad, b.lot))
      if (MeshesHasArea(r)) sidewalks.AddTop(r, y, MeshesGrey(1.0f));
    switch (b.kind) {
      case CityBlockKind::Buildings:
        sidewalks.AddTop(b.lot, y, MeshesGrey(0.86f));
        break;
      case CityBlockKind::Plaza:
        AddPlaza(b.lot, y, paving);
        break;
      case CityBlockKind::Park:
        AddPark(b.lot, y, grass, paving);
        break;
    }
  }
}

void AddRamps(const CityPlan& plan, CityMeshBuilder& ramps) {
  for (const CityRamp& r : plan.ramps) {
    const Quat q = Euler(0.0f, r.yaw_deg, 0.0f);
    auto at = [&](float x, float y, float z) { return r.foot + Rotate(q, Vec3(x, y, z)); };
    const float w = r.width * 0.5f, L = r.length, H = r.height;
    const Vec3 a = at(-w, 0, 0), b = at(w, 0, 0), c = at(w, H, L), d = at(-w, H, L), e = at(-w, 0, L), f = at(w, 0, L);
    // The slope runs along (0, H, L); (0, L, -H) is at right angles to it, since H * L - L * H =
    // 0, and points up and back toward the foot.
    ramps.AddQuad(a, b, c, d, Rotate(q, Vec3(0, L, -H)), MeshesGrey(1.0f));
    ramps.AddQuad(e, f, c, d, Rotate(q, axis::Forward), MeshesGrey(0.5f));
    ramps.AddTriangle(a, e, d, Rotate(q, -axis::Right), MeshesGrey(0.5f));
    ramps.AddTriangle(b, f, c, Rotate(q, axis::Right), MeshesGrey(0.5f));
  }
}

void AddOutskirts(const CityPlan& plan, CityMeshBuilder& land) {
  const CityRect& e = plan.extent;
  // The city's extent is cut out of this land because the roads lie at the same height of 0 and
  // the two would flicker through each other.
  const CityRect far{e.x0 - kCityOutskirts, e.z0 - kCityOutskirts, e.x1 + kCityOutskirts, e.z1 + kCityOutskirts};
  for (const CityRect& r : MeshesRing(far, e)) land.AddTop(r, 0.0f, MeshesGrey(1.0f));
}

}  // namespace

void RampGeometry(const CityRamp& ramp, std::vector<Vec3>& vertices, std::vector<int>& indices) {
  const float w = ramp.width * 0.5f, L = ramp.length, H = ramp.height;
  // Same corner order as a to f in AddRamps, but without the yaw and the foot's position, which
  // are left to the caller.
  vertices = {{-w, 0, 0}, {w, 0, 0}, {w, H, L}, {-w, H, L}, {-w, 0, L}, {w, 0, L}};
  // Each triangle is wound so that the cross product of its first two edges points out of the
  // wedge; keep that when changing an index.
  indices = {0, 2, 1, 0, 3, 2,   // slope
             4, 5, 2, 4, 2, 3,   // back
             0, 4, 3, 1, 2, 5};  // sides
}

std::vector<CityMeshPart> BuildCityMeshes(const CityPlan& plan) {
  CityMeshBuilder land, roads, marks, sidewalks, grass, paving, ramps;
  std::array<CityMeshBuilder, kCityPaletteCount> buildings;
  AddOutskirts(plan, land);
  AddRoads(plan, roads, marks);
  AddBlocks(plan, sidewalks, grass, paving);
  AddRamps(plan, ramps);
  for (const CityBuilding& b : plan.buildings) {
    const int p = std::clamp(b.palette, 0, kCityPaletteCount - 1);
    const Vec4 wall = kPalettes[p].wall;
    // Roofs are a dull, darker cousin of the walls, so the city seen from above is not all one grey.
    const Vec4 roof = MeshesRelative(Vec4(glm::mix(Vec3(wall) * 0.8f, Vec3(kRoof), 0.5f) * b.shade, 1.0f), wall);
    // On Brick the glass factor is 0.15 / 0.60 = 0.25, 0.19 / 0.33 = 0.58 and 0.26 / 0.26 = 1,
    // which the material's colour turns back into kWindow. Windows don't take the building's
    // shade.
    const Vec4 shade = MeshesGrey(b.shade), glass = MeshesRelative(kWindow, wall);
    const float base = plan.kerb_height;
    buildings[p].AddFacades(b.footprint, base, base + b.height, kStorey, shade, glass, roof);
    // The crown starts where the main box ends: height 70 and crown height 10.5 make it run from
    // 70.15 to 80.65, the 0.15 being the kerb.
    if (b.crown_height > 0.0f)
      buildings[p].AddFacades(b.crown, base + b.height, base + b.TotalHeight(), kStorey, shade, glass, roof);
  }

  std::vector<CityMeshPart> parts;
  // For buildings the colour given here must be the wall colour that the window and roof colours
  // were divided by.
  auto add = [&](std::string name, const Vec4& colour, bool building, CityMeshBuilder& builder) {
    if (!builder.Empty()) parts.push_back({std::move(name), colour, building, builder.Take()});
  };
  add("CityOutskirts", kLand, false, land);
  add("CityRoads", kAsphalt, false, roads);
  add("CityRoadMarks", kPaint, false, marks);
  add("CitySidewalks", kSidewalk, false, sidewalks);
  add("CityParks", kGrass, false, grass);
  add("CityPaving", kPaving, false, paving);
  add("CityRamps", kRampPaint, false, ramps);
  for (int p = 0; p < kCityPaletteCount; ++p)
    add(std::string("CityBuildings") + kPalettes[p].name, kPalettes[p].wall, true, buildings[p]);
  return parts;
}

}  // namespace mc
