// The gameplay scene's maps and pickups: the minimap and big map with their cameras, the player's marker,
// the route lines, the health pickup and the hint box.
#pragma once

#include "content/city/CityGenerator.h"

namespace mc {

class GameManager;
class GameObject;
class Scene;

// Needs the manager's interface (UserInterface) built first.
void AddGameplayMaps(Scene& scene, GameManager& gm, GameObject& player, GameObject& camera, const CityLayout& layout);

}  // namespace mc
