// ShowAimTarget: lock-on markers over the targets in front of the camera, each with its distance. Targets
// join a registry while their AimTarget component is enabled, so a GUI pass never searches the scene.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/GuiComponent.h"
#include "platform/render/RenderView.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Camera;
class GameObject;

// Marks its object as a possible lock-on target while enabled.
class AimTarget : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // The enabled targets with that tag, destroyed ones left out.
  static std::vector<GameObject*> WithTag(const std::string& tag);

 private:
  inline static std::vector<Ref<GameObject>> registry_;
};

class ShowAimTarget : public GuiComponent {
 public:
  static constexpr float kLockedCosine = 0.5f;
  static constexpr Vec2 kMarkerSize{48.0f, 48.0f};  // drawn as a frame when there is no texture

  std::vector<std::string> targetShowAimTag{"EnemyTarget", "TrafficCarTarget"};
  float aimShowDirection = 0.9f;
  TextureId TargetLockOnTexture = 0, TargetLockedTexture = 0;
  TextureId trafficCarTargetLockOnTexture = 0, trafficCarTargetLockedTexture = 0;
  Vec4 markerColour{1.0f, 0.85f, 0.1f, 1.0f};  // the "yellow" style

  void OnUpdate() override;
  void OnGui(Overlay& overlay) override;
  std::vector<GameObject*> FindTargetTag(const std::string& tag) const { return AimTarget::WithTag(tag); }
  int markersDrawn() const { return markers_drawn_; }

 private:
  void DrawTargetLockon(Overlay& overlay, GameObject& target, float cosine);
  Ref<Camera> CurrentCamera;
  int markers_drawn_ = 0;
};

}  // namespace mc
