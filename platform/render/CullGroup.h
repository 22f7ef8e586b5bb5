// CullGroup: marks an object whose subtree is one figure (a walker, a soldier) for the cameras. While it is
// enabled, each camera first tests a box around the object that holds every part at any pose of its joints
// (the parts' reach, from their meshes' bounds and the local positions and scales below the object), and
// skips the parts of a figure whose box it does not see without reading them. What is drawn and counted
// is the same as without the group; a figure off screen just costs one box test. The meshes of the parts
// keep their bounds while they are drawn (the shared primitives do).
#pragma once

#include "platform/render/RenderComponent.h"

namespace mc {

class CullGroup : public RenderComponent {};

}  // namespace mc
