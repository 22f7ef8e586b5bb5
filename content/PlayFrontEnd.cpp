/*
 * Adds two things to a scene: a canvas of ad windows driven by an AdManager, and a MaterialSetting
 * loaded with the robot's paintable materials and the look colours. The PlayAd helpers create
 * windows, texts and buttons, and BuildAdScreens calls them and stores references to the results
 * in the manager. The windows start inactive, so they stay out of sight until something activates
 * them. AddSelectedLooks works on its own and finds materials by name, so the robot must already
 * carry its materials when it runs.
 */
#include "content/PlayFrontEnd.h"

#include <memory>
#include <string>

#include "city/MaterialSetting.h"
#include "content/CatalogueLooks.h"
#include "content/FrontScenes.h"
#include "core/GameManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdManager.h"

namespace mc {
namespace {

GameObject& PlayAdWindow(Scene& scene, GameObject& parent, const char* name, const Vec4& colour) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.AddComponent<RectTransform>().Stretch();
  o.AddComponent<Image>().SetColor(colour);  // opaque to touches: nothing below is pressed meanwhile
  // An active window would take the touches meant for the game, so each one starts hidden.
  o.SetActive(false);
  return o;
}

// Both anchors sit at the parent's centre, so y is an offset from that centre and the size delta
// is the full size of the box.
Text& PlayAdText(Scene& scene, GameObject& parent, const char* name, const std::string& text, float y, float size) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetAnchoredPosition({0.0f, y});
  rect.SetSizeDelta({1000.0f, 80.0f});
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetBold(true);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  // A label lying on a button must leave the touch to the button's own image.
  t.SetRaycastTarget(false);
  return t;
}

// The listener is bound to the address of ads, so the manager has to exist before its buttons and
// stay alive as long as they can be pressed.
Button& PlayAdButton(Scene& scene, GameObject& parent, const char* name, const char* label, float y, AdManager& ads,
                     void (AdManager::*method)()) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetAnchoredPosition({0.0f, y});
  rect.SetSizeDelta({320.0f, 80.0f});
  o.AddComponent<Image>().SetColor({0.95f, 0.55f, 0.12f, 1.0f});
  Button& button = o.AddComponent<Button>();
  button.AddListener(&ads, method);
  // PlayAdText makes a box 1000 wide, which would spill far past the button, so it is cut to the
  // button's 320 by 80.
  PlayAdText(scene, o, "Label", label, 0.0f, 32.0f).Owner().GetComponent<RectTransform>()->SetSizeDelta(
      {320.0f, 80.0f});
  return button;
}

}  // namespace

AdManager& BuildAdScreens(Scene& scene, GameManager& gm) {
  GameObject& canvas = BuildCanvas(scene, "AdCanvas");
  canvas.GetComponent<Canvas>()->SetSortOrder(90);  // above play, under the loader
  // The manager sits on the canvas object and not on a window, so hiding a window does not
  // deactivate it as well.
  AdManager& ads = canvas.AddComponent<AdManager>();
  ads.gm = RefOf(gm);

  GameObject& backdrop = PlayAdWindow(scene, canvas, "AdBackdrop", {0.0f, 0.0f, 0.0f, 1.0f});
  GameObject& waiting = PlayAdWindow(scene, canvas, "WaitingForAdWindow", {0.0f, 0.0f, 0.0f, 0.75f});
  Text& time_text = PlayAdText(scene, waiting, "AdTimeText", "", 0.0f, 48.0f);
  GameObject& none = PlayAdWindow(scene, canvas, "NoAdToDisplayWindow", {0.0f, 0.0f, 0.0f, 0.8f});
  // Text at 60 and button at -60, both 80 high, cover 20 to 100 and -100 to -20, which leaves a
  // gap of 40 between them.
  PlayAdText(scene, none, "NoAdText", "NO AD TO SHOW RIGHT NOW", 60.0f, 40.0f);
  PlayAdButton(scene, none, "NoAdBackButton", "CONTINUE", -60.0f, ads, &AdManager::NoAdsToDisplayBack);
  GameObject& tap = PlayAdWindow(scene, canvas, "TapToContinueWindow", {0.0f, 0.0f, 0.0f, 0.6f});
  PlayAdText(scene, tap, "TapText", "THANKS FOR WATCHING", 60.0f, 40.0f);
  PlayAdButton(scene, tap, "TapToContinueButton", "TAP TO CONTINUE", -60.0f, ads, &AdManager::TapToContinue);

  ads.BGB = backdrop.GetRef();
  ads.WaitingForAdWindow = waiting.GetRef();
  ads.WaitingForAdImage = RefOf(*waiting.GetComponent<Image>());
  ads.timeText = RefOf(time_text);
  ads.NoAdToDisplayWindow = none.GetRef();
  ads.TapToContinueWindow = tap.GetRef();
  return ads;
}

void AddSelectedLooks(Scene& scene, GameObject& robot) {
  GameObject& o = scene.CreateObject("MaterialSetting");
  MaterialSetting& looks = o.AddComponent<MaterialSetting>();
  for (MeshRenderer* renderer : robot.GetComponentsInChildren<MeshRenderer>(true)) {
    // The shared material is kept, not a copy, so a colour set on it later shows on each renderer
    // that uses it.
    const std::shared_ptr<Material>& material = renderer->SharedMaterial();
    if (!material) continue;
    // If several different materials carry this name, the last one found wins.
    if (material->Name() == "RobotArmour") looks.RobotMeterialChest = material;
    if (material->Name() == "RobotAccent") looks.RobotMeterialHead = material;
  }
  // Both lists grow in the same pass, so one index picks the armour and the accent of the same
  // look.
  for (const RobotLook& look : kRobotLooks) {
    looks.VeriationRobotChest.push_back(look.armour);
    looks.VeriationRobotHead.push_back(look.accent);
  }
  if (!looks.RobotMeterialChest || !looks.RobotMeterialHead)
    scene.GetEngine().GetLog().Warning("MaterialSetting: the robot has no armour or accent material to paint");
}

}  // namespace mc
