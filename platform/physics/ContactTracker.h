// ContactTracker (internal): turns the touching pairs of each step into trigger and collision enter, stay and
// exit callbacks, delivered in a fixed order (exits first, then enters and stays in contact order). Pairs whose
// sides are both asleep or static stay touching without stay callbacks.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <deque>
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
  // One side of a pair, captured when the pair begins so exits still reach whoever heard the enter. What a
  // step reads comes first; the handles (each a block of its own to test) are read only when the side
  // could not be matched with what the step's manifolds show.
  struct Side {
    Collider* raw = nullptr;           // its object is the volume's own
    GameObject* report_raw = nullptr;  // the body's object, or the volume's own when static
    // The captured volume's and body's life tokens (kept alive by the handles, so a newcomer at the same
    // address has another): the manifold's volume and body are the captured ones when these match.
    const int* collider_life = nullptr;
    const int* body_life = nullptr;  // null for a static volume
    std::int64_t matched = -1;       // the step in which they matched: objects then read directly
    // Whether those objects hold anything but bodies and volumes (which never listen), re-read whenever
    // their component count changes; the count is looked at only when the list's version moved.
    std::uint64_t report_version = ~std::uint64_t{0};
    std::uint64_t own_version = ~std::uint64_t{0};
    std::uint32_t report_components = ~std::uint32_t{0};
    std::uint32_t own_components = ~std::uint32_t{0};
    bool report_listens = false;
    bool own_listens = false;
  };
  struct SideRefs {
    Ref<Collider> collider;
    Ref<RigidBody> body;
    Ref<GameObject> report;
    Ref<GameObject> own;
  };
  struct RawPoint {
    Vec3 point;
    Vec3 normal_on_a;
    float separation;
    float impulse;
  };
  // A step reads the first three lines of a record; its points (only for collisions someone listens to)
  // and handles follow.
  struct alignas(64) Pair {
    Key key{};
    std::int64_t seen = -1;
    std::int64_t entered = -1;
    std::uint32_t listed = 0;   // its place in the list of the step it was last seen in
    bool quiet = false;         // both sides asleep or static: still touching, but no stay
    bool wants_points = false;  // a collision someone listens to; points stay empty otherwise
    Side a, b;
    std::vector<RawPoint> points;
    SideRefs a_refs, b_refs;
  };
  // What SendSide and Touch go by for one side: the live objects (null when destroyed) and its cache.
  struct SideView {
    Collider* collider = nullptr;
    GameObject* report = nullptr;
    GameObject* own = nullptr;
  };
  enum class Phase { Enter, Stay, Exit };

  Pair* Touch(Collider* c0, const Actor& a0, Collider* c1, const Actor& a1, std::int64_t step, bool quiet);
  Pair* Find(const Key& key, bool& inserted);
  static void Capture(Side& side, SideRefs& refs, Collider* collider, const Actor& actor);
  static bool Matches(const Side& side, const Collider* collider, const Actor& actor);
  static SideView View(const Side& side, const SideRefs& refs, std::int64_t step);
  static bool Listens(GameObject* object, std::uint64_t& version, std::uint32_t& components, bool& listens);
  void Send(Engine& engine, Pair& pair, Phase phase, std::int64_t step);
  void SendSide(Engine& engine, Pair& pair, bool side_a, Phase phase, std::int64_t step);
  void BuildCollision(const Pair& pair, bool side_a, Phase phase);

  // The records, in blocks that keep their addresses; the table finds a record by its volumes.
  std::deque<Pair> records_;
  std::vector<Pair*> free_;
  std::unordered_map<Key, Pair*, KeyHash> pairs_;
  std::vector<Pair*> current_;
  std::vector<Pair*> previous_;
  // Where the previous step's list is expected to go on: the manifolds come in much the same order each
  // step, so most pairs are found there without a look-up in the table.
  size_t cursor_ = 0;
  std::int64_t previous_step_ = -1;
  std::int64_t step_ = -1;
  std::vector<Key> ended_;
  Collision scratch_;
};

}  // namespace mc::physics_detail
