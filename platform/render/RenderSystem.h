// RenderSystem: draws the frame. Every enabled camera in depth order draws its visible mesh renderers,
// particles, lines and trails; then the overlay and the UI go on top and the frame is shown. With the null
// device nothing is drawn, but cameras, culling and statistics work the same.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Frustum.h"
#include "platform/render/Overlay.h"
#include "platform/render/OverlayFont.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderView.h"
#include "platform/runtime/Engine.h"

namespace mc {

class Camera;
class CullGroup;
class GuiComponent;
class Light;
class LineRenderer;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class RenderComponent;
class TrailRenderer;
class Transform;

struct CameraStats {
  std::string camera;  // the camera's object name
  int renderers_drawn = 0;
  int renderers_culled = 0;  // outside the view or on a layer the camera does not see
  int particle_systems_drawn = 0;
  int particles_drawn = 0;
  int lines_drawn = 0;
  int trails_drawn = 0;
};

struct FrameStats {
  std::vector<CameraStats> cameras;  // in drawing order
  int overlay_quads = 0;
};

class RenderSystem : public EngineSystem {
 public:
  // "render.scale" in the settings: the screen cameras draw at this fraction of the window's size, the UI
  // at full size. Below 1 it trades sharpness of the 3D view for fill on weak GPUs.
  static constexpr const char* kRenderScaleSetting = "render.scale";
  static constexpr float kDefaultRenderScale = 1.0f;
  static constexpr float kMinRenderScale = 0.25f;

  RenderSystem(Engine& engine, std::shared_ptr<RenderDevice> device);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  RenderDevice& Device() const { return *device_; }
  const std::shared_ptr<RenderDevice>& SharedDevice() const { return device_; }
  RenderSettings& Settings() { return settings_; }
  Overlay& GetOverlay() { return overlay_; }
  Vec2 ScreenSize() const { return device_->FramebufferSize(); }

  std::shared_ptr<RenderTexture> CreateRenderTexture(int width, int height);
  // One shared mesh per primitive, so many shapes need one upload.
  const std::shared_ptr<Mesh>& SharedMesh(PrimitiveType type);
  // The engine's shared mesh for a primitive, or a mesh of its own in an engine without a render system.
  static std::shared_ptr<Mesh> PrimitiveMesh(Engine& engine, PrimitiveType type);
  const std::shared_ptr<Material>& DefaultMaterial() const { return default_material_; }
  const std::shared_ptr<Material>& DefaultParticleMaterial() const { return particle_material_; }
  const std::shared_ptr<Material>& DefaultLineMaterial() const { return line_material_; }

  // Enabled cameras on active objects, in the order they were enabled.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  // Cameras that draw into render textures first, then the rest; each group by depth, ties by age.
  std::vector<Camera*> DrawOrder() const;
  const FrameStats& LastFrame() const { return last_frame_; }
  // Whether this frame's drawing has begun (from the render pass to the end of the frame).
  bool FrameOpen() const { return frame_open_; }
  // The box the cameras test for the figure under the CullGroup on this object (its parts' reach about the
  // object, now): false when the object has no enabled CullGroup with parts.
  bool CullGroupBox(const GameObject& owner, Bounds& box);
  // The layers of that figure's parts (a mask; 0 without a group).
  std::uint32_t CullGroupLayers(const GameObject& owner);
  std::int64_t FramesPresented() const { return frames_presented_; }

  void RenderPass() override;
  void EndOfFrame() override;
  void ObjectLayerChanged(GameObject& object) override;
  void ObjectParentChanged(GameObject& object) override;
  bool Screenshot(const std::string& png_path) override;

 private:
  friend class RenderComponent;
  friend class MeshRenderer;
  // A figure under a CullGroup: its renderers (slots in renderers_) and how far its parts can reach from
  // its object, in that object's own units.
  struct CullGroupState {
    const GameObject* owner = nullptr;  // null while the entry is free
    std::vector<int> members;
    float reach = 0.0f;
    std::uint64_t shape_seen = 0;
    std::uint32_t layers = 0;  // a bit for each layer a member is on, so a camera that sees none skips the box
    bool stale = true;
    bool layers_stale = true;
    bool seen = false;  // by the camera being drawn
  };
  // What culling and drawing read of a renderer, beside the lists, so the renderer itself is not read: its
  // transform, mesh and material, and its world box as last worked out with the versions of the world
  // matrix and the mesh it came from. A renderer that did not move keeps its box from frame to frame and
  // from camera to camera.
  struct alignas(64) RendererCull {  // one cache line each
    Bounds world;
    const Transform* transform = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // null: the default material
    std::uint64_t mesh_version = 0;      // 0 (no mesh has it): the box is to be worked out
    std::uint32_t world_version = 0;
  };
  struct OpaqueDraw {
    float depth;
    int slot;
  };
  void Attach(RenderComponent& component);
  void Detach(RenderComponent& component);
  void MeshChanged(MeshRenderer& renderer);
  bool OwnSlot(const MeshRenderer& renderer) const;
  void AttachCullGroup(CullGroup& group);
  void DetachCullGroup(CullGroup& group);
  int CullGroupOf(const MeshRenderer& renderer) const;
  void JoinCullGroup(int slot, int group);
  void LeaveCullGroup(int slot);
  void RegroupSubtree(GameObject& object);
  void MarkCullGroupsSeen(const Frustum& frustum, std::uint32_t culling_mask);
  std::uint32_t GroupLayers(CullGroupState& g);
  int GroupOfObject(const GameObject& owner);
  Bounds CullGroupBounds(CullGroupState& g);
  void DrawCamera(Camera& camera, CameraStats& stats);
  void ApplyRenderScaleSetting();
  Lighting GatherLighting(const Vec3& eye, bool fog) const;

  Engine& engine_;
  std::shared_ptr<RenderDevice> device_;
  RenderSettings settings_;
  Overlay overlay_;
  StrokeFont stroke_font_;
  ImGuiOverlayFont imgui_font_;
  std::array<std::shared_ptr<Mesh>, 6> primitives_{};
  // Drawn for the shared sphere where it covers only a few pixels (heads, joints, hair far off): a fifth of
  // the triangles, and the same picture at that size.
  std::shared_ptr<Mesh> coarse_sphere_;
  std::shared_ptr<Material> default_material_;
  std::shared_ptr<Material> particle_material_;
  std::shared_ptr<Material> line_material_;
  TextureId particle_texture_ = 0;

  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<int> renderer_layers_;  // each renderer's object layer, beside it, for culling by layer
  std::vector<int> renderer_groups_;  // each renderer's cull group (-1: none), beside it
  std::vector<char> renderer_meshes_;  // whether each renderer has a mesh, beside it
  std::vector<RendererCull> renderer_cull_;  // beside it too
  std::vector<CullGroupState> groups_;
  std::vector<int> free_groups_;
  std::unordered_map<const GameObject*, int> group_by_object_;
  // The last object looked up there and its group (-1: none): an animator asks for its figure's box and then
  // its layers, and each look-up reads a bucket and a node of the map.
  const GameObject* looked_up_object_ = nullptr;
  int looked_up_group_ = -1;
  std::vector<CullGroup*> cull_groups_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<LineRenderer*> lines_;
  std::vector<TrailRenderer*> trails_;
  std::vector<GuiComponent*> guis_;

  DynamicMesh scratch_;
  std::vector<OpaqueDraw> opaque_;  // the camera being drawn's, kept for its room
  FrameStats frame_;
  FrameStats last_frame_;
  bool frame_open_ = false;
  std::int64_t frames_presented_ = 0;
};

}  // namespace mc
