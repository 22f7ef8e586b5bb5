// GameUI: the minimap that follows the active player form, and the full-screen big map with its zoom, its
// drag-to-move and the time stop while it is open.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"

namespace mc {

class Camera;
class CanvasGroup;
class GameObject;
class Transform;

class GameUI : public Component {
 public:
  // The big-map camera works with negative sizes: these are its zoom limits (farthest, nearest).
  static constexpr float kBigMapSizeMin = -800.0f;
  static constexpr float kBigMapSizeMax = -200.0f;
  static constexpr float kMarkerHeight = 5.0f;  // the marker floats this far over the map plane

  struct Panels {
    Ref<GameObject> miniMap;
    Ref<GameObject> bigMap;
  };
  struct MapUI {
    std::shared_ptr<Template> playerIcon;
    Ref<Camera> miniMapView;
    Ref<Camera> bigMapView;
    Ref<Transform> mapPlane;
  };

  // Reads as none once destroyed, so a restarted scene's map takes over.
  inline static Ref<GameUI> Instance;
  inline static Ref<GameObject> instPlayerIcon;

  bool dontSetTimeScaleToZero = false;
  bool useDummyPlayerAndCamera = false;
  Ref<Transform> dummyPlayer, dummyCamera;
  Ref<GameObject> playerOutline;
  Panels panels;
  MapUI mapUI;
  std::vector<Ref<CanvasGroup>> canvasesToDisable;
  Ref<Transform> player, camera;
  float miniMapCamHeight = 120.0f;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void UpdateCameraAndPlayer(Transform& newCam, Transform& newPlayerTransform);
  void ShowMiniMapUI();
  void ShowBigMap(bool active);
  void MapSize(float value);
  // The map button and its keyboard twin: open when closed, close when open.
  void ToggleBigMap();
  bool BigMapShown() const;
};

}  // namespace mc
