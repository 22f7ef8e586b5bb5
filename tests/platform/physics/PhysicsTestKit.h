// Builders for physics tests: a headless world stepping one physics step per frame, volumes and bodies in
// one line each, and a component that writes the contacts it hears into a journal.
#pragma once

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {

// Journal lines read "<receiver> <event> <other volume's object>".
class ContactLog : public Component {
 public:
  explicit ContactLog(Journal& journal) : journal_(journal) {}
  void OnTriggerEnter(Collider& other) override { Write("trigger-enter", other); }
  void OnTriggerStay(Collider& other) override { Write("trigger-stay", other); }
  void OnTriggerExit(Collider& other) override { Write("trigger-exit", other); }
  void OnCollisionEnter(const Collision& c) override { Record("collision-enter", c); }
  void OnCollisionStay(const Collision& c) override { Record("collision-stay", c); }
  void OnCollisionExit(const Collision& c) override { Record("collision-exit", c); }

  Collision last;  // a copy of the last collision heard

 private:
  void Write(const char* what, Collider& other) {
    journal_.Add(Owner().Name() + " " + what + " " + other.Owner().Name());
  }
  void Record(const char* what, const Collision& c) {
    last = c;
    Write(what, *c.collider);
  }
  Journal& journal_;
};

struct PhysicsHarness {
  explicit PhysicsHarness(float frame_dt = Time::kFixedStep) : world(frame_dt) {}

  GameObject& Object(const std::string& name, const Vec3& position, Transform* parent = nullptr, int layer = 0) {
    GameObject& o = world.engine.CreateObject(name, parent);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    return o;
  }
  GameObject& Box(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0, bool trigger = false,
                  Transform* parent = nullptr) {
    GameObject& o = Object(name, position, parent, layer);
    o.AddComponent<BoxCollider>(size).SetTrigger(trigger);
    return o;
  }
  GameObject& Sphere(const std::string& name, const Vec3& position, float radius, int layer = 0, bool trigger = false,
                     Transform* parent = nullptr) {
    GameObject& o = Object(name, position, parent, layer);
    o.AddComponent<SphereCollider>(radius).SetTrigger(trigger);
    return o;
  }
  RigidBody& Body(GameObject& o, float mass = 1.0f, bool gravity = true, bool kinematic = false) {
    RigidBody& rb = o.AddComponent<RigidBody>();
    rb.SetMass(mass);
    rb.SetUseGravity(gravity);
    rb.SetKinematic(kinematic);
    return rb;
  }
  // A 40 m square static ground whose top is at y = 0.
  GameObject& Ground(int layer = 0) { return Box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), layer); }

  void Step(int steps = 1) { world.Step(steps); }

  HeadlessWorld world;
  PhysicsWorld& physics = world.engine.AddSystem<PhysicsWorld>(world.engine);
};

}  // namespace mc::test
