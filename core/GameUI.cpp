// GameUI: minimap placement every frame, the big map's opening and closing, its zoom clamp.
#include "core/GameUI.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/GameManagerHelpers.h"
#include "platform/packages/MapDrag.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/CanvasGroup.h"

namespace mc {

using game_manager_detail::Show;

// Keeps a minimap over the player and swaps it for a full-screen map on request. On each update
// OnUpdate either moves the marker and the minimap camera or, while the big map is shown, holds
// its zoom within limits. ShowBigMap switches HUD, dragging, panels and time together, and
// BigMapShown reads the panel itself, so there is no separate open flag to keep in step.
void GameUI::OnCreate() {
  if (Instance) {
    GetEngine().Destroy(Owner());
    return;
  }
  Instance = RefTo(this);
}

// A duplicate removed in OnCreate must not clear the reference to the surviving map.
void GameUI::OnDestroy() {
  if (Instance.Get() == this) Instance = {};
}

void GameUI::OnStart() {
  if (useDummyPlayerAndCamera) {
    player = dummyPlayer;
    camera = dummyCamera;
  }
  if (mapUI.playerIcon) {
    GameObject& icon = GetEngine().Instantiate(*mapUI.playerIcon);
    icon.GetTransform().SetPositionAndRotation(Vec3(0.0f), kIdentity);
    instPlayerIcon = icon.GetRef();
    Transform& t = icon.GetTransform();
    // The outline is the first child of the icon template; it stays hidden until ShowBigMap turns
    // it on.
    if (Transform* outline = t.GetChild(0)) playerOutline = outline->Owner().GetRef();
  }
  Show(playerOutline, false);
  GetEngine().State().Register(
      "map", [this] { return StateValue(std::string(BigMapShown() ? "big" : "mini")); }, Life());
}

bool GameUI::BigMapShown() const {
  const GameObject* big = panels.bigMap.Get();
  return big && big->ActiveSelf();
}

void GameUI::OnUpdate() {
  if (!BigMapShown()) {
    ShowMiniMapUI();
    return;
  }
  // MapSize adds its step unchecked and this clamp corrects it: a step of +50 from -220 gives
  // -170, which goes back to -200.
  if (Camera* view = mapUI.bigMapView.Get())
    view->SetOrthographicSize(std::clamp(view->OrthographicSize(), kBigMapSizeMin, kBigMapSizeMax));
}

// Heights are measured from the map plane, or from 0 without one: a plane at y 10 puts the marker
// at 15 and, with the default height of 120, the camera at 130. Without a camera reference the map
// turns with the player instead.
void GameUI::ShowMiniMapUI() {
  Transform* p = player.Get();
  if (!p) return;
  const Transform* plane = mapUI.mapPlane.Get();
  const float base = plane ? plane->Position().y : 0.0f;
  const Vec3 at = p->Position();
  if (GameObject* icon = instPlayerIcon.Get())
    icon->GetTransform().SetPositionAndRotation({at.x, base + kMarkerHeight, at.z},
                                                Euler(90.0f, p->EulerAngles().y, 0.0f));
  if (Camera* view = mapUI.miniMapView.Get()) {
    const Transform* cam = camera.Get();
    const float heading = cam ? cam->EulerAngles().y : p->EulerAngles().y;
    view->GetTransform().SetPositionAndRotation({at.x, base + miniMapCamHeight, at.z},
                                                Euler(90.0f, heading + 180.0f, 0.0f));
  }
}

// Each reference carries its owner's Life, so a destroyed form reads as none and ShowMiniMapUI
// returns early.
void GameUI::UpdateCameraAndPlayer(Transform& newCam, Transform& newPlayerTransform) {
  player = Ref<Transform>(&newPlayerTransform, newPlayerTransform.Owner().Life());
  camera = Ref<Transform>(&newCam, newCam.Owner().Life());
}

void GameUI::ShowBigMap(bool active) {
  GameManager* gm = GameManager::Instance.Get();
  if (gm) {
    // Closing lets go of held sticks and buttons; re-aiming the camera at the quest target comes with the
    // quests.
    if (!active) gm->DisconnectStickyInput();
    Show(gm->IndicatorCanvas, !active);
    Show(gm->PlayerInterface, !active);
    Show(gm->AllControls, !active);
  }
  // Only the alpha changes; these canvases stay active.
  for (const Ref<CanvasGroup>& group : canvasesToDisable)
    if (CanvasGroup* g = group.Get()) g->SetAlpha(active ? 0.0f : 1.0f);
  if (Transform* plane = mapUI.mapPlane.Get())
    if (MapDrag* drag = plane->Owner().GetComponent<MapDrag>()) drag->SetEnabled(active);
  Show(panels.bigMap, active);
  Show(panels.miniMap, !active);
  // With the flag set, neither opening nor closing touches the time scale.
  if (!dontSetTimeScaleToZero) GetEngine().SetTimeScale(active ? 0.0f : 1.0f);
  Show(playerOutline, active);
}

void GameUI::MapSize(float value) {
  if (Camera* view = mapUI.bigMapView.Get()) view->SetOrthographicSize(view->OrthographicSize() + value);
}

void GameUI::ToggleBigMap() { ShowBigMap(!BigMapShown()); }

}  // namespace mc
