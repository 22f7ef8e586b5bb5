// MeshRenderer: draws a mesh with a material at its object's transform, on its object's layer.
#pragma once

#include <memory>

#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponent.h"

namespace mc {

class MeshRenderer : public RenderComponent {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : mesh_(std::move(mesh)), shared_material_(std::move(material)) {}

  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh);

  // The material as given, possibly shared with other renderers: a change shows on all of them.
  const std::shared_ptr<Material>& SharedMaterial() const { return shared_material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: on first use a copy of the shared one replaces it here, so changes
  // touch no other renderer.
  Material& GetMaterial();
  bool HasOwnMaterial() const { return own_material_; }

  // The mesh's bounds around the object's world pose; empty at the object's position without a mesh.
  Bounds WorldBounds() const;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> shared_material_;
  bool own_material_ = false;
};

}  // namespace mc
