// Building blocks of the content's HUD screens: placed boxes, layers, flat panels and text.
#include "content/common/HudKit.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace mc {

// Makes UI objects under a parent and gives them something to draw. HudBox or HudFill creates the
// object with its RectTransform, then HudPaint or HudText adds an Image or a Text to it. Every
// function returns what it made by reference, so the caller can go on adjusting it or hang more
// under it.
GameObject& HudBox(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  RectTransform& rect = o.AddComponent<RectTransform>();
  // Both anchors are the same point, so the size delta is the full size of the box, whatever the
  // parent's size.
  rect.SetAnchors(anchor, anchor);
  // With the pivot on the anchor, anchor {1, 1} and position {-10, -10} leave the box's top right
  // corner 10 units inside the parent's.
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return o;
}

GameObject& HudFill(Scene& scene, GameObject& parent, const char* name) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.AddComponent<RectTransform>().Stretch();
  return o;
}

Image& HudPaint(GameObject& o, Vec4 colour, bool takes_touches) {
  Image& image = o.AddComponent<Image>();
  image.SetColor(colour);
  image.SetRaycastTarget(takes_touches);
  return image;
}

Text& HudText(GameObject& o, const std::string& text, float size, const HudTextLook& look) {
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetAlignment(look.alignment);
  t.SetBold(true);
  t.SetColor(look.colour);
  t.SetWrap(look.wrap);
  t.SetRaycastTarget(look.takes_touches);
  return t;
}

}  // namespace mc
