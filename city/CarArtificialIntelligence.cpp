// CarArtificialIntelligence: the hold for the player and for the car behind; the wheels.
#include "city/CarArtificialIntelligence.h"

#include <cmath>

#include "city/CharacterNavigationController.h"
#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Bounds.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

void CarArtificialIntelligence::OnCreate() {
  if (auto* mover = Owner().GetComponentInParent<CharacterNavigationController>(true)) Controller = RefOf(*mover);
  if (auto* wheels = Owner().GetComponentInParent<TrafficCarWheelRotator>(true)) WheelController = RefOf(*wheels);
}

void CarArtificialIntelligence::OnStart() { Randomizer = GetRandom().Range(0, 2); }

void CarArtificialIntelligence::OnUpdate() {
  // A wreck's sensor holds nothing and lights nothing (the robot standing by would light its brake lights
  // again otherwise).
  if (IsWrecked) return;
  GameManager* gm = GameManager::Instance.Get();
  GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
  bool player_near = false;
  if (player) {
    const Vec3 d = player->GetTransform().Position() - GetTransform().Position();
    player_near = Dot(d, d) < StoppingDistance * StoppingDistance;
  }
  // Driving on or standing in a queue changes nothing: the mover and the wheels (each a handle to check)
  // are read only when the car stops or goes.
  const bool hold = player_near || OtherCarDetected;
  if (hold == Stop) return;
  CharacterNavigationController* mover = Controller.Get();
  TrafficCarWheelRotator* wheels = WheelController.Get();
  if (hold) {
    if (mover) {
      mover->Brakes();
      mover->HurdleAhead = true;
    }
    if (wheels) wheels->ToggleWheelPower(false);
    Stop = true;
    if (player_near) {
      if (Randomizer == 0)
        if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayCarHornSound();
      Randomizer = Randomizer == 0 ? 1 : 0;
      if (GameObject* lights = BrakeLights.Get()) lights->SetActive(true);
    }
  } else {
    if (mover) mover->HurdleAhead = false;
    if (GameObject* lights = BrakeLights.Get()) lights->SetActive(false);
    if (wheels && mover && mover->EngineRunning) wheels->ToggleWheelPower(true);
    Stop = false;
  }
}

CarArtificialIntelligence* CarArtificialIntelligence::SensorOf(GameObject& car) {
  const auto& children = car.GetTransform().Children();
  if (children.size() <= static_cast<size_t>(kSensorChild)) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      car.GetEngine().GetLog().Warning("CarArtificialIntelligence: " + car.Name() + " has no sensor child");
    }
    return nullptr;
  }
  return children[kSensorChild]->Owner().GetComponent<CarArtificialIntelligence>();
}

bool CarArtificialIntelligence::Acts(const Collider& other) const {
  const Transform* own_car = GetTransform().Parent();
  return Owner().CompareTag("CarAI") && other.Owner().CompareTag("TrafficCar") &&
         !(own_car && &other.Owner() == &own_car->Owner());
}

void CarArtificialIntelligence::OnTriggerStay(Collider& other) {
  if (!Acts(other)) return;
  CarArtificialIntelligence* behind = SensorOf(other.Owner());
  if (!behind) return;
  if (IsWrecked) {
    behind->OtherCarDetected = false;
    Owner().SetActive(false);
    return;
  }
  behind->OtherCarDetected = true;
}

void CarArtificialIntelligence::OnTriggerExit(Collider& other) {
  if (!Acts(other)) return;
  if (CarArtificialIntelligence* behind = SensorOf(other.Owner())) behind->OtherCarDetected = false;
}

void CarArtificialIntelligence::TurnOffRadar() {
  Stop = false;
  OtherCarDetected = false;
  IsWrecked = true;
}

namespace {

// The cameras of the frame being made, read once for all the cars: what each sees and from where.
struct TrafficWheelView {
  Ref<Camera> camera;
  Frustum frustum;
  Vec3 eye{0.0f};
  std::uint32_t mask = 0;
};
struct TrafficWheelViews {
  // The rotator that read them: it lives in the engine they belong to, so a handle to it going out tells
  // that engine is gone (another may be made at the same address).
  Ref<TrafficCarWheelRotator> reader;
  const Engine* engine = nullptr;
  std::int64_t frame = -1;
  const RenderSystem* render = nullptr;  // the engine's, looked up once a frame (a look-up tries every system)
  std::vector<TrafficWheelView> views;
};

// Null when the engine draws nothing.
const std::vector<TrafficWheelView>* TrafficWheelViewsOf(TrafficCarWheelRotator& asking) {
  static TrafficWheelViews cache;
  const Engine& engine = asking.GetEngine();
  const std::int64_t frame = engine.GetTime().FrameCount();
  if (!cache.reader || cache.engine != &engine || cache.frame != frame) {
    cache.reader = RefOf(asking);
    cache.engine = &engine;
    cache.frame = frame;
    cache.render = engine.GetSystem<RenderSystem>();
    cache.views.clear();
  }
  if (!cache.render) return nullptr;
  // Cameras switched on or off during the frame are taken as they are now.
  const std::vector<Camera*>& cameras = cache.render->Cameras();
  bool fresh = cache.views.size() == cameras.size();
  for (size_t i = 0; fresh && i < cameras.size(); ++i) fresh = cache.views[i].camera.Get() == cameras[i];
  if (!fresh) {
    cache.views.clear();
    for (Camera* camera : cameras)
      cache.views.push_back({RefOf(*camera), camera->GetFrustum(), camera->GetTransform().Position(), camera->CullingMask()});
  }
  return &cache.views;
}

void TrafficWheelLayers(const Transform& t, std::uint32_t& layers) {
  const int layer = t.Owner().Layer();
  if (layer >= 0 && layer < 32) layers |= 1u << layer;
  for (const Transform* child : t.Children()) TrafficWheelLayers(*child, layers);
}

}  // namespace

int TrafficCarWheelRotator::OwedTurns() const {
  return owed_turns_ + (owed_degrees_ != 0.0 ? 1 : 0);
}

bool TrafficCarWheelRotator::MaySeeWheels() {
  const std::vector<TrafficWheelView>* views = TrafficWheelViewsOf(*this);
  if (!views) return true;  // an engine that draws nothing keeps its wheels turning as they always did
  if (!wheel_layers_read_) {
    wheel_layers_read_ = true;
    for (const Ref<GameObject>& wheel : Wheels)
      if (const GameObject* w = wheel.Get()) TrafficWheelLayers(w->GetTransform(), wheel_layers_);
  }
  const Vec3 at = GetTransform().Position();
  for (const TrafficWheelView& view : *views) {
    if (!(view.mask & wheel_layers_)) continue;
    const float reach = kWheelReach + kViewSlackPerMetre * Length(at - view.eye);
    if (view.frustum.Intersects(Bounds{at, Vec3(reach)})) return true;
  }
  return false;
}

void TrafficCarWheelRotator::Owe(float step) {
  if (owed_turns_ >= kExactCatchUpTurns) {
    for (const OwedRun& run : owed_) owed_degrees_ += static_cast<double>(run.step) * run.turns;
    owed_.clear();
    owed_turns_ = 0;
  }
  if (!owed_.empty() && owed_.back().step == step)
    ++owed_.back().turns;
  else
    owed_.push_back({step, 1});
  ++owed_turns_;
}

void TrafficCarWheelRotator::TurnWheels(const Quat& spin) {
  for (const Ref<GameObject>& wheel : Wheels)
    if (GameObject* w = wheel.Get()) {
      Transform& t = w->GetTransform();
      t.SetLocalRotation(t.LocalRotation() * spin);
    }
}

void TrafficCarWheelRotator::PayOwedTurns() {
  if (owed_degrees_ != 0.0) {
    TurnWheels(Euler(static_cast<float>(std::fmod(owed_degrees_, 360.0)), 0.0f, 0.0f));
    owed_degrees_ = 0.0;
  }
  if (owed_.empty()) return;
  // The same products and normalisations as turn by turn, so the wheels end exactly where they would be.
  for (const Ref<GameObject>& wheel : Wheels)
    if (GameObject* w = wheel.Get()) {
      Transform& t = w->GetTransform();
      Quat q = t.LocalRotation();
      int left = owed_turns_;
      for (const OwedRun& run : owed_) {
        const Quat spin = run.step == spin_step_ && has_spin_ ? spin_ : Euler(run.step, 0.0f, 0.0f);
        for (int i = 0; i < run.turns; ++i)
          if (--left > 0)
            q = glm::normalize(q * spin);
          else
            t.SetLocalRotation(q * spin);
      }
    }
  owed_.clear();
  owed_turns_ = 0;
}

void TrafficCarWheelRotator::OnUpdate() {
  if (WheelStop && OwedTurns() == 0) {
    PauseHook(kHookUpdate);
    return;
  }
  const bool seen = MaySeeWheels();
  if (seen) PayOwedTurns();
  if (WheelStop) return;
  const float step = CarWheelSpeed * GetTime().DeltaTime();
  if (!seen) {
    Owe(step);
    return;
  }
  // The frame's turn is the same for the four wheels, and from frame to frame while the frame time holds.
  if (!has_spin_ || step != spin_step_) {
    has_spin_ = true;
    spin_step_ = step;
    spin_ = Euler(step, 0.0f, 0.0f);
  }
  TurnWheels(spin_);
}

}  // namespace mc
