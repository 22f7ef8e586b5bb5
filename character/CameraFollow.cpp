// CameraFollow: centre of the players, damping and the horizontal bounds.
#include "character/CameraFollow.h"

#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Follows the players after the frame's updates: it averages their positions, shifts that point by
// the height and distance offsets, limits x, then moves and pitches the camera. With no players it
// returns early and snapped_ stays false, so the jump to the target waits for the first frame that
// has one.
void CameraFollow::OnLateUpdate() {
  const std::vector<GameObject*> players = GetEngine().FindAllWithTag("Player");
  if (players.empty()) return;
  Vec3 centre{0.0f};
  for (GameObject* p : players) centre += p->GetTransform().Position();
  centre /= static_cast<float>(players.size());

  float right = MaxRight;
  if (BoxCollider* area = AreaCollider.Get())
    right = area->GetTransform().TransformPoint(area->Center()).x + AreaColliderViewOffset;
  Vec3 desired{centre.x, centre.y + heightOffset, centre.z - distanceToTarget};
  desired.x = Clamp(desired.x, MinLeft, right);

  Transform& self = GetTransform();
  Vec3 position = desired;
  // The first placement goes straight to the target. Later frames close DampX * dt of the x gap: 3
  // * 0.02 s is 6 percent.
  if (snapped_) {
    const float dt = GetTime().DeltaTime();
    const Vec3 current = self.Position();
    position = {Lerp(current.x, desired.x, DampX * dt), Lerp(current.y, desired.y, DampY * dt),
                Lerp(current.z, desired.z, DampZ * dt)};
  }
  snapped_ = true;
  self.SetPositionAndRotation(position, Euler(viewAngle, 0.0f, 0.0f));
}

}  // namespace mc
