// Mesh renderer materials and bounds.
#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderSystem.h"
#include "platform/runtime/GameObject.h"

namespace mc {

// Swaps the mesh or material and then tells the render system, if there is one. GetMaterial copies
// the shared material once and marks the copy as its own. SetSharedMaterial clears that mark, so
// the next GetMaterial copies again.
void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  if (RenderSystem* system = System()) system->MeshChanged(*this);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  shared_material_ = std::move(material);
  own_material_ = false;
  if (RenderSystem* system = System()) system->MeshChanged(*this);
}

Material& MeshRenderer::GetMaterial() {
  if (!own_material_) {
    // With no shared material a default one is made, so the reference returned below has an object
    // behind it.
    shared_material_ = shared_material_ ? std::make_shared<Material>(*shared_material_) : std::make_shared<Material>();
    own_material_ = true;
    if (RenderSystem* system = System()) system->MeshChanged(*this);
  }
  return *shared_material_;
}

Bounds MeshRenderer::WorldBounds() const {
  const Transform& t = GetTransform();
  if (!mesh_) return {t.Position(), Vec3(0.0f)};
  return mesh_->GetBounds().Transformed(t.LocalToWorld());
}

}  // namespace mc
