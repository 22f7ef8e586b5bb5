// A robot camera rig for tests: a physics world, a robot (controller flags only, no abilities) whose
// camera target is a child at its feet, the gameplay camera, and the robot's input driving it.
#pragma once

#include <memory>
#include <string>

#include "character/CameraValues.h"
#include "character/CharacterInput.h"
#include "character/RobotCameraController.h"
#include "character/RobotController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {

// Distinct values per framing so a test can tell which one was picked.
inline CameraValues DistinctFramings() {
  CameraValues v;
  v.normalZ = 6.0f, v.normalX = 0.0f, v.normalY = 1.4f;
  v.aimZ = 3.0f, v.aimX = 0.5f, v.aimY = 1.2f;
  v.tornadoZ = 10.0f, v.tornadoX = 0.1f, v.tornadoY = 2.0f;
  v.flyingIdleZ = 8.0f, v.flyingIdleX = 0.05f, v.flyingIdleY = 1.0f;
  v.flyingMoveZ = 9.0f, v.flyingMoveX = 0.2f, v.flyingMoveY = 1.5f;
  v.aimIdleZ = 4.0f, v.aimIdleX = 0.3f, v.aimIdleY = 1.1f;
  v.aimMoveZ = 5.0f, v.aimMoveX = 0.35f, v.aimMoveY = 1.3f;
  return v;
}

struct RobotCameraRig {
  // One frame is one physics step, so "per frame" and "per step" agree.
  explicit RobotCameraRig(CameraValues values = DistinctFramings(), float pivot_offset = 1.0f) {
    world.engine.AddSystem<PhysicsWorld>(world.engine);
    GameObject& robot_object = world.Create("Robot");
    robot_object.SetLayer(8);  // not in the camera's culling mask
    robot = &robot_object.AddComponent<RobotController>();
    robot->isGrounded = true;
    GameObject& target_object = world.engine.CreateObject("CameraTarget", &robot_object.GetTransform());
    target = &target_object.GetTransform();

    GameObject& cam_object = world.Create("Main Camera");
    camera = &cam_object.AddComponent<Camera>();
    cam = &cam_object.AddComponent<RobotCameraController>();
    cam->target = Ref<Transform>(target, target_object.Life());
    cam->ropeHero = RefOf(*robot);
    cam->cameraValues = std::make_shared<CameraValues>(values);
    cam->offSetPlayerPivot = pivot_offset;

    input = &robot_object.AddComponent<CharacterInput>();
    input->playerController = RefOf(*robot);
    input->camTrans = Ref<Transform>(&cam_object.GetTransform(), cam_object.Life());
    input->ropeHeroCamera = RefOf(*cam);
  }

  void Step(int frames = 1) { world.Step(frames); }
  void Axis(const std::string& name, float value) { world.engine.Input().SetAxis(name, value); }
  Transform& Body() { return robot->GetTransform(); }
  Transform& Pivot() { return *cam->targetLookAt.Get(); }
  Vec3 CameraPosition() { return cam->GetTransform().Position(); }
  // Where the pivot sits: the target plus offSetPlayerPivot.
  Vec3 PivotBase() { return target->Position() + Vec3(0.0f, cam->offSetPlayerPivot, 0.0f); }

  GameObject& Box(const std::string& name, const Vec3& centre, const Vec3& size) {
    GameObject& o = world.Create(name);
    o.GetTransform().SetPosition(centre);
    o.AddComponent<BoxCollider>(size);
    return o;
  }

  HeadlessWorld world{Time::kFixedStep};
  RobotController* robot = nullptr;
  Transform* target = nullptr;
  Camera* camera = nullptr;
  RobotCameraController* cam = nullptr;
  CharacterInput* input = nullptr;
};

}  // namespace mc::test
