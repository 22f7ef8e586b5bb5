// Building blocks of the content's HUD screens: placed boxes, layers, flat panels and text.
#pragma once

#include <string>

#include "platform/math/Math.h"
#include "platform/ui/Text.h"

namespace mc {

class GameObject;
class Image;
class Scene;

// A UI object at `anchor` of its parent (the anchor is also its pivot), moved by `position`, `size` big.
GameObject& HudBox(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size);

// A UI object that fills its parent.
GameObject& HudFill(Scene& scene, GameObject& parent, const char* name);

// A flat colour over `o`; one that does not take touches lets them through to what is under it.
Image& HudPaint(GameObject& o, Vec4 colour, bool takes_touches = true);

struct HudTextLook {
  Vec4 colour{1.0f};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;  // long lines break at the box edge
  bool takes_touches = false;
};

// Bold text over `o`.
Text& HudText(GameObject& o, const std::string& text, float size, const HudTextLook& look = {});

}  // namespace mc
