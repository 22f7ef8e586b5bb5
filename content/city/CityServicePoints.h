// The city's service points: ATMs, energy chargers and food stalls on the sidewalks, each a simple figure
// with a marker beam, a trigger volume and a map icon.
#pragma once

#include <vector>

#include "platform/math/Math.h"

namespace mc {

class GameObject;
class Scene;
struct CityPlan;

// Map icons live on this layer: only the map cameras draw it.
inline constexpr int kMapIconLayer = 30;
// Map height: the marker, the icons and the route drawn for the map cameras float above every roof.
inline constexpr float kMapPlaneHeight = 160.0f;

// How many of each kind the city gets; fewer when the city has too few blocks.
inline constexpr int kCityATMs = 6;
inline constexpr int kCityEnergyChargers = 6;
inline constexpr int kCityFoodStalls = 4;

// A flat coloured square seen only by the map cameras, hovering over `parent`.
GameObject& AddMapIcon(Scene& scene, GameObject& parent, const char* name, const Vec4& colour, float size);

// Builds the service points under `root`, mid-block on the sidewalks facing the roads.
void AddServicePoints(Scene& scene, GameObject& root, const CityPlan& plan);

}  // namespace mc
