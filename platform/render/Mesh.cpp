// Mesh validation, normals and bounds.
#include "platform/render/Mesh.h"

namespace mc {

// Keeps a mesh's normals, bounds and version in step with its arrays. FromArrays hands its arrays
// to Set, which has Validate check them before anything is stored, then fills in missing normals
// and recomputes the bounds. Copying takes the name, geometry and bounds, while the new mesh
// starts with its own version and life token.
Mesh::Mesh(const Mesh& other) : name_(other.name_), data_(other.data_), bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    name_ = other.name_;
    data_ = other.data_;
    bounds_ = other.bounds_;
    // Assignment keeps this mesh's life token, so the raised version is what shows that the
    // geometry was replaced.
    ++version_;
  }
  return *this;
}

bool Mesh::Validate(const MeshData& d, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const std::size_t n = d.positions.size();
  if (!d.normals.empty() && d.normals.size() != n)
    return fail("mesh has " + std::to_string(d.normals.size()) + " normals for " + std::to_string(n) + " positions");
  if (!d.colours.empty() && d.colours.size() != n)
    return fail("mesh has " + std::to_string(d.colours.size()) + " colours for " + std::to_string(n) + " positions");
  if (!d.uvs.empty() && d.uvs.size() != n)
    return fail("mesh has " + std::to_string(d.uvs.size()) + " UVs for " + std::to_string(n) + " positions");
  if (d.indices.size() % 3 != 0)
    return fail("mesh index count " + std::to_string(d.indices.size()) + " is not a multiple of 3");
  // RecalculateNormals indexes positions without a check and relies on this loop. With no
  // positions n is 0, so a single index is enough to fail.
  for (std::uint32_t i : d.indices)
    if (i >= n)
      return fail("mesh index " + std::to_string(i) + " is past the last of " + std::to_string(n) + " vertices");
  return true;
}

std::shared_ptr<Mesh> Mesh::FromArrays(MeshData data, std::string* error, std::string name) {
  auto mesh = std::make_shared<Mesh>(std::move(name));
  if (!mesh->Set(std::move(data), error)) return nullptr;
  return mesh;
}

bool Mesh::Set(MeshData data, std::string* error) {
  if (!Validate(data, error)) return false;
  // Must be read before the move below, which takes the arrays out of data.
  bool compute_normals = data.normals.empty();
  data_ = std::move(data);
  if (compute_normals) RecalculateNormals();
  RecalculateBounds();
  ++version_;
  return true;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> normals(data_.positions.size(), Vec3(0.0f));
  const auto& p = data_.positions;
  for (std::size_t t = 0; t + 2 < data_.indices.size(); t += 3) {
    std::uint32_t a = data_.indices[t], b = data_.indices[t + 1], c = data_.indices[t + 2];
    Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);  // length is twice the area: larger faces weigh more
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vec3& n : normals) {
    float len = glm::length(n);
    // A vertex in no triangle, or one whose faces cancel out, sums to zero; dividing by that
    // length would give NaN, so it points up instead.
    n = len > 0.0f ? n / len : axis::Up;
  }
  data_.normals = std::move(normals);
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (data_.positions.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real position rather than zero keeps the origin out of the box: x values 5 to
  // 7 give 5..7, not 0..7.
  Vec3 lo = data_.positions[0], hi = data_.positions[0];
  for (const Vec3& p : data_.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::SetColour(const Vec4& colour) {
  data_.colours.assign(data_.positions.size(), colour);
  ++version_;
}

}  // namespace mc
