// The frame's drawing: cameras, culling, sorting, lights and fog, overlay, screenshots.
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/CullGroup.h"
#include "platform/render/GuiComponent.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/TrailRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// The coarse sphere, and the size on screen (half the diagonal of its box, in pixels) below which it stands
// in for the shared one: an octagon that far from round is off by under half a pixel there.
constexpr int kCoarseSphereSegments = 8;
constexpr int kCoarseSphereRings = 6;
constexpr float kCoarseSpherePixels = 10.0f;

template <class T>
void AddTo(std::vector<T*>& list, T& item, int& slot) {
  slot = static_cast<int>(list.size());
  list.push_back(&item);
}

// Order is kept: the draw order of cameras breaks depth ties by age.
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item, int& slot) {
  auto it = std::find(list.begin(), list.end(), &item);
  if (it != list.end()) list.erase(it);
  slot = -1;
}

// A soft round spot for the default particle look.
std::vector<std::uint8_t> SoftSpot(int size) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
      float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * size + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(a * a * 255.0f);
    }
  return rgba;
}

// How far a renderer's mesh can reach from the transform `root` above it, in root's own units, whatever
// the rotations between them: each link adds its offset and scales what hangs below it.
float CullGroupMemberReach(const MeshRenderer& r, const Transform* root) {
  const Mesh* mesh = r.GetMesh().get();
  if (!mesh) return 0.0f;
  const Bounds& b = mesh->GetBounds();
  float reach = Length(b.center) + Length(b.extents);
  for (const Transform* t = &r.GetTransform(); t && t != root; t = t->Parent()) {
    const Vec3 s = glm::abs(t->LocalScale());
    reach = Length(t->LocalPosition()) + std::max({s.x, s.y, s.z}) * reach;
  }
  return reach;
}

// An upper bound on how much a matrix's linear part stretches any vector: the largest row sum of the
// columns' dot products (exact for rotations with scales along their axes).
float CullGroupStretch(const Mat4& m) {
  const Vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  const float d00 = Dot(c0, c0), d11 = Dot(c1, c1), d22 = Dot(c2, c2);
  const float d01 = std::fabs(Dot(c0, c1)), d02 = std::fabs(Dot(c0, c2)), d12 = std::fabs(Dot(c1, c2));
  return std::sqrt(std::max({d00 + d01 + d02, d11 + d01 + d12, d22 + d02 + d12}));
}

struct TransparentItem {
  float distance;
  int kind;  // 0 mesh, 1 particles, 2 line, 3 trail
  void* item;
};

}  // namespace

RenderSystem::RenderSystem(Engine& engine, std::shared_ptr<RenderDevice> device)
    : engine_(engine), device_(std::move(device)) {
  default_material_ = std::make_shared<Material>("Default");
  particle_material_ = std::make_shared<Material>("Default-Particle");
  particle_material_->SetBlend(BlendMode::Additive);
  particle_material_->SetLit(false);
  particle_material_->SetFogged(false);
  auto spot = SoftSpot(32);
  particle_texture_ = device_->CreateTexture(32, 32, spot.data());
  particle_material_->SetMainTexture(particle_texture_);
  line_material_ = std::make_shared<Material>("Default-Line");
  line_material_->SetBlend(BlendMode::Transparent);
  line_material_->SetLit(false);
  ApplyRenderScaleSetting();
  // Components enabled before the system existed.
  for (RenderComponent* c : engine_.FindAll<RenderComponent>())
    if (c->Enabled() && !c->system_) Attach(*c);
}

RenderSystem::~RenderSystem() {
  auto release = [](auto& list) {
    for (auto* c : list) {
      c->system_ = nullptr;
      c->slot_ = -1;
    }
    list.clear();
  };
  release(cameras_);
  release(renderers_);
  renderer_layers_.clear();
  renderer_groups_.clear();
  renderer_meshes_.clear();
  renderer_cull_.clear();
  release(cull_groups_);
  groups_.clear();
  group_by_object_.clear();
  looked_up_object_ = nullptr;
  release(lights_);
  release(particles_);
  release(lines_);
  release(trails_);
  release(guis_);
  if (particle_texture_) device_->DestroyTexture(particle_texture_);
}

void RenderSystem::ApplyRenderScaleSetting() {
  float scale = kDefaultRenderScale;
  const auto& settings = engine_.GetSettings();
  if (settings.Has(kRenderScaleSetting)) {
    const std::string text = settings.GetString(kRenderScaleSetting);
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // Room reserved up front: GCC 12 warns falsely about bounds when a short string grows by additions.
    std::string line;
    line.reserve(128);
    line += "Setting ";
    line += kRenderScaleSetting;
    if (end == text.c_str() || *end != '\0' || !(value > 0.0f)) {
      line += " \"" + text + "\" is not a positive number; using ";
      line += std::to_string(kDefaultRenderScale);
      engine_.GetLog().Warning(line);
    } else {
      scale = std::clamp(value, kMinRenderScale, 1.0f);
      if (scale != value) {
        line += " " + text + " is out of range; using ";
        line += std::to_string(scale);
        engine_.GetLog().Warning(line);
      }
    }
  }
  device_->SetRenderScale(scale);
}

void RenderSystem::Attach(RenderComponent& c) {
  if (c.system_) return;
  c.system_ = this;
  if (auto* cam = dynamic_cast<Camera*>(&c))
    AddTo(cameras_, *cam, c.slot_);
  else if (auto* r = dynamic_cast<MeshRenderer*>(&c))
  {
    AddTo(renderers_, *r, c.slot_);
    renderer_layers_.push_back(r->Owner().Layer());
    renderer_meshes_.push_back(r->GetMesh() ? 1 : 0);
    renderer_cull_.push_back({{}, &r->GetTransform(), r->GetMesh().get(), r->SharedMaterial().get(), 0, 0});
    renderer_groups_.push_back(-1);
    JoinCullGroup(c.slot_, CullGroupOf(*r));
  }
  else if (auto* g = dynamic_cast<CullGroup*>(&c))
    AttachCullGroup(*g);
  else if (auto* l = dynamic_cast<Light*>(&c))
    AddTo(lights_, *l, c.slot_);
  else if (auto* p = dynamic_cast<ParticleSystem*>(&c))
    AddTo(particles_, *p, c.slot_);
  else if (auto* line = dynamic_cast<LineRenderer*>(&c))
    AddTo(lines_, *line, c.slot_);
  else if (auto* t = dynamic_cast<TrailRenderer*>(&c))
    AddTo(trails_, *t, c.slot_);
  else if (auto* g = dynamic_cast<GuiComponent*>(&c))
    AddTo(guis_, *g, c.slot_);
  else
    c.system_ = nullptr;
}

void RenderSystem::Detach(RenderComponent& c) {
  if (c.system_ != this) return;
  if (auto* cam = dynamic_cast<Camera*>(&c)) {
    RemoveFrom(cameras_, *cam, c.slot_);
  } else if (auto* g = dynamic_cast<GuiComponent*>(&c)) {
    RemoveFrom(guis_, *g, c.slot_);  // overlays draw over each other in the order they joined
  } else {
    // Swap with the last entry; the moved one takes over the slot.
    auto swap_remove = [&](auto& list, auto* item) {
      int slot = c.slot_;
      if (slot >= 0 && slot < static_cast<int>(list.size()) && list[static_cast<std::size_t>(slot)] == item) {
        list[static_cast<std::size_t>(slot)] = list.back();
        list[static_cast<std::size_t>(slot)]->slot_ = slot;
        list.pop_back();
      }
    };
    if (auto* r = dynamic_cast<MeshRenderer*>(&c)) {
      const int slot = c.slot_;
      if (slot >= 0 && slot < static_cast<int>(renderers_.size()) && renderers_[static_cast<std::size_t>(slot)] == r) {
        LeaveCullGroup(slot);
        const int last = static_cast<int>(renderers_.size()) - 1;
        if (slot != last) {
          // The last renderer moves into the slot; its group keeps track of it by slot.
          const int moved_group = renderer_groups_.back();
          if (moved_group >= 0)
            for (int& member : groups_[static_cast<std::size_t>(moved_group)].members)
              if (member == last) member = slot;
        }
        const auto at = static_cast<std::size_t>(slot);
        renderer_layers_[at] = renderer_layers_.back();
        renderer_layers_.pop_back();
        renderer_groups_[at] = renderer_groups_.back();
        renderer_groups_.pop_back();
        renderer_meshes_[at] = renderer_meshes_.back();
        renderer_meshes_.pop_back();
        renderer_cull_[at] = renderer_cull_.back();
        renderer_cull_.pop_back();
      }
      swap_remove(renderers_, r);
    }
    else if (auto* g = dynamic_cast<CullGroup*>(&c)) {
      DetachCullGroup(*g);
    }
    else if (auto* l = dynamic_cast<Light*>(&c))
      swap_remove(lights_, l);
    else if (auto* p = dynamic_cast<ParticleSystem*>(&c))
      swap_remove(particles_, p);
    else if (auto* line = dynamic_cast<LineRenderer*>(&c))
      swap_remove(lines_, line);
    else if (auto* t = dynamic_cast<TrailRenderer*>(&c))
      swap_remove(trails_, t);
  }
  c.system_ = nullptr;
  c.slot_ = -1;
}

bool RenderSystem::OwnSlot(const MeshRenderer& r) const {
  return r.system_ == this && r.slot_ >= 0 && r.slot_ < static_cast<int>(renderers_.size()) &&
         renderers_[static_cast<std::size_t>(r.slot_)] == &r;
}

// A new mesh or material (the material as drawn: a renderer's own copy replaces the shared one).
void RenderSystem::MeshChanged(MeshRenderer& r) {
  if (!OwnSlot(r)) return;
  const auto at = static_cast<std::size_t>(r.slot_);
  renderer_meshes_[at] = r.GetMesh() ? 1 : 0;
  RendererCull& cull = renderer_cull_[at];
  cull.mesh = r.GetMesh().get();
  cull.material = r.SharedMaterial().get();
  cull.mesh_version = 0;
  if (renderer_groups_[at] >= 0) groups_[static_cast<std::size_t>(renderer_groups_[at])].stale = true;
}

int RenderSystem::CullGroupOf(const MeshRenderer& r) const {
  if (group_by_object_.empty()) return -1;
  for (const Transform* t = &r.GetTransform(); t; t = t->Parent())
    if (auto it = group_by_object_.find(&t->Owner()); it != group_by_object_.end()) return it->second;
  return -1;
}

void RenderSystem::JoinCullGroup(int slot, int group) {
  renderer_groups_[static_cast<std::size_t>(slot)] = group;
  if (group < 0) return;
  CullGroupState& g = groups_[static_cast<std::size_t>(group)];
  g.members.push_back(slot);
  g.stale = true;
  g.layers_stale = true;
}

void RenderSystem::LeaveCullGroup(int slot) {
  const int group = renderer_groups_[static_cast<std::size_t>(slot)];
  renderer_groups_[static_cast<std::size_t>(slot)] = -1;
  if (group < 0) return;
  CullGroupState& g = groups_[static_cast<std::size_t>(group)];
  std::erase(g.members, slot);
  g.stale = true;
  g.layers_stale = true;
}

void RenderSystem::AttachCullGroup(CullGroup& c) {
  c.slot_ = static_cast<int>(cull_groups_.size());
  cull_groups_.push_back(&c);
  if (group_by_object_.count(&c.Owner())) return;  // a second one on the same object adds nothing
  int index;
  if (!free_groups_.empty()) {
    index = free_groups_.back();
    free_groups_.pop_back();
  } else {
    index = static_cast<int>(groups_.size());
    groups_.emplace_back();
  }
  groups_[static_cast<std::size_t>(index)] = CullGroupState{};
  groups_[static_cast<std::size_t>(index)].owner = &c.Owner();
  group_by_object_[&c.Owner()] = index;
  looked_up_object_ = nullptr;
  RegroupSubtree(c.Owner());
}

void RenderSystem::DetachCullGroup(CullGroup& c) {
  std::erase(cull_groups_, &c);
  const auto it = group_by_object_.find(&c.Owner());
  if (it == group_by_object_.end()) return;
  // Another group on the same object keeps it.
  for (const CullGroup* other : cull_groups_)
    if (&other->Owner() == &c.Owner()) return;
  const int index = it->second;
  group_by_object_.erase(it);
  looked_up_object_ = nullptr;
  const std::vector<int> members = groups_[static_cast<std::size_t>(index)].members;
  for (int slot : members) {
    LeaveCullGroup(slot);
    JoinCullGroup(slot, CullGroupOf(*renderers_[static_cast<std::size_t>(slot)]));  // an outer figure's
  }
  groups_[static_cast<std::size_t>(index)] = CullGroupState{};
  free_groups_.push_back(index);
}

// Renderers below an object that was reparented, or that gained or lost a group, find their group again.
void RenderSystem::RegroupSubtree(GameObject& object) {
  if (group_by_object_.empty() && renderers_.empty()) return;
  for (const auto& c : object.Components())
    if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->system_ == this && r->slot_ >= 0 &&
                                                          r->slot_ < static_cast<int>(renderers_.size()) &&
                                                          renderers_[static_cast<std::size_t>(r->slot_)] == r) {
      const int group = CullGroupOf(*r);
      if (group != renderer_groups_[static_cast<std::size_t>(r->slot_)]) {
        LeaveCullGroup(r->slot_);
        JoinCullGroup(r->slot_, group);
      } else if (group >= 0) {
        groups_[static_cast<std::size_t>(group)].stale = true;
      }
    }
  for (Transform* child : object.GetTransform().Children()) RegroupSubtree(child->Owner());
}

void RenderSystem::ObjectParentChanged(GameObject& object) {
  if (!group_by_object_.empty()) RegroupSubtree(object);
}

// Which figures the camera may see: a box around each figure's object as large as its parts' reach. A
// figure with no part on a layer the camera sees is not looked at (its parts are culled by their layers).
void RenderSystem::MarkCullGroupsSeen(const Frustum& frustum, std::uint32_t culling_mask) {
  for (CullGroupState& g : groups_) {
    if (!g.owner || g.members.empty()) continue;
    if ((GroupLayers(g) & culling_mask) == 0) {
      g.seen = false;
      continue;
    }
    g.seen = frustum.Intersects(CullGroupBounds(g));
  }
}

// A bit for each layer a part of the figure is on, worked out again after its parts or their layers changed.
std::uint32_t RenderSystem::GroupLayers(CullGroupState& g) {
  if (g.layers_stale) {
    g.layers = 0;
    for (int slot : g.members)
      if (const int layer = renderer_layers_[static_cast<std::size_t>(slot)]; LayerInMask(layer, ~0u))
        g.layers |= 1u << layer;
    g.layers_stale = false;
  }
  return g.layers;
}

int RenderSystem::GroupOfObject(const GameObject& owner) {
  if (looked_up_object_ != &owner) {
    const auto it = group_by_object_.find(&owner);
    looked_up_object_ = &owner;
    looked_up_group_ = it == group_by_object_.end() ? -1 : it->second;
  }
  return looked_up_group_;
}

// The box around the figure's root that holds every part at any pose, its reach worked out again when the
// figure's shape changed.
Bounds RenderSystem::CullGroupBounds(CullGroupState& g) {
  const Transform& root = g.owner->GetTransform();
  if (g.stale || root.SubtreeShapeStamp() != g.shape_seen) {
    g.reach = 0.0f;
    for (int slot : g.members)
      g.reach = std::max(g.reach, CullGroupMemberReach(*renderers_[static_cast<std::size_t>(slot)], &root));
    g.shape_seen = root.SubtreeShapeStamp();
    g.stale = false;
  }
  const Mat4& world = root.LocalToWorld();
  // A little more than the reach, for the rounding of the parts' own matrices.
  const float radius = g.reach * CullGroupStretch(world) * 1.001f + 1e-3f;
  return Bounds{Vec3(world[3]), Vec3(radius)};
}

// The same box as MarkCullGroupsSeen's, for those that ask before the frame is drawn (the animators of
// figures off screen).
bool RenderSystem::CullGroupBox(const GameObject& owner, Bounds& box) {
  const int group = GroupOfObject(owner);
  if (group < 0) return false;
  CullGroupState& g = groups_[static_cast<std::size_t>(group)];
  if (!g.owner || g.members.empty()) return false;
  box = CullGroupBounds(g);
  return true;
}

std::uint32_t RenderSystem::CullGroupLayers(const GameObject& owner) {
  const int group = GroupOfObject(owner);
  return group < 0 ? 0u : GroupLayers(groups_[static_cast<std::size_t>(group)]);
}

std::shared_ptr<RenderTexture> RenderSystem::CreateRenderTexture(int width, int height) {
  auto texture = std::make_shared<RenderTexture>(width, height);
  if (!texture->Create(device_) && !device_->IsNull())
    engine_.GetLog().Error("Cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                           " render texture");
  return texture;
}

std::shared_ptr<Mesh> RenderSystem::PrimitiveMesh(Engine& engine, PrimitiveType type) {
  if (RenderSystem* system = engine.GetSystem<RenderSystem>()) return system->SharedMesh(type);
  return MakePrimitive(type);
}

const std::shared_ptr<Mesh>& RenderSystem::SharedMesh(PrimitiveType type) {
  auto& slot = primitives_[static_cast<std::size_t>(type)];
  if (!slot) slot = MakePrimitive(type);
  return slot;
}

std::vector<Camera*> RenderSystem::DrawOrder() const {
  std::vector<Camera*> order = cameras_;
  std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
    bool a_texture = a->TargetTexture() != nullptr, b_texture = b->TargetTexture() != nullptr;
    if (a_texture != b_texture) return a_texture;
    return a->Depth() < b->Depth();
  });
  return order;
}

Lighting RenderSystem::GatherLighting(const Vec3& eye, bool fog) const {
  Lighting l;
  l.ambient = settings_.ambient_light;
  const Light* sun = nullptr;
  std::vector<const Light*> points;
  for (const Light* light : lights_) {
    if (light->Type() == LightType::Directional) {
      if (!sun || light->Intensity() > sun->Intensity()) sun = light;
    } else {
      points.push_back(light);
    }
  }
  if (sun) {
    l.light_direction = sun->GetTransform().Forward();
    l.light_colour = sun->Radiance();
  }
  // The nearest point lights to the eye.
  std::sort(points.begin(), points.end(), [&](const Light* a, const Light* b) {
    return SqrLength(a->GetTransform().Position() - eye) < SqrLength(b->GetTransform().Position() - eye);
  });
  for (const Light* p : points) {
    if (l.point_count == Lighting::kMaxPointLights) break;
    l.points[static_cast<std::size_t>(l.point_count++)] = {p->GetTransform().Position(), p->Radiance(), p->Range()};
  }
  if (fog && settings_.fog) {
    l.fog_mode = settings_.fog_mode;
    l.fog_colour = Vec3(settings_.fog_color);
    l.fog_start = settings_.fog_start;
    l.fog_end = settings_.fog_end;
    l.fog_density = settings_.fog_density;
  }
  return l;
}

void RenderSystem::RenderPass() {
  frame_ = {};
  device_->BeginFrame();
  frame_open_ = true;
  for (Camera* camera : DrawOrder()) {
    CameraStats stats;
    stats.camera = camera->Owner().Name();
    DrawCamera(*camera, stats);
    frame_.cameras.push_back(std::move(stats));
  }
  // The overlay pass: components that draw on top of the cameras' pictures.
  // A copy: an overlay may switch another on or off while drawing.
  const std::vector<GuiComponent*> guis = guis_;
  for (GuiComponent* gui : guis)
    if (gui->System() == this && !gui->IsDestroyed())
      engine_.SafeCall(*gui, "OnGui", [&] { gui->OnGui(overlay_); });
}

void RenderSystem::ObjectLayerChanged(GameObject& object) {
  for (const auto& c : object.Components())
    if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && OwnSlot(*r)) {
      const auto at = static_cast<std::size_t>(r->slot_);
      renderer_layers_[at] = object.Layer();
      if (const int group = renderer_groups_[at]; group >= 0)
        groups_[static_cast<std::size_t>(group)].layers_stale = true;
    }
}

void RenderSystem::EndOfFrame() {
  if (!frame_open_) return;
  const OverlayFont* font =
      ImGuiOverlayFont::Available() ? static_cast<const OverlayFont*>(&imgui_font_) : &stroke_font_;
  std::vector<OverlayQuad> quads = overlay_.BuildQuads(font);
  frame_.overlay_quads = static_cast<int>(quads.size());
  device_->Present(quads);
  overlay_.Clear();
  frame_open_ = false;
  ++frames_presented_;
  last_frame_ = std::move(frame_);
}

void RenderSystem::DrawCamera(Camera& camera, CameraStats& stats) {
  ViewSetup view;
  const auto& target = camera.TargetTexture();
  Vec2 target_size = camera.TargetSize();
  Rect pixels = camera.PixelRect();
  if (pixels.width <= 0.0f || pixels.height <= 0.0f) return;
  view.view = camera.ViewMatrix();
  view.projection = camera.ProjectionMatrix();
  const Frustum frustum = Frustum::FromMatrix(view.projection * view.view);
  view.viewport = pixels;
  if (target) {
    if (!target->Create(device_)) return;
    if (!target->DueForRedraw(frames_presented_)) return;
    view.target = target->Texture();
    // Textures are kept top row first, so the picture is drawn upside down into them.
    view.projection = glm::scale(Mat4(1.0f), Vec3(1.0f, -1.0f, 1.0f)) * view.projection;
    view.viewport.y = target_size.y - pixels.y - pixels.height;
  }
  view.eye = camera.GetTransform().Position();
  view.front_face_ccw = FrontFaceCounterClockwise(view.view, view.projection);
  switch (camera.ClearFlags()) {
    case CameraClear::Skybox:
      if (settings_.skybox) {
        view.draw_sky = true;
        view.sky.zenith = Vec3(settings_.skybox->Color());
        view.sky.horizon = Vec3(settings_.skybox->GetColor("_HorizonColor", settings_.skybox->Color()));
        view.sky.ground = Vec3(settings_.skybox->GetColor("_GroundColor", Vec4(view.sky.horizon, 1.0f)));
        view.clear_colour_value = Vec4(view.sky.horizon, 1.0f);
      } else {
        view.clear_colour_value = camera.BackgroundColor();
      }
      break;
    case CameraClear::SolidColor:
      view.clear_colour_value = camera.BackgroundColor();
      break;
    case CameraClear::DepthOnly:
      view.clear_colour = false;
      break;
    case CameraClear::Nothing:
      view.clear_colour = false;
      view.clear_depth = false;
      break;
  }
  view.lighting = GatherLighting(view.eye, camera.AllowFog());
  device_->BeginView(view);

  const Vec3 eye = view.eye;
  const Vec3 forward = camera.GetTransform().Forward();
  // Sorting by depth along the view works for both kinds of projection.
  auto depth_of = [&](const Vec3& p) { return glm::dot(p - eye, forward); };
  auto visible = [&](const RenderComponent& c, const Bounds& b) {
    return camera.SeesLayer(c.Owner().Layer()) && frustum.Intersects(b);
  };

  std::vector<OpaqueDraw>& opaque = opaque_;
  opaque.clear();
  std::vector<TransparentItem> transparent;
  MarkCullGroupsSeen(frustum, camera.CullingMask());
  for (std::size_t i = 0; i < renderers_.size(); ++i) {
    // The layer first, from the system's own copy: a map camera sees few layers, and reading a renderer
    // and its object costs a cache miss each in a crowded city.
    if (!camera.SeesLayer(renderer_layers_[i])) {
      ++stats.renderers_culled;
      continue;
    }
    // Then the figure it belongs to: the parts of one off screen are not read at all.
    if (const int group = renderer_groups_[i]; group >= 0 && !groups_[static_cast<std::size_t>(group)].seen) {
      if (renderer_meshes_[i]) ++stats.renderers_culled;
      continue;
    }
    if (!renderer_meshes_[i]) continue;
    // The box the renderer's WorldBounds gives, kept while neither its world matrix nor its mesh changes.
    RendererCull& cull = renderer_cull_[i];
    const std::uint32_t world_version = cull.transform->WorldVersion();
    const std::uint64_t mesh_version = cull.mesh->Version();
    if (world_version != cull.world_version || mesh_version != cull.mesh_version) {
      cull.world = cull.mesh->GetBounds().Transformed(cull.transform->LocalToWorld());
      cull.world_version = world_version;
      cull.mesh_version = mesh_version;
    }
    const Bounds& b = cull.world;
    if (!frustum.Intersects(b)) {
      ++stats.renderers_culled;
      continue;
    }
    const Material* m = cull.material ? cull.material : default_material_.get();
    if (m->IsTransparent())
      transparent.push_back({depth_of(b.center), 0, renderers_[i]});
    else
      opaque.push_back({depth_of(b.center), static_cast<int>(i)});
  }
  for (ParticleSystem* p : particles_)
    if (p->ParticleCount() > 0) {
      Bounds b = p->WorldBounds();
      if (visible(*p, b)) transparent.push_back({depth_of(b.center), 1, p});
    }
  for (LineRenderer* l : lines_)
    if (l->PositionCount() >= 2) {
      Bounds b = l->WorldBounds();
      if (visible(*l, b)) transparent.push_back({depth_of(b.center), 2, l});
    }
  for (TrailRenderer* t : trails_) {
    Bounds b = t->WorldBounds();
    if (t->DrawnPoints().size() >= 2 && visible(*t, b)) transparent.push_back({depth_of(b.center), 3, t});
  }

  // Opaque front to back (hidden pixels are rejected early), the rest back to front.
  std::sort(opaque.begin(), opaque.end(), [](const OpaqueDraw& a, const OpaqueDraw& b) { return a.depth < b.depth; });
  const Mesh* sphere = primitives_[static_cast<std::size_t>(PrimitiveType::Sphere)].get();
  if (sphere && !coarse_sphere_) coarse_sphere_ = MakeSphere(0.5f, kCoarseSphereSegments, kCoarseSphereRings);
  // Pixels per metre at unit depth (perspective) or at any depth (orthographic), up the viewport.
  const float pixels_per_metre = view.projection[1][1] * 0.5f * view.viewport.height;
  for (const auto& [d, slot] : opaque) {
    const RendererCull& cull = renderer_cull_[static_cast<std::size_t>(slot)];
    const Material& m = cull.material ? *cull.material : *default_material_;
    const Mesh* mesh = cull.mesh;
    if (mesh == sphere) {
      const float radius = Length(cull.world.extents);  // half the diagonal of the world box
      const float pixels = camera.Orthographic() ? radius * pixels_per_metre
                                                 : radius * pixels_per_metre / std::max(d, 1e-3f);
      if (std::abs(pixels) < kCoarseSpherePixels) mesh = coarse_sphere_.get();
    }
    device_->DrawMesh(*mesh, cull.transform->LocalToWorld(), m);
    ++stats.renderers_drawn;
  }
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const TransparentItem& a, const TransparentItem& b) { return a.distance > b.distance; });
  RibbonView ribbon{eye, forward, camera.Orthographic()};
  const Vec3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
  double now = engine_.GetTime().GameTime();
  for (const TransparentItem& item : transparent) {
    scratch_.Clear();
    switch (item.kind) {
      case 0: {
        auto* r = static_cast<MeshRenderer*>(item.item);
        device_->DrawMesh(*r->GetMesh(), r->GetTransform().LocalToWorld(), *r->SharedMaterial());
        ++stats.renderers_drawn;
        break;
      }
      case 1: {
        auto* p = static_cast<ParticleSystem*>(item.item);
        const ParticleSettings& s = p->Settings();
        for (const Particle& particle : p->Particles()) {
          float t = Clamp01(particle.age / particle.lifetime);
          float size = particle.size * (1.0f + (s.end_size - 1.0f) * t) * 0.5f;
          Vec4 colour = particle.color * glm::mix(Vec4(1.0f), s.end_color, t);
          Vec3 c = p->WorldPosition(particle);
          auto base = static_cast<std::uint32_t>(scratch_.vertices.size());
          scratch_.vertices.push_back({c - right * size - up * size, colour, {0.0f, 1.0f}});
          scratch_.vertices.push_back({c + right * size - up * size, colour, {1.0f, 1.0f}});
          scratch_.vertices.push_back({c + right * size + up * size, colour, {1.0f, 0.0f}});
          scratch_.vertices.push_back({c - right * size + up * size, colour, {0.0f, 0.0f}});
          scratch_.indices.insert(scratch_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        const Material& m = p->GetMaterial() ? *p->GetMaterial() : *particle_material_;
        device_->DrawDynamic(scratch_, m);
        ++stats.particle_systems_drawn;
        stats.particles_drawn += p->ParticleCount();
        break;
      }
      case 2: {
        auto* l = static_cast<LineRenderer*>(item.item);
        l->AppendGeometry(scratch_, ribbon);
        device_->DrawDynamic(scratch_, l->GetMaterial() ? *l->GetMaterial() : *line_material_);
        ++stats.lines_drawn;
        break;
      }
      case 3: {
        auto* t = static_cast<TrailRenderer*>(item.item);
        t->AppendGeometry(scratch_, ribbon, now);
        device_->DrawDynamic(scratch_, t->GetMaterial() ? *t->GetMaterial() : *line_material_);
        ++stats.trails_drawn;
        break;
      }
    }
  }
  device_->EndView();
}

bool RenderSystem::Screenshot(const std::string& png_path) {
  PixelImage image;
  if (!device_->ReadPixels(image)) return false;
  std::string error;
  if (!WritePng(png_path, image, error)) {
    engine_.GetLog().Error("Screenshot failed: " + error);
    return false;
  }
  engine_.GetLog().Info("Screenshot written to " + png_path);
  return true;
}

}  // namespace mc
