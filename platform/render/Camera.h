// Camera: a perspective or orthographic view with a viewport rectangle, a layer mask, a draw order, a
// clear colour or sky, and an optional render texture; turns screen points into rays and back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Frustum.h"
#include "platform/render/Ray.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Registries.h"

namespace mc {

class Engine;

enum class CameraClear {
  Skybox,      // the render settings' sky, or the background colour without one
  SolidColor,  // the background colour
  DepthOnly,   // keeps what earlier cameras drew, draws on top
  Nothing,
};

// Screen points are pixels from the bottom left of the screen (or of the camera's render texture); z is
// the distance in front of the camera. Viewport points run 0..1 over the camera's own rectangle.
class Camera : public RenderComponent {
 public:
  // The screen size used when the engine has no render system.
  static constexpr Vec2 kDefaultScreenSize{1280.0f, 720.0f};

  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  float FieldOfView() const { return field_of_view_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { field_of_view_ = degrees; }
  // Half the view's height in world units. Negative sizes are used as given: the picture turns over.
  float OrthographicSize() const { return orthographic_size_; }
  void SetOrthographicSize(float size) { orthographic_size_ = size; }
  float NearClipPlane() const { return near_; }
  void SetNearClipPlane(float near) { near_ = near; }
  float FarClipPlane() const { return far_; }
  void SetFarClipPlane(float far) { far_ = far; }

  // The part of the target this camera draws, 0..1 from the bottom left; clipped to the target.
  const Rect& ViewportRect() const { return rect_; }
  void SetViewportRect(const Rect& rect) { rect_ = rect; }
  // Cameras draw in increasing depth; later ones on top.
  float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  std::uint32_t CullingMask() const { return culling_mask_; }
  void SetCullingMask(std::uint32_t mask) { culling_mask_ = mask; }
  CameraClear ClearFlags() const { return clear_; }
  void SetClearFlags(CameraClear clear) { clear_ = clear; }
  Vec4 BackgroundColor() const { return background_; }
  void SetBackgroundColor(const Vec4& colour) { background_ = colour; }
  // Distance fog of the render settings; a map camera high above the city turns it off.
  bool AllowFog() const { return allow_fog_; }
  void SetAllowFog(bool allow) { allow_fog_ = allow; }
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }

  // Pixel size of what the camera draws into: its render texture, else the screen.
  Vec2 TargetSize() const;
  // The viewport rectangle in pixels of the target.
  Rect PixelRect() const;
  float PixelWidth() const { return PixelRect().width; }
  float PixelHeight() const { return PixelRect().height; }
  float Aspect() const;

  // World to camera, in OpenGL's eye space (looking down -Z); the camera's scale is ignored.
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }
  Frustum GetFrustum() const { return Frustum::FromMatrix(ViewProjectionMatrix()); }
  bool SeesLayer(int layer) const { return LayerInMask(layer, culling_mask_); }

  // Rays start on the near plane.
  Ray ViewportPointToRay(const Vec3& viewport) const;
  Ray ScreenPointToRay(const Vec3& screen) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;

  // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
  static Camera* Main(Engine& engine);

 private:
  bool orthographic_ = false;
  float field_of_view_ = 60.0f;
  float orthographic_size_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  float depth_ = 0.0f;
  std::uint32_t culling_mask_ = kAllLayers;
  CameraClear clear_ = CameraClear::Skybox;
  Vec4 background_{0.19f, 0.30f, 0.47f, 1.0f};
  bool allow_fog_ = true;
  std::shared_ptr<RenderTexture> target_;
};

// Whether triangles wound counter-clockwise (seen from the side their normal points to) still run
// counter-clockwise on screen after this view and projection; mirrored projections turn them round.
bool FrontFaceCounterClockwise(const Mat4& view, const Mat4& projection);

}  // namespace mc
