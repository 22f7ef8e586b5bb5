// Triggers placed by hand keep a broadphase box wider than themselves, and pairs clearly apart skip the
// narrow phase: small moves must still meet and leave when the volumes start and stop overlapping, and a
// contact must end as soon as a move takes the two apart, however little.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/physics/PhysicsTestKit.h"

namespace mc::test {
namespace {

enum class PlacedMover { DynamicBody, KinematicBody, BodylessVolume, TriggerOnABody };

struct PlacedBoundsCase {
  const char* name;
  PlacedMover mover;
  float step;         // metres per frame, below the broadphase slack
  bool zone_on_body;  // the zone follows a kinematic body (otherwise it is static level geometry)
};

class PlacedBoundsSmallMoves : public ::testing::TestWithParam<PlacedBoundsCase> {};

// A ball of radius 0.5 walks in small steps along x through a 2 m trigger Zone at the origin and back. Its
// edge crosses the zone's face at |x| = 1.5: every frame it overlaps, the zone hears it; every frame it is
// clearly clear, it does not; and each pass is one enter and one exit.
TEST_P(PlacedBoundsSmallMoves, MeetWhileTheVolumesOverlapAndLeaveOnceApart) {
  const PlacedBoundsCase& c = GetParam();
  Journal journal;
  std::vector<std::string> all_lines;
  PhysicsHarness h;
  Transform* gate = nullptr;
  if (c.zone_on_body) {
    GameObject& body = h.Object("Gate", Vec3(0));
    h.Body(body, 1.0f, false, true);
    gate = &body.GetTransform();
  }
  GameObject& zone = h.Box("Zone", Vec3(0), Vec3(2), 0, true, gate);
  zone.AddComponent<ContactLog>(journal);
  // Neighbours along the path, so the tree holds more than the pair under test.
  for (int i = 0; i < 6; ++i) h.Box("Post" + std::to_string(i), Vec3(-4.0f + 1.6f * i, 0, 1.2f), Vec3(0.5f), 0, true);

  const float start = 3.02f;
  GameObject* mover = nullptr;
  switch (c.mover) {
    case PlacedMover::DynamicBody:
      mover = &h.Sphere("Ball", Vec3(start, 0, 0), 0.5f);
      h.Body(*mover, 1.0f, false);
      break;
    case PlacedMover::KinematicBody:
      mover = &h.Sphere("Ball", Vec3(start, 0, 0), 0.5f);
      h.Body(*mover, 1.0f, false, true);
      break;
    case PlacedMover::BodylessVolume:
      mover = &h.Object("Carrier", Vec3(start, 0, 0));
      h.Sphere("Ball", Vec3(start, 0, 0), 0.5f, 0, false, &mover->GetTransform());
      break;
    case PlacedMover::TriggerOnABody:
      mover = &h.Object("Carrier", Vec3(start, 0, 0));
      h.Body(*mover, 1.0f, false, true);
      h.Sphere("Ball", Vec3(start, 0, 0), 0.5f, 0, true, &mover->GetTransform());
      break;
  }
  h.Step();

  const int frames_one_way = static_cast<int>(6.04f / c.step);
  float x = start;
  int inside_frames = 0;
  for (int frame = 0; frame < 2 * frames_one_way; ++frame) {
    x += frame < frames_one_way ? -c.step : c.step;
    mover->GetTransform().SetPosition(Vec3(x, 0, 0));
    journal.lines.clear();
    h.Step();
    const bool heard = journal.Has("Zone trigger-enter Ball") || journal.Has("Zone trigger-stay Ball");
    if (std::abs(x) < 1.49f) {
      EXPECT_TRUE(heard) << "overlapping at x " << x;
      ++inside_frames;
    } else if (std::abs(x) > 1.6f) {
      EXPECT_FALSE(heard) << "apart at x " << x;
    }
    all_lines.insert(all_lines.end(), journal.lines.begin(), journal.lines.end());
  }
  EXPECT_GT(inside_frames, 10);
  EXPECT_EQ(std::count(all_lines.begin(), all_lines.end(), "Zone trigger-enter Ball"), 2);
  EXPECT_EQ(std::count(all_lines.begin(), all_lines.end(), "Zone trigger-exit Ball"), 2);
}

INSTANTIATE_TEST_SUITE_P(Movers, PlacedBoundsSmallMoves,
                         ::testing::Values(
                             PlacedBoundsCase{"DynamicBodyCreeping", PlacedMover::DynamicBody, 0.02f, false},
                             PlacedBoundsCase{"DynamicBodyWalking", PlacedMover::DynamicBody, 0.07f, false},
                             PlacedBoundsCase{"DynamicBodyPastAMovingZone", PlacedMover::DynamicBody, 0.07f, true},
                             PlacedBoundsCase{"KinematicBody", PlacedMover::KinematicBody, 0.07f, false},
                             PlacedBoundsCase{"TriggerOnABody", PlacedMover::TriggerOnABody, 0.07f, false},
                             PlacedBoundsCase{"BodylessVolumePastAMovingZone", PlacedMover::BodylessVolume, 0.07f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box resting on the ground, lifted a few centimetres and set down again: the lift ends the contact
// although the two stay neighbours in the broadphase, and setting it down starts a new one.
TEST(PlacedBoundsContacts, ALiftOfAFewCentimetresEndsTheContactAndSettingDownStartsIt) {
  Journal journal;
  PhysicsHarness h;
  h.Ground();
  GameObject& box = h.Box("Box", Vec3(0, 0.5f, 0), Vec3(1));
  h.Body(box, 1.0f, false);
  box.AddComponent<ContactLog>(journal);
  h.Step(2);
  ASSERT_TRUE(journal.Has("Box collision-enter Ground"));

  for (float lift : {0.08f, 0.3f}) {
    SCOPED_TRACE(lift);
    box.GetTransform().SetPosition(Vec3(0, 0.5f + lift, 0));
    journal.lines.clear();
    h.Step();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"Box collision-exit Ground"});
    journal.lines.clear();
    h.Step(3);
    EXPECT_EQ(journal.lines, std::vector<std::string>{});

    box.GetTransform().SetPosition(Vec3(0, 0.5f, 0));
    journal.lines.clear();
    h.Step();
    EXPECT_EQ(journal.lines, std::vector<std::string>{"Box collision-enter Ground"});
    h.Step();
  }
}

}  // namespace
}  // namespace mc::test
