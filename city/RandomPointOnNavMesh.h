// RandomPointOnNavMesh: rides along with the player's ground body and finds random walkable points near it
// for the enemy spawner.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;

class RandomPointOnNavMesh : public Component {
 public:
  static constexpr float kAttachDelay = 2.0f;  // seconds from enable to SetActivePlayer
  static constexpr const char* kArea = "Walkable";

  inline static Ref<RandomPointOnNavMesh> Instance;  // set when enabled

  Vec3 robotSpawningOffset{0.0f};  // local position on an on-foot body
  Vec3 carSpawningOffset{0.0f};    // local position on any other body
  float range = 30.0f;             // metres: radius of the random search and of the snap to the mesh
  float maximumTriesToFindPoint = 5.0f;
  Ref<GameObject> playerTransform;

  void OnEnable() override;

  // Hangs the sampler on GameManager's active player body.
  void SetActivePlayer();
  // True with a point on the walkable mesh; false with the zero vector.
  bool RandomPoint(Vec3& result);

 private:
  bool missing_mesh_logged_ = false;
};

}  // namespace mc
