// Ribbons: camera-facing strips through a run of points, as lines and trails are drawn.
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/render/RenderView.h"

namespace mc {

// Where the strips must face: the eye for a perspective view, the view direction for an orthographic one.
struct RibbonView {
  Vec3 eye{0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  bool orthographic = false;
};

// One pair of vertices per point, widths and colours per point (sizes must match the points). The U
// coordinate runs 0..1 along the length, V is 0 on one edge and 1 on the other. A loop joins the last
// point back to the first. Fewer than two points give nothing.
void AppendRibbon(DynamicMesh& out, const std::vector<Vec3>& points, const std::vector<float>& widths,
                  const std::vector<Vec4>& colours, const RibbonView& view, bool loop = false);

}  // namespace mc
