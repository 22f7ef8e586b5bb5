// ShowAimTarget: the target registry and the markers.
#include "combat/ShowAimTarget.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Keeps a shared list of lock-on targets and draws a marker with a distance over those ahead of
// the camera. Targets join the list when enabled and leave it when disabled; each GUI pass queries
// it one tag at a time and passes on those close enough to the view direction. The update step
// supplies the camera, and until one is found nothing is drawn.
void AimTarget::OnEnable() { registry_.push_back(Owner().GetRef()); }

// Also sweeps out refs that no longer resolve, so dead entries do not pile up in the shared list.
void AimTarget::OnDisable() {
  GameObject* self = &Owner();
  registry_.erase(std::remove_if(registry_.begin(), registry_.end(),
                                 [self](const Ref<GameObject>& r) { return !r || r.Get() == self; }),
                  registry_.end());
}

std::vector<GameObject*> AimTarget::WithTag(const std::string& tag) {
  std::vector<GameObject*> found;
  for (const Ref<GameObject>& r : registry_)
    if (GameObject* o = r.Get(); o && o->ActiveInHierarchy() && o->Tag() == tag) found.push_back(o);
  return found;
}

void ShowAimTarget::OnUpdate() {
  if (CurrentCamera) return;
  if (Camera* main = Camera::Main(GetEngine())) CurrentCamera = RefOf(*main);
}

void ShowAimTarget::OnGui(Overlay& overlay) {
  // Reset before the early returns, so a pass that draws nothing reports zero instead of the
  // previous count.
  markers_drawn_ = 0;
  Camera* camera = CurrentCamera.Get();
  if (!camera) return;
  // The markers are part of the HUD: none while it is hidden for a call or a cutscene.
  if (GameManager* gm = GameManager::Instance.Get())
    if (GameObject* hud = gm->UserInterface.Get(); hud && !hud->ActiveInHierarchy()) return;
  const Transform& view = camera->GetTransform();
  for (const std::string& tag : targetShowAimTag) {
    for (GameObject* target : FindTargetTag(tag)) {
      const Vec3 to = target->GetTransform().Position() - view.Position();
      // A target exactly at the camera has no direction to normalise.
      if (SqrLength(to) <= 0.0f) continue;
      const float cosine = Dot(view.Forward(), Normalized(to));
      // A larger cosine is nearer the centre of view: the default 0.9 accepts about 26 degrees
      // either side.
      if (cosine >= aimShowDirection) DrawTargetLockon(overlay, *target, cosine);
    }
  }
}

void ShowAimTarget::DrawTargetLockon(Overlay& overlay, GameObject& target, float cosine) {
  if (!(cosine > kLockedCosine)) return;
  TextureId texture = 0;
  if (target.Tag() == "Enemy")
    texture = TargetLockedTexture;
  else if (target.Tag() == "TrafficCar")
    texture = trafficCarTargetLockedTexture;
  else
    return;
  // Needs no null test: OnGui, the caller, has already returned if there is no camera.
  Camera* camera = CurrentCamera.Get();
  const Vec3 screen = camera->WorldToScreenPoint(target.GetTransform().Position());
  const float x = screen.x;
  const float y = camera->PixelHeight() - screen.y;  // GUI rows count from the top
  const Vec2 size = kMarkerSize;
  // Centred on the target's point: a 48-pixel marker at x 400 spans 376 to 424.
  const Rect box{x - size.x * 0.5f, y - size.y * 0.5f, size.x, size.y};
  if (texture) {
    overlay.DrawTexture(box, texture);
  } else {
    constexpr float kLine = 3.0f;
    overlay.DrawRect({box.x, box.y, box.width, kLine}, markerColour);
    overlay.DrawRect({box.x, box.y + box.height - kLine, box.width, kLine}, markerColour);
    overlay.DrawRect({box.x, box.y, kLine, box.height}, markerColour);
    overlay.DrawRect({box.x + box.width - kLine, box.y, kLine, box.height}, markerColour);
  }
  // Measured from this component's own object, not the camera, and floored: 37.9 metres reads
  // "37m."
  const float metres = Length(target.GetTransform().Position() - GetTransform().Position());
  LabelStyle style;
  style.color = markerColour;
  style.font_size = 18.0f;
  overlay.DrawLabel({x + 40.0f, y, 200.0f, 30.0f}, std::to_string(static_cast<int>(std::floor(metres))) + "m.", style);
  ++markers_drawn_;
}

}  // namespace mc
