// MapDrag: the movement axes slide a top-down camera in real time, a drag pulls the map along with the
// pointer, and a flipped camera has its screen axes reversed.
#include "platform/packages/MapDrag.h"

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

struct MapDragCase {
  float direction;
  float sign;  // of the camera's world X move for a rightward input
};

TEST(MapDragTest, AxesAndDragsMoveTheCameraOnTheGroundEvenWithTimeStopped) {
  for (const MapDragCase& c : {MapDragCase{1.0f, 1.0f}, MapDragCase{-1.0f, -1.0f}}) {
    test::HeadlessWorld world(0.1f);
    GameObject& camera = world.Create("MapCamera");
    camera.GetTransform().SetPositionAndRotation({0.0f, 100.0f, 0.0f}, Euler(90.0f, 0.0f, 0.0f));
    MapDrag& drag = world.Create("MapPlane").AddComponent<MapDrag>();
    drag.target = Ref<Transform>(&camera.GetTransform(), camera.Life());
    drag.direction = c.direction;
    drag.speed = 10.0f;
    world.engine.SetTimeScale(0.0f);
    world.engine.Input().SetAxis("Horizontal", 1.0f);
    world.Step(10);
    const Vec3 after_keys = camera.GetTransform().Position();
    EXPECT_NEAR(after_keys.x, c.sign * 10.0f, 1.5f) << c.direction;
    EXPECT_NEAR(after_keys.y, 100.0f, 1e-4f);
    world.engine.Input().SetAxis("Horizontal", 0.0f);

    // Pulling the map right moves the camera the other way.
    world.engine.Input().SetButton("Fire1", true);
    world.engine.Input().SetAxis("Mouse X", 1.0f);
    world.Step();
    EXPECT_NEAR(camera.GetTransform().Position().x - after_keys.x, -c.sign * drag.dragMetres, 1e-3f) << c.direction;
  }
}

}  // namespace
}  // namespace mc
