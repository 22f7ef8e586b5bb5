// Mesh: triangle geometry held on the CPU (positions, normals, colours, UVs, indices) with its bounds.
// Devices upload it on first draw and again whenever its version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Bounds.h"

namespace mc {

// The arrays of a mesh. Normals, colours and UVs are either empty or one per position; every three
// indices make a triangle whose corners run counter-clockwise seen from the side its normal points to
// (cross(b - a, c - a) points out of the surface).
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec4> colours;
  std::vector<Vec2> uvs;
  std::vector<std::uint32_t> indices;
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}
  // A copy is a separate mesh to devices, with its own upload.
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  // Builds a mesh from arrays; empty normals are computed from the triangles. Null (and the reason in
  // error) when the arrays do not fit together.
  static std::shared_ptr<Mesh> FromArrays(MeshData data, std::string* error = nullptr, std::string name = "Mesh");

  // Replaces the geometry; false (and the mesh unchanged) when the arrays do not fit together.
  bool Set(MeshData data, std::string* error = nullptr);
  // Vertex normals from the area-weighted normals of the triangles around each vertex.
  void RecalculateNormals();
  void RecalculateBounds();
  // Per-vertex colour for every vertex.
  void SetColour(const Vec4& colour);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::vector<Vec3>& Positions() const { return data_.positions; }
  const std::vector<Vec3>& Normals() const { return data_.normals; }
  const std::vector<Vec4>& Colours() const { return data_.colours; }
  const std::vector<Vec2>& Uvs() const { return data_.uvs; }
  const std::vector<std::uint32_t>& Indices() const { return data_.indices; }
  std::size_t VertexCount() const { return data_.positions.size(); }
  std::size_t TriangleCount() const { return data_.indices.size() / 3; }
  const Bounds& GetBounds() const { return bounds_; }

  // Raised by every change, so devices know to upload again.
  std::uint64_t Version() const { return version_; }
  // Expires when the mesh is gone; devices drop their copy then.
  std::weak_ptr<const int> Life() const { return life_; }

  static bool Validate(const MeshData& data, std::string* error);

 private:
  std::string name_ = "Mesh";
  MeshData data_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace mc
