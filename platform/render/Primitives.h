// The built-in shapes: box, sphere, capsule, cylinder, plane and quad, centred on their origin.
#pragma once

#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace mc {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

// Sizes default to those of the usual engine primitives: a unit box, a sphere of diameter 1, a capsule and
// a cylinder 2 high and 1 across, a 10 x 10 ground plane facing up and a unit quad facing -Z. The default
// tessellation is modest (smooth normals hide the facets) so that crowds of shapes stay cheap.
std::shared_ptr<Mesh> MakeBox(const Vec3& size = Vec3(1.0f));
std::shared_ptr<Mesh> MakeSphere(float radius = 0.5f, int segments = 16, int rings = 12);
// Along Y; height includes both caps (a height under twice the radius is raised to it).
std::shared_ptr<Mesh> MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int cap_rings = 4);
std::shared_ptr<Mesh> MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 16);
std::shared_ptr<Mesh> MakePlane(float width = 10.0f, float depth = 10.0f, int subdivisions = 10);
std::shared_ptr<Mesh> MakeQuad(float width = 1.0f, float height = 1.0f);
std::shared_ptr<Mesh> MakePrimitive(PrimitiveType type);

}  // namespace mc
