// Builds the save-problem notice.
#include "content/SaveNoticeUi.h"

#include "content/FrontScenes.h"
#include "frontend/SaveProblemNotice.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

void BuildSaveProblemNotice(Scene& scene) {
  GameObject& canvas = BuildCanvas(scene, "SaveNoticeCanvas");
  canvas.GetComponent<Canvas>()->SetSortOrder(150);

  GameObject& banner = scene.CreateObject("SaveNoticeBanner", &canvas.GetTransform());
  RectTransform& rect = banner.AddComponent<RectTransform>();
  rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect.SetPivot({0.5f, 1.0f});
  // Below the HUD's top rows (bars, coins, pause), so nothing the player reads is covered.
  rect.SetAnchoredPosition({0.0f, -165.0f});
  rect.SetSizeDelta({760.0f, 52.0f});
  // It only informs: clicks and touches go through to the controls below.
  Image& panel = banner.AddComponent<Image>();
  panel.SetColor({0.55f, 0.08f, 0.06f, 0.92f});
  panel.SetRaycastTarget(false);

  GameObject& text_object = scene.CreateObject("SaveNoticeText", &banner.GetTransform());
  text_object.AddComponent<RectTransform>().Stretch();
  Text& text = text_object.AddComponent<Text>();
  text.SetFontSize(22.0f);
  text.SetAlignment(TextAnchor::MiddleCenter);
  text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  text.SetRaycastTarget(false);
  banner.SetActive(false);

  SaveProblemNotice& notice = canvas.AddComponent<SaveProblemNotice>();
  notice.banner = banner.GetRef();
  notice.label = text.RefTo(&text);
}

}  // namespace mc
