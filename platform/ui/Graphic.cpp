// Graphic colour handling.
#include "platform/ui/Graphic.h"

namespace mc {

Vec4 Graphic::DrawColor(float group_alpha) const {
  Vec4 c = color_ * tint_;
  c.a *= group_alpha;
  return glm::clamp(c, Vec4(0.0f), Vec4(1.0f));
}

}  // namespace mc
