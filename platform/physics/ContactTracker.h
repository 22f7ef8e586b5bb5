// ContactTracker (internal): turns the touching pairs of each step into trigger and collision enter, stay and
// exit callbacks, delivered in a fixed order (exits first, then enters and stays in contact order). Pairs whose
// sides are both asleep or static stay touching without stay callbacks.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/runtime/Ref.h"

namespace mc {
class Engine;
}

namespace mc::physics_detail {

class ContactTracker {
 public:
  // Points further apart than this (metres) do not count as touching, unless the solver pushed on them.
  static constexpr float kTouchDistance = 0.01f;

  // Reads the dispatcher's manifolds after a step.
  void Collect(btCollisionDispatcher& dispatcher, std::int64_t step);
  // Runs the callbacks of the collected step.
  void Deliver(Engine& engine, std::int64_t step);
  // Drops every record without callbacks (the world is going away).
  void Clear();
  size_t PairCount() const { return pairs_.size(); }

 private:
  struct Key {
    const Collider* a;
    const Collider* b;
    bool trigger;
    bool operator==(const Key& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      auto h = reinterpret_cast<std::uintptr_t>(k.a) * 0x9E3779B97F4A7C15ull;
      return static_cast<size_t>(h ^ (reinterpret_cast<std::uintptr_t>(k.b) + (k.trigger ? 1 : 0)));
    }
  };
  // One side of a pair, captured when the pair begins so exits still reach whoever heard the enter.
  struct Side {
    Collider* raw = nullptr;
    Ref<Collider> collider;
    Ref<RigidBody> body;
    Ref<GameObject> report;  // the body's object, or the volume's own when static
    Ref<GameObject> own;     // the volume's own object
    // Whether those objects hold anything but bodies and volumes (which never listen), re-read whenever
    // their component count changes.
    size_t report_components = static_cast<size_t>(-1);
    size_t own_components = static_cast<size_t>(-1);
    bool report_listens = false;
    bool own_listens = false;
  };
  struct RawPoint {
    Vec3 point;
    Vec3 normal_on_a;
    float separation;
    float impulse;
  };
  struct Pair {
    Key key{};
    Side a, b;
    std::int64_t seen = -1;
    std::int64_t entered = -1;
    bool quiet = false;         // both sides asleep or static: still touching, but no stay
    bool wants_points = false;  // a collision someone listens to
    std::vector<RawPoint> points;
  };
  enum class Phase { Enter, Stay, Exit };

  Pair* Touch(Collider* c0, const Actor& a0, Collider* c1, const Actor& a1, std::int64_t step, bool quiet);
  static void Capture(Side& side, Collider* collider, const Actor& actor);
  static bool Listens(GameObject* object, size_t& components, bool& listens);
  void Send(Engine& engine, Pair& pair, Phase phase);
  void SendSide(Engine& engine, Pair& pair, bool side_a, Phase phase);
  void BuildCollision(const Pair& pair, bool side_a, Phase phase);

  std::unordered_map<Key, Pair, KeyHash> pairs_;
  std::vector<Pair*> current_;
  std::vector<Pair*> previous_;
  std::vector<Key> ended_;
  Collision scratch_;
};

}  // namespace mc::physics_detail
