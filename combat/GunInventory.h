// The gun-selection screen: GunStats holds one gun's name and bars, GunInventory steps through the guns
// (no wrap) and hands the choice to GameManager, RotateAroundGun spins the preview.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class Image;
class Text;

class GunStats : public Component {
 public:
  std::string Name;
  float Power = 0.0f, Damage = 0.0f, Range = 0.0f, Reload = 0.0f;  // bar fills 0..1
};

class GunInventory : public Component {
 public:
  std::vector<Ref<GameObject>> Guns;
  std::vector<Ref<GunStats>> GunsData;  // parallel to Guns
  Ref<Text> GunNameText;
  Ref<Image> PowerFiller, DamageFiller, RangeFiller, ReloadFiller;

  void OnCreate() override;
  void UpdateGun();
  void NextItem();
  void PreviousItem();
  void ResetList();
  void SelectGun();
  void Back();
  int Index() const { return CurrentIndex; }

 private:
  void ShowPreview(int index, bool on);
  int Count() const;
  int CurrentIndex = 0;
  bool reported_ = false;
};

class RotateAroundGun : public Component {
 public:
  static constexpr float kIdleSpeed = 20.0f;  // degrees per second without a swipe
  static constexpr float kSwipeDeadZone = 0.3f;

  bool canRotate = true;
  float speed = 50.0f;

  void OnStart() override;
  void OnEnable() override;
  void OnUpdate() override;
  void RotateSetting(bool vsl) { canRotate = vsl; }

 private:
  bool rotationInitilized = false;
  Quat rotaion = kIdentity;
};

}  // namespace mc
