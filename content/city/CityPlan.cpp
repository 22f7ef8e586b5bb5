// CityPlan: the seeded street grid, its squares, buildings and ramps.
#include "content/city/CityPlan.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityRandom.h"

namespace mc {

namespace {

// Lays out the city from its settings as plain numbers. PlanCity clamps the settings, sets the
// road lines and cuts the space between them into blocks, then runs PlanSquares, PlanBuildings and
// PlanRamps in that order; PlanBuildings depends on the block kinds that PlanSquares writes. The
// three share one CityRandom, so adding, dropping or reordering a single draw changes what is
// drawn after it, and with it the city that a given seed produces.
constexpr float kFloorHeight = 3.5f;
constexpr float kMinParcel = 9.0f;   // narrowest side a building plot is split down to
constexpr float kAlley = 2.0f;       // gap between neighbouring buildings in a block
constexpr float kMaxSetback = 1.2f;  // how far a building may stand back from its sidewalk
constexpr float kLandmarkHeight = 72.0f;

// std::clamp lets NaN through, since its comparisons come out false, so values that aren't finite
// are replaced before clamping. Infinity also gives the fallback, not the limit.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Rounds to whole storeys, at least two: 16 m is 4.57 storeys and becomes 5, or 17.5 m; 3 m
// becomes 7 m.
float SnapToFloors(float h) { return std::max(2.0f, std::round(h / kFloorHeight)) * kFloorHeight; }

// Splits a lot into plots along its longer side; deeper splits get likelier to stop.
void SplitLot(const CityRect& r, int depth, CityRandom& rng, std::vector<CityRect>& out) {
  const float w = r.Width(), d = r.Depth();
  const bool along_x = w >= d;
  const float side = along_x ? w : d;
  // Chance to stop at depths 0 to 3. The last is certain, so a lot ends up as eight plots or
  // fewer.
  static constexpr float kStop[] = {0.06f, 0.3f, 0.6f, 1.0f};
  if (side < 2.0f * kMinParcel || rng.Chance(kStop[std::min(depth, 3)])) {
    out.push_back(r);
    return;
  }
  // Keeps both halves at least kMinParcel wide: a 20 m side gives 0.45 to 0.55, so 9 to 11 m. At
  // 18 m the limits meet at 0.5, and the max below covers rounding that puts hi under lo.
  const float lo = std::max(0.35f, kMinParcel / side), hi = std::min(0.65f, 1.0f - kMinParcel / side);
  const float t = rng.Range(lo, std::max(lo, hi));
  CityRect a = r, b = r;
  if (along_x) {
    a.x1 = b.x0 = r.x0 + w * t;
  } else {
    a.z1 = b.z0 = r.z0 + d * t;
  }
  SplitLot(a, depth + 1, rng, out);
  SplitLot(b, depth + 1, rng, out);
}

// A plot's building footprint: alleys on the sides shared with other plots, a small setback from the
// sidewalk on the others.
CityRect Footprint(const CityRect& plot, const CityRect& lot, CityRandom& rng) {
  // An edge on the lot's border draws a random setback; an inner edge gives up half the alley and
  // the neighbour the other half. A 9 m plot between two neighbours is left with 7 m.
  auto inset = [&](float plot_edge, float lot_edge) {
    return std::abs(plot_edge - lot_edge) < 1e-3f ? rng.Range(0.0f, kMaxSetback) : kAlley * 0.5f;
  };
  CityRect f = plot;
  f.x0 += inset(plot.x0, lot.x0);
  f.x1 -= inset(plot.x1, lot.x1);
  f.z0 += inset(plot.z0, lot.z0);
  f.z1 -= inset(plot.z1, lot.z1);
  return f;
}

void AddCrown(CityBuilding& b, CityRandom& rng) {
  const float inset = rng.Range(0.15f, 0.3f) * std::min(b.footprint.Width(), b.footprint.Depth());
  b.crown = b.footprint.Inset(inset);
  b.crown_height = SnapToFloors(rng.Range(0.08f, 0.2f) * b.height);
}

void PlanBuildings(CityPlan& plan, CityRandom& rng) {
  const float half = 0.5f * std::min(plan.extent.Width(), plan.extent.Depth());
  // The building block nearest the centre carries the landmark tower.
  int landmark_block = -1;
  float best = INFINITY;
  for (int i = 0; i < static_cast<int>(plan.blocks.size()); ++i) {
    const CityBlock& b = plan.blocks[i];
    // A city with a single inner block, which PlanSquares makes a plaza, has no candidate: the
    // index stays -1 and there is no landmark.
    if (b.kind != CityBlockKind::Buildings || b.outer) continue;
    const float dist = glm::length(b.lot.Centre());
    if (dist < best - 1e-3f) {
      best = dist;
      landmark_block = i;
    }
  }
  // Indices into kPalettes in CityMeshes.cpp; repeating a number raises its odds. The Range calls
  // that pick from these tables use their lengths, 5 and 7, as literals.
  static constexpr int kTowerPalettes[] = {3, 3, 4, 0, 5};
  static constexpr int kLowPalettes[] = {0, 1, 1, 2, 2, 4, 5};

  std::vector<CityRect> plots;
  for (int bi = 0; bi < static_cast<int>(plan.blocks.size()); ++bi) {
    const CityBlock& block = plan.blocks[bi];
    if (block.kind != CityBlockKind::Buildings) continue;
    plots.clear();
    SplitLot(block.lot, 0, rng, plots);
    // 1 at the centre, falling to 0 at half the city's shorter side. Halfway out it is 0.5, giving
    // a tower chance of 0.04 + 0.5 * 0.25 = 0.165 and tower heights from 40 to 80 m.
    const float downtown = Clamp01(1.0f - glm::length(block.lot.Centre()) / half);
    std::size_t largest = 0;
    for (std::size_t p = 1; p < plots.size(); ++p)
      if (plots[p].Width() * plots[p].Depth() > plots[largest].Width() * plots[largest].Depth()) largest = p;

    for (std::size_t p = 0; p < plots.size(); ++p) {
      // Now and then a plot stays open (a yard, a car park) so blocks are not solid walls.
      if (plots.size() > 1 && p != largest && rng.Chance(0.06f)) continue;
      CityBuilding b;
      b.block = bi;
      b.footprint = Footprint(plots[p], block.lot, rng);
      const float narrow = std::min(b.footprint.Width(), b.footprint.Depth());
      const bool tower = !block.outer && rng.Chance(0.04f + 0.5f * downtown * downtown);
      float h;
      if (block.outer)
        h = rng.Range(6.0f, 16.0f);
      else if (tower)
        h = rng.Range(40.0f, 60.0f + 40.0f * downtown);
      else
        h = rng.Range(8.0f, 14.0f + 26.0f * downtown);
      h = std::min(h, 7.0f * narrow);  // no needles on narrow plots
      // Comes after the cap for narrow plots, so the cap can't shrink the landmark. The largest
      // plot is also exempt from staying open, so the tower is sure to be built. 72 m rounds to 21
      // storeys, 73.5 m.
      if (bi == landmark_block && p == largest) h = std::max(h, kLandmarkHeight + rng.Range(0.0f, 20.0f));
      b.height = SnapToFloors(h);
      if (b.height > 35.0f && (bi == landmark_block || rng.Chance(0.55f))) AddCrown(b, rng);
      b.palette = b.height > 35.0f ? kTowerPalettes[rng.Range(0, 5)] : kLowPalettes[rng.Range(0, 7)];
      b.shade = rng.Range(0.88f, 1.08f);
      plan.buildings.push_back(b);
    }
  }
}

// Squares: the block nearest the centre (the spawn plaza) and others spread so that no two touch.
void PlanSquares(CityPlan& plan, CityRandom& rng) {
  std::vector<int> inner;
  for (int i = 0; i < static_cast<int>(plan.blocks.size()); ++i)
    if (!plan.blocks[i].outer) inner.push_back(i);
  const int n = static_cast<int>(inner.size());
  // One inner block in eight, but at least two where there are that many: 36 blocks give 4.5,
  // rounded to 5; 10 give 1, raised to 2.
  const int wanted = std::clamp(static_cast<int>(std::lround(n / 8.0)), std::min(2, n), n);

  int centre = inner.front();
  for (int i : inner)
    if (glm::length(plan.blocks[i].lot.Centre()) < glm::length(plan.blocks[centre].lot.Centre()) - 1e-3f) centre = i;
  for (int i = n - 1; i > 0; --i) std::swap(inner[i], inner[rng.Range(0, i + 1)]);

  std::vector<int>& chosen = plan.squares;
  chosen.push_back(centre);
  auto apart = [&](int candidate) {
    for (int c : chosen)
      if (std::max(std::abs(plan.blocks[c].ix - plan.blocks[candidate].ix),
                   std::abs(plan.blocks[c].iz - plan.blocks[candidate].iz)) < 2)
        return false;
    return true;
  };
  // The first pass takes blocks that don't touch a chosen one, even at a corner. The second fills
  // up with the rest: on a 2 by 2 grid all blocks touch, yet two squares are wanted.
  for (int pass = 0; pass < 2; ++pass)
    for (int i : inner) {
      if (static_cast<int>(chosen.size()) >= wanted) break;
      if (std::find(chosen.begin(), chosen.end(), i) != chosen.end()) continue;
      if (pass == 1 || apart(i)) chosen.push_back(i);
    }

  bool park = false;
  for (std::size_t k = 0; k < chosen.size(); ++k) {
    CityBlockKind kind =
        k == 0 ? CityBlockKind::Plaza : (rng.Chance(0.5f) ? CityBlockKind::Park : CityBlockKind::Plaza);
    // If no park has come up by the last square, that one becomes it, so two or more squares
    // include a park.
    if (k + 1 == chosen.size() && k > 0 && !park) kind = CityBlockKind::Park;
    park = park || kind == CityBlockKind::Park;
    plan.blocks[chosen[k]].kind = kind;
  }
  plan.spawn_square = centre;
}

// Ramps stand in the right-hand lane of road stretches between two crossings, one per stretch.
void PlanRamps(CityPlan& plan, CityRandom& rng) {
  const CitySettings& s = plan.settings;
  struct Stretch {
    Vec2 a, b;
  };
  std::vector<Stretch> stretches;
  for (float x : plan.road_x)
    for (std::size_t j = 0; j + 1 < plan.road_z.size(); ++j)
      stretches.push_back({{x, plan.road_z[j]}, {x, plan.road_z[j + 1]}});
  for (float z : plan.road_z)
    for (std::size_t i = 0; i + 1 < plan.road_x.size(); ++i)
      stretches.push_back({{plan.road_x[i], z}, {plan.road_x[i + 1], z}});
  const int wanted = std::clamp(s.blocks_x * s.blocks_z / 10, 2, 12);
  for (int k = 0; k < wanted && k < static_cast<int>(stretches.size()); ++k) {
    // A partial shuffle: it picks from k onward, so no stretch is used twice.
    std::swap(stretches[k], stretches[rng.Range(k, static_cast<int>(stretches.size()))]);
    Stretch st = stretches[k];
    if (rng.Chance(0.5f)) std::swap(st.a, st.b);
    const Vec2 dir = glm::normalize(st.b - st.a);
    // In these vectors y holds Z. Heading toward +Z, dir is (0, 1) and right is (1, 0), which is
    // +X.
    const Vec2 right(dir.y, -dir.x);
    const float open = s.block_size - s.road_width;  // road length between the two crossings
    CityRamp ramp;
    ramp.length = std::min(9.0f, open * 0.4f);
    ramp.width = std::min(4.0f, s.road_width * 0.5f - 1.0f);
    ramp.height = ramp.length * std::tan(rng.Range(8.0f, 12.0f) * kDeg2Rad);
    const Vec2 mid = (st.a + st.b) * 0.5f;
    // Half a length back from the middle centres the ramp on its stretch; a quarter of the road's
    // width is the middle of the lane.
    const Vec2 foot = mid - dir * (ramp.length * 0.5f) + right * (s.road_width * 0.25f);
    ramp.foot = Vec3(foot.x, 0.0f, foot.y);
    ramp.yaw_deg = std::atan2(dir.x, dir.y) * kRad2Deg;
    plan.ramps.push_back(ramp);
  }
}

}  // namespace

CitySettings SanitiseCitySettings(const CitySettings& in) {
  const CitySettings defaults;
  CitySettings s = in;
  s.blocks_x = std::clamp(s.blocks_x, 1, 40);
  s.blocks_z = std::clamp(s.blocks_z, 1, 40);
  // Order matters: the road's limit comes from the clamped block and the sidewalk's from both. A
  // 30 m block allows a 12 m road and then a 3.6 m sidewalk, leaving a lot of 18 - 7.2 = 10.8 m.
  s.block_size = std::clamp(Finite(s.block_size, defaults.block_size), 30.0f, 400.0f);
  s.road_width = std::clamp(Finite(s.road_width, defaults.road_width), 6.0f, s.block_size * 0.4f);
  s.sidewalk_width =
      std::clamp(Finite(s.sidewalk_width, defaults.sidewalk_width), 0.0f, (s.block_size - s.road_width) * 0.2f);
  return s;
}

std::vector<CityRect> CityPlan::RoadStrips() const {
  // These strips overlap at the crossings, unlike the pieces that AddRoads draws.
  const float h = settings.road_width * 0.5f;
  std::vector<CityRect> strips;
  for (float x : road_x) strips.push_back({x - h, extent.z0, x + h, extent.z1});
  for (float z : road_z) strips.push_back({extent.x0, z - h, extent.x1, z + h});
  return strips;
}

CityPlan PlanCity(const CitySettings& settings) {
  CityPlan plan;
  plan.settings = SanitiseCitySettings(settings);
  const CitySettings& s = plan.settings;
  CityRandom rng(s.seed);

  // Road lines every block_size, centred on the origin, with one ring of blocks beyond the last road;
  // the roads run on through that ring to the edge of the city.
  const float B = s.block_size, half_road = s.road_width * 0.5f;
  // Six blocks of 120 m put the first road at -360, the seventh at 360 and the extent at -480 to
  // 480.
  const float x0 = -0.5f * B * static_cast<float>(s.blocks_x), z0 = -0.5f * B * static_cast<float>(s.blocks_z);
  for (int i = 0; i <= s.blocks_x; ++i) plan.road_x.push_back(x0 + B * static_cast<float>(i));
  for (int j = 0; j <= s.blocks_z; ++j) plan.road_z.push_back(z0 + B * static_cast<float>(j));
  plan.extent = {x0 - B, z0 - B, plan.road_x.back() + B, plan.road_z.back() + B};

  auto span = [&](const std::vector<float>& roads, int i, float lo_edge, float hi_edge) {
    const int n = static_cast<int>(roads.size()) - 1;
    // Block -1 has no road before it and block n none after it, so the city's edge stands in and
    // the array isn't read out of bounds.
    return Vec2(i < 0 ? lo_edge : roads[i] + half_road, i >= n ? hi_edge : roads[i + 1] - half_road);
  };
  for (int iz = -1; iz <= s.blocks_z; ++iz)
    for (int ix = -1; ix <= s.blocks_x; ++ix) {
      CityBlock b;
      b.ix = ix;
      b.iz = iz;
      b.outer = ix < 0 || iz < 0 || ix >= s.blocks_x || iz >= s.blocks_z;
      const Vec2 sx = span(plan.road_x, ix, plan.extent.x0, plan.extent.x1);
      const Vec2 sz = span(plan.road_z, iz, plan.extent.z0, plan.extent.z1);
      b.pad = {sx.x, sz.x, sx.y, sz.y};
      b.lot = b.pad.Inset(s.sidewalk_width);
      // Squares and buildings refer to blocks by their index here, so the vector mustn't be
      // reordered afterwards.
      plan.blocks.push_back(b);
    }

  PlanSquares(plan, rng);
  PlanBuildings(plan, rng);
  PlanRamps(plan, rng);
  return plan;
}

}  // namespace mc
