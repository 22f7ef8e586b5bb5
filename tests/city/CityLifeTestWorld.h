// The real gameplay scene on a flat walkable ground, with a straight street route to put pedestrians and
// cars of the city on.
#pragma once

#include <vector>

#include "city/CarArtificialIntelligence.h"
#include "city/CharacterNavigationController.h"
#include "city/CivilianHealth.h"
#include "city/HumanAI.h"
#include "city/LifeSpawner.h"
#include "city/TrafficCarHealth.h"
#include "city/WayPoint.h"
#include "city/WayPointNavigator.h"
#include "content/city/CityLife.h"
#include "platform/runtime/Template.h"
#include "platform/physics/RigidBody.h"
#include "tests/city/SoldierWorld.h"

namespace mc::test {

class CityLifeTestWorld : public SoldierWorld {
 public:
  CityLifeTestWorld() {
    RegisterCityLifeLayers(*game.engine().ActiveScene());
    route_ = &game.engine().CreateObject("TestRoute");
  }

  // A closed route along x at height 0 from x0 to x1 (points every `step`), back along z = -20.
  std::vector<WayPoint*> Street(float x0, float x1, float z, float step = 5.0f) {
    std::vector<Vec3> points;
    for (float x = x0; x <= x1 + 1e-3f; x += step) points.push_back({x, 0.0f, z});
    points.push_back({x1, 0.0f, -20.0f});
    points.push_back({x0, 0.0f, -20.0f});
    std::vector<WayPoint*> out;
    for (GameObject* o : LayRoute(*game.engine().ActiveScene(), *route_, points, 0.4f))
      out.push_back(o->GetComponent<WayPoint>());
    return out;
  }

  // A member of `kind` placed on `point`, reporting to a spawner that holds it.
  GameObject& Place(const Template& kind, WayPoint& point, int direction = 0) {
    GameObject& member =
        game.engine().Instantiate(kind, point.GetTransform().Position(), point.GetTransform().Rotation());
    if (auto* navigator = member.GetComponent<WayPointNavigator>()) {
      navigator->CurrentWayPoint = RefOf(point);
      navigator->Direction = direction;
    }
    member.AddComponent<LifeParent>().MyParent = Ref<Transform>(&spawner().GetTransform(), spawner().Owner().Life());
    return member;
  }

  LifeSpawner& spawner() {
    if (!spawner_) {
      GameObject& o = game.engine().CreateObject("TestSpawner");
      spawner_ = &o.AddComponent<LifeSpawner>();
      spawner_->NumberToSpawn = 100;
      spawner_->SpawnerDistance = 1e6f;
    }
    return *spawner_;
  }

  void PutPlayer(const Vec3& at) {
    player.GetTransform().SetPosition(at);
    if (RigidBody* body = player.GetComponent<RigidBody>()) body->SetVelocity(Vec3(0.0f));
  }

  static CivilianHealth& Civilian(GameObject& o) { return *o.GetComponent<CivilianHealth>(); }
  static HumanAI& Mind(GameObject& o) { return *o.GetComponent<CivilianHealth>()->Intelligence.Get(); }
  static TrafficCarHealth& Car(GameObject& o) { return *o.GetComponent<TrafficCarHealth>(); }
  static CarArtificialIntelligence& Sensor(GameObject& o) { return *o.GetComponent<TrafficCarHealth>()->CarSensor.Get(); }
  static CharacterNavigationController& Mover(GameObject& o) { return *o.GetComponent<CharacterNavigationController>(); }

 private:
  GameObject* route_ = nullptr;
  LifeSpawner* spawner_ = nullptr;
};

}  // namespace mc::test
