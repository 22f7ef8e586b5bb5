// The rendering test scene: sky, ground, a lit box in the middle and a few other shapes under a sun.
#pragma once

namespace mc {

class Scene;

// A camera "Main Camera" at (0, 4, -10) looks at the box "Box" (2 m, at the origin, standing on the
// ground); a sphere, a capsule, a cylinder, a route line around the box and a spark effect stand about.
// The camera clears to the sky colour; a directional light "Sun" and linear fog come with it.
void BuildRenderTestScene(Scene& scene);

}  // namespace mc
