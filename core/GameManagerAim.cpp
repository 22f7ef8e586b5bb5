// GameManager's aiming command for scripts: turns the robot and its camera onto the nearest target, the
// way a player lines up the crosshair with the mouse.
#include "core/GameManager.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "character/RobotCameraController.h"
#include "character/RobotController.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// Soldiers stand on their feet: the chest is this far above their position.
constexpr float kAimChestHeight = 1.1f;
constexpr int kAimSettleFrames = 12;
constexpr float kAimSettleStep = 0.03f;  // real seconds between corrections

GameObject* AimNearestTagged(const Engine& engine, const std::string& tag, const GameObject& player) {
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  const Vec3 from = player.GetTransform().Position();
  for (GameObject* o : engine.FindAllWithTag(tag)) {
    if (o->GetTransform().IsChildOf(player.GetTransform())) continue;
    const float d = SqrLength(o->GetTransform().Position() - from);
    if (d < best) {
      best = d;
      nearest = o;
    }
  }
  return nearest;
}

}  // namespace

void GameManager::RegisterAimCommand() {
  // "aim-nearest TAG": the robot faces the nearest object with the tag and the camera looks at its chest.
  // The camera orbits, so a second call a moment later settles the aim.
  GetEngine().Commands().Register(
      "aim-nearest",
      [this](const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1) {
          error = "needs a tag";
          return false;
        }
        GameObject* player = ActivePlayer.Get();
        if (!player) {
          error = "no active player";
          return false;
        }
        GameObject* target = AimNearestTagged(GetEngine(), args[0], *player);
        if (!target) {
          error = "no active object tagged '" + args[0] + "'";
          return false;
        }
        const Vec3 point = target->GetTransform().Position() + Vec3(0.0f, kAimChestHeight, 0.0f);
        if (RobotController* robot = player->GetComponent<RobotController>()) robot->SetBodyTarget(point);
        // The orbit moves the camera as it turns, so the aim is corrected over a few frames from where the
        // camera really is and where it really looks.
        Ref<GameObject> camera_ref = RobotCamera;
        auto correct = [camera_ref, point] {
          GameObject* camera_object = camera_ref.Get();
          RobotCameraController* camera =
              camera_object ? camera_object->GetComponent<RobotCameraController>() : nullptr;
          if (!camera) return;
          const Transform& t = camera_object->GetTransform();
          const Vec3 want = point - t.Position();
          const Vec3 have = t.Forward();
          if (SqrLength(want) <= 0.0f) return;
          const Vec3 w = Normalized(want);
          constexpr float kDeg = 57.29578f;
          camera->mouseX += (std::atan2(w.x, w.z) - std::atan2(have.x, have.z)) * kDeg;
          camera->mouseY += (std::asin(have.y) - std::asin(w.y)) * kDeg;
          camera->smoothX = camera->smoothY = camera->smoothXVelocity = camera->smoothYVelocity = 0.0f;
          camera->resetter = 0.0f;
          camera->lockCamera = false;
        };
        correct();
        for (int i = 1; i <= kAimSettleFrames; ++i)
          GetEngine().GetScheduler().InvokeRealtime(correct, i * kAimSettleStep, Life());
        return true;
      },
      Life());
}

}  // namespace mc
