// Ribbon strip geometry.
#include "platform/render/Ribbon.h"

namespace mc {

// Widens a run of points into a strip: each point gets two vertices, half its width to either
// side, across both the path and the direction to the viewer, and two triangles join neighbouring
// pairs. List sizes that don't match leave the mesh untouched.
void AppendRibbon(DynamicMesh& out, const std::vector<Vec3>& input, const std::vector<float>& input_widths,
                  const std::vector<Vec4>& input_colours, const RibbonView& view, bool loop) {
  if (input.size() < 2 || input_widths.size() != input.size() || input_colours.size() != input.size()) return;
  std::vector<Vec3> points = input;
  std::vector<float> widths = input_widths;
  std::vector<Vec4> colours = input_colours;
  if (loop) {
    points.push_back(points.front());
    widths.push_back(widths.front());
    colours.push_back(colours.front());
  }
  const std::size_t n = points.size();
  float total = 0.0f;
  std::vector<float> along(n, 0.0f);
  for (std::size_t i = 1; i < n; ++i) along[i] = total += Distance(points[i - 1], points[i]);

  // Taken before any vertex is added, so the indices stay right in a mesh that already holds other
  // strips.
  const auto base = static_cast<std::uint32_t>(out.vertices.size());
  Vec3 last_side{0.0f, 1.0f, 0.0f};
  for (std::size_t i = 0; i < n; ++i) {
    // A loop's closing point repeats the first, so both ends look past the copy for their
    // neighbours. Three input points make n 4: points 0 and 3 both use 2 and 1, giving the seam
    // one tangent.
    std::size_t prev = i == 0 ? (loop ? n - 2 : 0) : i - 1;
    std::size_t next = i + 1 == n ? (loop ? 1 : n - 1) : i + 1;
    Vec3 tangent = Normalized(points[next] - points[prev]);
    Vec3 to_view = view.orthographic ? -view.forward : Normalized(view.eye - points[i]);
    Vec3 side = glm::cross(tangent, to_view);
    float len = glm::length(side);
    // Seen end-on the strip has no width to give; keep the previous direction.
    side = len > 1e-5f ? side / len : last_side;
    last_side = side;
    Vec3 half = side * (widths[i] * 0.5f);
    float u = total > 0.0f ? along[i] / total : 0.0f;
    out.vertices.push_back({points[i] - half, colours[i], {u, 0.0f}});
    out.vertices.push_back({points[i] + half, colours[i], {u, 1.0f}});
  }
  for (std::uint32_t i = 0; i + 1 < n; ++i) {
    std::uint32_t a = base + 2 * i;
    out.indices.insert(out.indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
  }
}

}  // namespace mc
