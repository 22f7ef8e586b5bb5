// Image meshes: the whole rect, or the part a horizontal, vertical or radial fill covers.
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiPainter.h"

namespace mc {

namespace {

// Where a ray from the centre of the square [-1,1]² at the given angle leaves it.
Vec2 SquareEdge(float degrees) {
  const float r = degrees * kDeg2Rad;
  const Vec2 d(std::cos(r), std::sin(r));
  return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0.0f ? d + 360.0f : d;
}

void BuildRadial(UiMesh& mesh, const UiRect& rect, int origin, float amount, bool clockwise) {
  static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kOriginAngle[std::clamp(origin, 0, 3)];
  const float sweep = amount * 360.0f;
  const float dir = clockwise ? -1.0f : 1.0f;  // clockwise turns towards smaller angles in a y-up space

  // The boundary of the covered wedge: the start edge, the square's corners inside the sweep, the end edge.
  std::vector<std::pair<float, Vec2>> boundary;
  boundary.emplace_back(0.0f, SquareEdge(start));
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
    const float along = Wrap360((corner - start) * dir);
    if (along > 0.0f && along < sweep) boundary.emplace_back(along, SquareEdge(corner));
  }
  boundary.emplace_back(sweep, SquareEdge(start + dir * sweep));
  std::sort(boundary.begin(), boundary.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // A fan from the centre: the wedge is star-shaped around it even when it is not convex.
  const auto centre = static_cast<std::uint32_t>(mesh.positions.size());
  mesh.AddVertex(rect, {0.5f, 0.5f});
  for (const auto& [along, p] : boundary) mesh.AddVertex(rect, (p + Vec2(1.0f)) * 0.5f);
  for (std::uint32_t i = 1; i < boundary.size(); ++i) mesh.AddTriangle(centre, centre + i, centre + i + 1);
}

}  // namespace

UiMesh Image::BuildMesh(const UiRect& rect) const {
  UiMesh mesh;
  if (type_ == Type::Simple || fill_amount_ >= 1.0f) {
    mesh.AddQuad(rect, {0.0f, 0.0f}, {1.0f, 1.0f});
    return mesh;
  }
  if (fill_amount_ <= 0.0f) return mesh;
  const float a = fill_amount_;
  switch (fill_method_) {
    case FillMethod::Horizontal:
      if (fill_origin_ == 1)
        mesh.AddQuad(rect, {1.0f - a, 0.0f}, {1.0f, 1.0f});
      else
        mesh.AddQuad(rect, {0.0f, 0.0f}, {a, 1.0f});
      break;
    case FillMethod::Vertical:
      if (fill_origin_ == 1)
        mesh.AddQuad(rect, {0.0f, 1.0f - a}, {1.0f, 1.0f});
      else
        mesh.AddQuad(rect, {0.0f, 0.0f}, {1.0f, a});
      break;
    case FillMethod::Radial360:
      BuildRadial(mesh, rect, fill_origin_, a, fill_clockwise_);
      break;
  }
  return mesh;
}

void Image::Draw(UiPainter& painter, const UiRect& rect, const Affine2& to_screen, float group_alpha) {
  const Vec4 color = DrawColor(group_alpha);
  if (color.a <= 0.0f) return;
  painter.AddMesh(BuildMesh(rect), to_screen, sprite_.texture, sprite_.uv, color);
}

}  // namespace mc
