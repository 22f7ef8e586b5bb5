// Material properties by name.
#include "platform/render/Material.h"

namespace mc {

// Holds named values of three types in one map and derives from them the set that Shading() hands
// out. Setting a name replaces its old value, even one of another type, and marks the derived set
// stale. The next Shading() call rebuilds it once, and later calls return it unchanged until
// another set.
Material::Material(std::string name, const Vec4& colour) : name_(std::move(name)) { SetColor("_Color", colour); }

void Material::SetFloat(std::string_view name, float value) {
  properties_.insert_or_assign(std::string(name), value);
  shading_dirty_ = true;
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) return fallback;
  // get_if gives null when the name holds another type, so a mismatch ends in the fallback instead
  // of an exception.
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

void Material::SetColor(std::string_view name, const Vec4& colour) {
  properties_.insert_or_assign(std::string(name), colour);
  shading_dirty_ = true;
}

Vec4 Material::GetColor(std::string_view name, const Vec4& fallback) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) return fallback;
  const Vec4* v = std::get_if<Vec4>(&it->second);
  return v ? *v : fallback;
}

void Material::SetTexture(std::string_view name, TextureId texture) {
  properties_.insert_or_assign(std::string(name), texture);
  shading_dirty_ = true;
}

TextureId Material::GetTexture(std::string_view name) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) return 0;
  const TextureId* v = std::get_if<TextureId>(&it->second);
  return v ? *v : 0;
}

bool Material::HasProperty(std::string_view name) const { return properties_.find(name) != properties_.end(); }

bool Material::HasFloat(std::string_view name) const {
  auto it = properties_.find(name);
  return it != properties_.end() && std::holds_alternative<float>(it->second);
}

bool Material::HasColor(std::string_view name) const {
  auto it = properties_.find(name);
  return it != properties_.end() && std::holds_alternative<Vec4>(it->second);
}

// The reference is to the cached member, so a caller that keeps it sees the values change at a
// later rebuild.
const MaterialShading& Material::Shading() const {
  if (shading_dirty_) {
    shading_.colour = Color();
    // The check matters because GetColor falls back to opaque black, which would turn an untinted
    // colour black.
    if (HasColor("_TintColor")) shading_.colour *= GetColor("_TintColor");
    shading_.emission = HasColor("_EmissionColor") ? Vec3(GetColor("_EmissionColor")) : Vec3(0.0f);
    shading_.texture = MainTexture();
    // Minus one means not set, since 0 is a real value: it hides the line past its very start.
    shading_.progress = HasFloat("_Progress") ? GetFloat("_Progress") : -1.0f;
    shading_.cutoff = HasFloat("_Cutoff") ? GetFloat("_Cutoff") : -1.0f;
    shading_dirty_ = false;
  }
  return shading_;
}

}  // namespace mc
