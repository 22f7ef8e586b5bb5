// The living city: waypoint routes laid along every sidewalk and both lanes of every street, the population
// spawners of each block, the pedestrian and car templates, parked cars, the street gangs in their glowing
// zones and the one traffic robot.
#pragma once

#include <memory>
#include <vector>

#include "content/city/CityGenerator.h"
#include "platform/math/Math.h"

namespace mc {

class GameManager;
class GameObject;
class LifeSpawner;
class Scene;
struct Template;

namespace citylife {

inline constexpr int kNpcLayer = 13;        // "NPC": pedestrians' bodies
inline constexpr int kTrafficLayer = 14;    // "Traffic": traffic and parked cars
inline constexpr int kCarSensorLayer = 15;  // "CarSensor": meets only cars
inline constexpr int kNpcSenseLayer = 16;   // "NpcSense": bump spheres and gang zones, meet only the player

inline constexpr float kPedestrianSpeed = 1.4f;
inline constexpr float kCarSpeed = 8.0f;
inline constexpr int kPedestrianHealth = 100;
inline constexpr int kCarHealth = 90;
inline constexpr float kPedestrianStoppingDistance = 4.5f;
inline constexpr float kCarStoppingDistance = 9.0f;

}  // namespace citylife

struct CityLifeSettings {
  int pedestrians_per_block = 6;    // on each block's sidewalk ring
  int cars_per_block = 3;           // on each inner block's lane ring
  int cars_per_outer_run = 2;       // on each stretch of the outer lane round the city
  float pedestrian_area = 110.0f;   // metres from a block's centre within which its people are shown
  float traffic_area = 130.0f;      // the same for its cars
  float sidewalk_spacing = 6.0f;    // metres between sidewalk route points (closer when more people need room)
  float lane_spacing = 10.0f;       // metres between lane route points
  int parked_cars = 24;
  int gang_zones = 3;
  float spawn_time = 9.0f;          // seconds before a block's lost members come back
};

struct CityLife {
  std::vector<LifeSpawner*> pedestrian_spawners;
  std::vector<LifeSpawner*> traffic_spawners;
  std::vector<GameObject*> gang_zones;
  GameObject* traffic_robot = nullptr;
};

// Lays the routes of the city built from `city`, adds its spawners, parked cars, gangs and the traffic robot,
// registers the layers and the trace's population counts ("npcs", "cars", "lost").
CityLife AddCityLife(Scene& scene, GameManager& gm, const CitySettings& city, const CityLifeSettings& settings = {});

// Defines the city-life layers and their collision rules (AddCityLife calls it).
void RegisterCityLifeLayers(Scene& scene);

// Pedestrian looks (several builds and colours; some women), one hostile pedestrian with a gun (the stroller
// below is not among them), and car
// kinds (colours and sizes; some hostile). Shared by every engine.
const std::vector<std::shared_ptr<const Template>>& PedestrianTemplates();
std::shared_ptr<const Template> HostilePedestrianTemplate();
// A pedestrian on a navigation agent (CivilianAI) that a bump throws into a rag-doll until it gets up. It
// walks the sidewalks of every third block, as one more kind among the others there.
std::shared_ptr<const Template> StrollerTemplate();
// A gang's brawler, driven by the NPC behaviour package (NPC): calm until hurt, then it fights with its fists.
std::shared_ptr<const Template> GangBrawlerTemplate();
const std::vector<std::shared_ptr<const Template>>& TrafficCarTemplates();
std::shared_ptr<const Template> ParkedCarTemplate();
// The traffic robot: a brawler built like a big boxy fighter, inactive until a hostile car turns into it.
std::shared_ptr<const Template> TrafficRobotTemplate();

// A closed route of WayPoints under `route` through `points` (in order), each facing the next, with the
// given lane width. Returns the points' objects.
std::vector<GameObject*> LayRoute(Scene& scene, GameObject& route, const std::vector<Vec3>& points, float width);

}  // namespace mc
