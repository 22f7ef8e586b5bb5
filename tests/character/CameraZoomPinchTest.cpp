// CameraZoomPinch: a two-finger spread or pinch changes the map camera's size; other touch counts do not.
#include "character/CameraZoomPinch.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

class CameraZoomPinchTest : public ::testing::Test {
 protected:
  CameraZoomPinchTest() {
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(50.0f);
    world.Create("Map").AddComponent<CameraZoomPinch>().mapCamera = RefOf(camera);
  }

  InputRegistry& Input() { return world.engine.Input(); }
  // Puts the fingers down at x = 100, 200, 300 ... (y = 300) and lets one frame see them.
  void Down(int fingers) {
    for (int i = 0; i < fingers; ++i) Input().SetTouch(i, Vec2(100.0f * (i + 1), 300.0f));
    world.Step();
  }

  test::HeadlessWorld world;
  Camera& camera = world.Create("MapCamera").AddComponent<Camera>();
};

TEST_F(CameraZoomPinchTest, SpreadingTwoFingersEnlargesTheSizeAndPinchingShrinksIt) {
  Down(2);
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 50.0f);  // no movement yet

  Input().SetTouch(1, Vec2(300.0f, 300.0f));  // 100 px apart -> 200 px
  world.Step();
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 60.0f);  // 50 + 100 px x 0.1

  Input().SetTouch(0, Vec2(250.0f, 300.0f));  // 200 px -> 50 px
  world.Step();
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 45.0f);

  world.Step();  // fingers resting
  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 45.0f);
}

TEST_F(CameraZoomPinchTest, TheZoomIsNotClampedToItsBounds) {
  Down(2);
  Input().SetTouch(1, Vec2(5000.0f, 300.0f));
  world.Step();
  EXPECT_GT(camera.OrthographicSize(), 179.9f);
}

TEST_F(CameraZoomPinchTest, OneOrThreeFingersDoNotZoom) {
  for (int fingers : {1, 3}) {
    SCOPED_TRACE(fingers);
    Down(fingers);
    for (int i = 0; i < fingers; ++i) Input().SetTouch(i, Vec2(100.0f * (i + 1) * 3.0f, 300.0f));
    world.Step();
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 50.0f);
    for (int i = 0; i < fingers; ++i) Input().EndTouch(i);
    world.Step(2);
  }
}

}  // namespace
}  // namespace mc
