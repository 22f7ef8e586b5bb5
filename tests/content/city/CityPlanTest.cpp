// The city plan: seeded, and its buildings and ramps keep to their blocks and roads for any settings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "content/city/CityPlan.h"

namespace mc {
namespace {

// Slack for edge tests in world units. A negative inset widens a lot, so a building flush with its
// edge still passes after float rounding; a positive one narrows a road, so a ramp corner must lie
// truly inside it.
constexpr float kEps = 1e-3f;

// The sizes are compared first because the loops below index b by a's counts. Floats are compared
// exactly, since one seed has to repeat the same plan bit for bit, not merely a similar one.
bool SamePlan(const CityPlan& a, const CityPlan& b) {
  if (a.buildings.size() != b.buildings.size() || a.ramps.size() != b.ramps.size() || a.squares != b.squares)
    return false;
  for (std::size_t i = 0; i < a.buildings.size(); ++i) {
    const CityBuilding &p = a.buildings[i], &q = b.buildings[i];
    if (p.footprint.x0 != q.footprint.x0 || p.footprint.z0 != q.footprint.z0 || p.footprint.x1 != q.footprint.x1 ||
        p.footprint.z1 != q.footprint.z1 || p.height != q.height || p.crown_height != q.crown_height ||
        p.palette != q.palette)
      return false;
  }
  // A ramp is told apart by its foot and heading alone; its width and length play no part here.
  for (std::size_t i = 0; i < a.ramps.size(); ++i)
    if (a.ramps[i].foot != b.ramps[i].foot || a.ramps[i].yaw_deg != b.ramps[i].yaw_deg) return false;
  return true;
}

// Only the seed changes between the two plans, so any difference found comes from it.
TEST(CityPlanTest, SameSeedSamePlanOtherSeedAnother) {
  CitySettings s;
  s.seed = 7;
  const CityPlan first = PlanCity(s);
  EXPECT_TRUE(SamePlan(first, PlanCity(s)));
  s.seed = 8;
  EXPECT_FALSE(SamePlan(first, PlanCity(s)));
}

// GoogleTest puts the name into the test's own name, so it must be unique in the suite and hold
// only letters, digits and underscores.
struct PlanCase {
  std::string name;
  CitySettings settings;
};

// Values go in unchecked, so a case can pass zero, negative or NaN settings. Fields not listed
// here keep their CitySettings defaults.
CitySettings Make(std::uint32_t seed, int bx, int bz, float block, float road, float sidewalk) {
  CitySettings s;
  s.seed = seed;
  s.blocks_x = bx;
  s.blocks_z = bz;
  s.block_size = block;
  s.road_width = road;
  s.sidewalk_width = sidewalk;
  return s;
}

// GoogleTest finds this through the argument's namespace and shows the name instead of the
// struct's raw bytes.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class CityPlanCases : public ::testing::TestWithParam<PlanCase> {};

// Everything a player should be able to rely on, for any settings the generator accepts.
TEST_P(CityPlanCases, KeepsRoadsClearAndBuildingsInTheirLots) {
  const CityPlan plan = PlanCity(GetParam().settings);
  // The checks read the settings back from the plan, not from the parameter: the OutOfRange case
  // asks for 0 by -3 blocks, which could not give the counts below.
  const CitySettings& s = plan.settings;
  const float h = s.road_width * 0.5f;
  const std::vector<CityRect> roads = plan.RoadStrips();
  // Roads bound the blocks on both sides, so 8 blocks need 9 roads.
  ASSERT_EQ(plan.road_x.size(), static_cast<std::size_t>(s.blocks_x + 1));
  // The grid has one extra block at each end of both axes: 8 by 8 gives 100 entries, and 1 by 1
  // gives 9.
  ASSERT_EQ(plan.blocks.size(), static_cast<std::size_t>((s.blocks_x + 2) * (s.blocks_z + 2)));

  // Squares: at least one, the spawn among them and a paved plaza inside the road grid.
  ASSERT_FALSE(plan.squares.empty());
  // The value is an index into blocks, so it is asserted before it is used as one.
  ASSERT_GE(plan.spawn_square, 0);
  EXPECT_NE(std::find(plan.squares.begin(), plan.squares.end(), plan.spawn_square), plan.squares.end());
  EXPECT_EQ(plan.blocks[plan.spawn_square].kind, CityBlockKind::Plaza);
  EXPECT_FALSE(plan.blocks[plan.spawn_square].outer);
  for (int sq : plan.squares) EXPECT_NE(plan.blocks[sq].kind, CityBlockKind::Buildings);

  ASSERT_FALSE(plan.buildings.empty());
  for (std::size_t i = 0; i < plan.buildings.size(); ++i) {
    const CityBuilding& b = plan.buildings[i];
    const CityBlock& block = plan.blocks[b.block];
    SCOPED_TRACE("building " + std::to_string(i));
    EXPECT_EQ(block.kind, CityBlockKind::Buildings);
    EXPECT_GT(b.footprint.Width(), 1.0f);
    EXPECT_GT(b.footprint.Depth(), 1.0f);
    EXPECT_GT(b.height, 0.0f);
    // Two opposite corners are enough, as both rectangles are aligned to the axes.
    EXPECT_TRUE(block.lot.Inset(-kEps).Contains(b.footprint.x0, b.footprint.z0) &&
                block.lot.Inset(-kEps).Contains(b.footprint.x1, b.footprint.z1));
    for (const CityRect& road : roads) EXPECT_FALSE(road.Overlaps(b.footprint));
    if (b.crown_height > 0.0f) {
      EXPECT_TRUE(b.footprint.Contains(b.crown.x0, b.crown.z0) && b.footprint.Contains(b.crown.x1, b.crown.z1));
    }
    // Starting at i + 1 tests each pair once and never a building against itself.
    for (std::size_t j = i + 1; j < plan.buildings.size(); ++j)
      EXPECT_FALSE(b.footprint.Overlaps(plan.buildings[j].footprint)) << "overlaps building " << j;
  }

  // Ramps: all four corners on one road, clear of the crossings.
  ASSERT_GE(plan.ramps.size(), 2u);
  for (const CityRamp& r : plan.ramps) {
    // The foot is the middle of the ramp's near edge. A ramp 4 wide and 10 long has local corners
    // at x = -2 and 2, z = 0 and 10, which are turned by the yaw and then moved to the foot.
    const Quat q = Euler(0.0f, r.yaw_deg, 0.0f);
    for (float x : {-0.5f * r.width, 0.5f * r.width})
      for (float z : {0.0f, r.length}) {
        const Vec3 p = r.foot + Rotate(q, Vec3(x, 0.0f, z));
        const bool on_road = std::any_of(roads.begin(), roads.end(),
                                         [&](const CityRect& road) { return road.Inset(kEps).Contains(p.x, p.z); });
        EXPECT_TRUE(on_road) << "ramp corner " << p.x << "," << p.z;
        // A corner is in a crossing only when it is within half a road width of both centre lines.
        // Being near just one is normal for a ramp standing on that road.
        for (float cx : plan.road_x)
          for (float cz : plan.road_z) EXPECT_FALSE(std::abs(p.x - cx) < h && std::abs(p.z - cz) < h);
      }
  }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// OneBlock has a single block inside the grid, and the spawn plaza takes it, so its buildings must
// stand in the outer ring.
INSTANTIATE_TEST_SUITE_P(Settings, CityPlanCases,
                         ::testing::Values(PlanCase{"Default", CitySettings{}},
                                           PlanCase{"OtherSeed", Make(1234, 8, 8, 64, 14, 3)},
                                           PlanCase{"OneBlock", Make(3, 1, 1, 64, 14, 3)},
                                           PlanCase{"SmallOblong", Make(5, 3, 5, 40, 8, 2)},
                                           PlanCase{"WideAvenues", Make(9, 4, 4, 100, 20, 5)},
                                           PlanCase{"OutOfRange", Make(11, 0, -3, kNaN, 500, -2)}),
                         [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

TEST(CityPlanTest, SanitiseKeepsRoadsAndSidewalksInsideTheBlock) {
  // Each count goes to its nearer limit, 0 to 1 and 100 to 40, while NaN has no nearest value and
  // falls back to the default block size.
  const CitySettings s = SanitiseCitySettings(Make(1, 0, 100, kNaN, 1000, 1000));
  EXPECT_EQ(s.blocks_x, 1);
  EXPECT_EQ(s.blocks_z, 40);
  EXPECT_EQ(s.block_size, CitySettings{}.block_size);
  // A road and two sidewalks may take at most four fifths of a block, which leaves at least a
  // fifth for the lot.
  EXPECT_LE(s.road_width + 2.0f * s.sidewalk_width, s.block_size * 0.8f);
  EXPECT_GE(s.sidewalk_width, 0.0f);
}

}  // namespace
}  // namespace mc
