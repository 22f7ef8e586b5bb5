// Transform hierarchy and component lookups.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldPoseFollowsParentAndConvertsPoints) {
  HeadlessWorld world;
  GameObject& parent = world.Create("p");
  GameObject& child = world.engine.CreateObject("c", &parent.GetTransform());
  Transform& p = parent.GetTransform();
  Transform& c = child.GetTransform();
  p.SetPosition({10, 0, 0});
  p.SetRotation(Euler(0, 90, 0));  // yaw right: local forward becomes world +X
  c.SetLocalPosition({0, 0, 2});
  ExpectNear(p.Forward(), {1, 0, 0});
  ExpectNear(p.Right(), {0, 0, -1});
  ExpectNear(c.Position(), {12, 0, 0});
  ExpectNear(p.InverseTransformPoint(c.Position()), {0, 0, 2});
  ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});

  p.SetLocalScale({2, 2, 2});
  ExpectNear(c.Position(), {14, 0, 0});
  c.SetPosition({10, 4, 0});
  ExpectNear(c.LocalPosition(), {0, 2, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalPose) {
  HeadlessWorld world;
  Transform& a = world.Create("a").GetTransform();
  Transform& b = world.Create("b").GetTransform();
  a.SetPosition({5, 0, 0});
  b.SetPosition({1, 1, 1});
  b.SetParent(&a, true);
  ExpectNear(b.Position(), {1, 1, 1});
  ExpectNear(b.LocalPosition(), {-4, 1, 1});
  b.SetParent(nullptr, true);
  b.SetParent(&a, false);
  ExpectNear(b.LocalPosition(), {1, 1, 1});
  ExpectNear(b.Position(), {6, 1, 1});
  EXPECT_EQ(a.GetChild(0), &b);
  EXPECT_EQ(a.GetChild(1), nullptr);
  EXPECT_EQ(a.Find("b"), &b);
  a.SetParent(&b);  // a cycle is refused
  EXPECT_EQ(a.Parent(), nullptr);
}

TEST(Transform, LookAtAndLookRotation) {
  HeadlessWorld world;
  Transform& t = world.Create().GetTransform();
  t.SetPosition({0, 0, 0});
  t.LookAt({0, 0, -5});
  ExpectNear(t.Forward(), {0, 0, -1});
  ExpectNear(t.Up(), {0, 1, 0});
  t.LookAt({3, 0, 0});
  ExpectNear(t.Forward(), {1, 0, 0});
  ExpectNear(EulerAngles(Euler(10, 20, 30)), {10, 20, 30});
}

// The world matrix of `t` composed afresh from the local poses up the chain.
Mat4 TransformTestFreshWorld(const Transform& t) {
  const Mat4 local = Compose(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  return t.Parent() ? TransformTestFreshWorld(*t.Parent()) * local : local;
}

// World poses are kept between writes: every kind of write to any link of a chain must reach what hangs
// below it, with the same numbers a fresh composition gives.
TEST(Transform, KeptWorldPosesFollowEveryWriteUpTheChain) {
  HeadlessWorld world;
  Transform& root = world.Create("root").GetTransform();
  Transform& other = world.Create("other").GetTransform();
  Transform& mid = world.engine.CreateObject("mid", &root).GetTransform();
  Transform& leaf = world.engine.CreateObject("leaf", &mid).GetTransform();
  Transform& tip = world.engine.CreateObject("tip", &leaf).GetTransform();
  other.SetPosition({-3, 2, 7});
  other.SetRotation(Euler(0, 45, 0));
  mid.SetLocalPosition({0, 1, 0});
  leaf.SetLocalPosition({0.5f, 0, 2});
  tip.SetLocalPosition({0, 0, 1});

  struct Edit {
    const char* what;
    std::function<void()> apply;
  };
  const std::vector<Edit> edits = {
      {"root moves", [&] { root.SetPosition({4, 0, -2}); }},
      {"root turns", [&] { root.SetRotation(Euler(0, 30, 10)); }},
      {"root scales", [&] { root.SetLocalScale({2, 1, 0.5f}); }},
      {"mid moves locally", [&] { mid.SetLocalPosition({1, 2, 3}); }},
      {"mid turns locally", [&] { mid.SetLocalRotation(Euler(20, 0, 0)); }},
      {"leaf translates", [&] { leaf.Translate({0, 0, 1}); }},
      {"leaf rotates around a point", [&] { leaf.RotateAround({0, 0, 0}, {0, 1, 0}, 25); }},
      {"mid moves to another parent keeping its world pose", [&] { mid.SetParent(&other, true); }},
      {"mid moves to another parent keeping its local pose", [&] { mid.SetParent(&root, false); }},
      {"mid leaves its parent", [&] { mid.SetParent(nullptr, true); }},
      {"mid comes back", [&] { mid.SetParent(&root, false); }},
      {"the new parent moves", [&] { root.SetPositionAndRotation({1, 1, 1}, Euler(0, -60, 0)); }},
      {"tip looks somewhere", [&] { tip.LookAt({10, 0, 10}); }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    // Read every pose first, so each is kept when the edit comes.
    for (Transform* t : {&root, &mid, &leaf, &tip}) (void)t->Position();
    edit.apply();
    for (Transform* t : {&root, &mid, &leaf, &tip}) {
      const Mat4 fresh = TransformTestFreshWorld(*t);
      EXPECT_EQ(t->LocalToWorld(), fresh) << t->Owner().Name();
      const Vec3 position = t->Parent() ? Vec3(TransformTestFreshWorld(*t->Parent()) * Vec4(t->LocalPosition(), 1.0f))
                                        : t->LocalPosition();
      EXPECT_EQ(t->Position(), position) << t->Owner().Name();
      EXPECT_EQ(t->TransformPoint({1, 2, 3}), Vec3(fresh * Vec4(1, 2, 3, 1))) << t->Owner().Name();
    }
  }
  // A destroyed parent leaves its child where the child's own pose says.
  Transform& kept = world.engine.CreateObject("kept", &other).GetTransform();
  kept.SetLocalPosition({1, 0, 0});
  (void)kept.Position();
  kept.SetParent(nullptr, false);
  EXPECT_EQ(kept.Position(), Vec3(1, 0, 0));
}

// Writes and reads in any order, on a tree where only some paths were read since the last writes (kept
// matrices of different ages), and change flags cleared on single nodes while an ancestor keeps moving:
// every matrix matches a fresh composition, its version moves exactly when it is worked out anew (read after
// a write to it or an ancestor), and a node reads as changed exactly when it or an ancestor was written
// after its own last clear.
TEST(Transform, MixedWritesReadsAndClearsKeepPosesAndChangeFlagsTrue) {
  HeadlessWorld world;
  std::vector<Transform*> nodes;
  nodes.push_back(&world.Create("n0").GetTransform());
  for (size_t i = 1; i < 9; ++i)
    nodes.push_back(&world.engine.CreateObject("n" + std::to_string(i), nodes[(i - 1) / 2]).GetTransform());
  std::vector<bool> changed(nodes.size(), true);
  std::vector<bool> stale(nodes.size(), true);
  std::vector<std::uint32_t> versions(nodes.size(), 0);
  auto written = [&](int n) {
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i]->IsChildOf(*nodes[static_cast<size_t>(n)])) changed[i] = stale[i] = true;
  };
  // Reading a matrix works out the stale ones on its way up to the root.
  auto read = [&](const Transform* t) {
    for (; t; t = t->Parent()) {
      const size_t i = static_cast<size_t>(std::find(nodes.begin(), nodes.end(), t) - nodes.begin());
      if (stale[i]) ++versions[i];
      stale[i] = false;
    }
  };
  Random& random = world.engine.GetRandom();
  for (int op = 0; op < 3000; ++op) {
    const int n = random.Range(0, static_cast<int>(nodes.size()));
    Transform& t = *nodes[static_cast<size_t>(n)];
    const float v = random.Range(-2.0f, 2.0f);
    switch (random.Range(0, 6)) {
      case 0: t.SetLocalPosition({v, 1.0f, -v}); written(n); break;
      case 1: t.SetLocalRotation(Euler(v * 20.0f, v * 40.0f, 0.0f)); written(n); break;
      case 2:  // reads the parent's matrix to find the local pose
        t.SetPositionAndRotation({v, v, 1.0f}, Euler(0.0f, v * 30.0f, 5.0f));
        read(t.Parent());
        written(n);
        break;
      case 3: (void)t.Position(); read(t.Parent()); break;  // reads one path of the tree
      case 4: t.ClearChanged(); changed[static_cast<size_t>(n)] = false; break;
      default: {
        const Transform* other = nodes[static_cast<size_t>(random.Range(0, static_cast<int>(nodes.size())))];
        (void)other->LocalToWorld();
        read(other);
        break;
      }
    }
    const int probe = random.Range(0, static_cast<int>(nodes.size()));
    read(nodes[static_cast<size_t>(probe)]);
    ASSERT_EQ(nodes[static_cast<size_t>(probe)]->WorldVersion(), versions[static_cast<size_t>(probe)])
        << "op " << op << " node " << probe;
    ASSERT_EQ(nodes[static_cast<size_t>(probe)]->LocalToWorld(), TransformTestFreshWorld(*nodes[static_cast<size_t>(probe)]))
        << "op " << op << " node " << probe;
    for (size_t i = 0; i < nodes.size(); ++i) ASSERT_EQ(nodes[i]->HasChanged(), changed[i]) << "op " << op << " node " << i;
  }
}

struct Damageable {
  virtual ~Damageable() = default;
  virtual void Hit() = 0;
};
struct Target : Component, Damageable {
  void Hit() override { ++hits; }
  int hits = 0;
};
struct Marker : Component {};

TEST(Transform, ComponentLookupByTypeInterfaceAncestorsDescendantsAndScene) {
  HeadlessWorld world;
  GameObject& root = world.Create("root");
  GameObject& mid = world.engine.CreateObject("mid", &root.GetTransform());
  GameObject& leaf = world.engine.CreateObject("leaf", &mid.GetTransform());
  auto& target = root.AddComponent<Target>();
  leaf.AddComponent<Marker>();
  leaf.SetTag("Enemy");

  EXPECT_EQ(leaf.GetComponentInParent<Damageable>(), &target);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), leaf.GetComponent<Marker>());
  EXPECT_EQ(mid.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(world.engine.FindFirst<Damageable>(), &target);
  EXPECT_EQ(world.engine.FindWithTag("Enemy"), &leaf);

  mid.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
  EXPECT_EQ(world.engine.FindWithTag("Enemy"), nullptr);
  EXPECT_EQ(world.engine.FindAll<Marker>().size(), 0u);
  EXPECT_EQ(world.engine.FindAll<Marker>(true).size(), 1u);
}

}  // namespace
}  // namespace mc::test
