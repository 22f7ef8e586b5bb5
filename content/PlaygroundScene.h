// The playground: the rendering test scene made interactive, with a HUD, keys, mouse and sound. It shows
// that window, renderer, UI, input and audio work together until the game's own scenes fill in.
#pragma once

namespace mc {

class Scene;

inline constexpr int kPlaygroundSceneIndex = 100;

// A/D (or the arrows) turn the box, W/S move the camera in and out, the mouse orbits while the right
// button is held. The "Beep" button plays a tone and recolours the box; Space plays a lower one.
void BuildPlaygroundScene(Scene& scene);

}  // namespace mc
