// Builds the player robot's rig and the shapes that make up its armour.
#include "content/robot/RobotFigure.h"

#include <memory>
#include <string>

#include "platform/anim/HumanBone.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

using P = RobotProportions;

// Four materials shared by the shapes of one figure: armour for the shells, accent for trim, joint
// for the dark parts between them, and glow for the core and visor.
struct FigurePalette {
  std::shared_ptr<Material> armour, accent, joint, glow;
};

// Makes new materials on each call, so recolouring one figure's set leaves another figure's alone.
FigurePalette MakeFigurePalette() {
  FigurePalette p;
  p.armour = std::make_shared<Material>("RobotArmour", Vec4(0.55f, 0.60f, 0.68f, 1.0f));
  p.accent = std::make_shared<Material>("RobotAccent", Vec4(0.82f, 0.18f, 0.14f, 1.0f));
  p.joint = std::make_shared<Material>("RobotJoint", Vec4(0.17f, 0.19f, 0.23f, 1.0f));
  p.glow = std::make_shared<Material>("RobotGlow", Vec4(0.45f, 0.95f, 1.0f, 1.0f));
  // The emission is set apart from the base colour, and only for this material; the other three
  // keep what Material gives them.
  p.glow->SetColor("_EmissionColor", Vec4(0.35f, 0.85f, 1.0f, 1.0f));
  return p;
}

// Splits the figure into bones, which carry position only, and shapes, which carry tilt and size.
// Shapes are leaves, so their stretched scales never reach a child bone or shift a joint further
// down the limb.
class FigureBuilder {
 public:
  FigureBuilder(Scene& scene) : scene_(scene), system_(scene.GetEngine().GetSystem<RenderSystem>()) {}

  // The parent has to exist already, so a limb is built from the body outwards. `local` is the
  // offset from the parent's joint, and the returned transform is the parent for the next bone and
  // for this bone's shapes.
  Transform& Bone(HumanBone bone, Transform& parent, const Vec3& local) {
    GameObject& o = scene_.CreateObject(DefaultBoneName(bone), &parent);
    o.GetTransform().SetLocalPosition(local);
    return o.GetTransform();
  }

  // A shape hanging from a bone. Its name is the bone's plus a suffix, so it never shadows a bone name.
  void Shape(Transform& bone, const char* suffix, PrimitiveType type, const Vec3& centre, const Vec3& size,
             const std::shared_ptr<Material>& material, const Vec3& euler = Vec3(0.0f)) {
    GameObject& o = scene_.CreateObject(bone.Owner().Name() + suffix, &bone);
    Transform& t = o.GetTransform();
    t.SetLocalPosition(centre);
    t.SetLocalEulerAngles(euler);
    t.SetLocalScale(Scale(type, size));
    // With a render system the mesh is the shared one for that type; without one each shape gets a
    // mesh of its own, so the figure can still be built.
    o.AddComponent<MeshRenderer>(system_ ? system_->SharedMesh(type) : MakePrimitive(type), material);
  }

 private:
  // The shared primitives are a unit box, a sphere of diameter 1, and capsules and cylinders 2 high and 1
  // across; sizes here are the shape's full extents.
  static Vec3 Scale(PrimitiveType type, const Vec3& size) {
    // Halves only the height, as these meshes are already 2 high: an upper arm 0.95 long gets a y
    // scale of 0.475, and 2 * 0.475 is 0.95 again.
    if (type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder) return {size.x, size.y * 0.5f, size.z};
    return size;
  }

  Scene& scene_;
  // Null when the engine has no render system; Shape checks for it.
  RenderSystem* system_;
};

// One arm; side is -1 for the left, +1 for the right.
void FigureBuildArm(FigureBuilder& b, const FigurePalette& p, Transform& chest, float side) {
  // `side` also multiplies the x offsets and the pad's tilt below, so one set of numbers gives
  // both mirrored arms; it must be exactly -1 or 1 or the offsets would be scaled too.
  const bool left = side < 0.0f;
  Transform& shoulder = b.Bone(left ? HumanBone::LeftShoulder : HumanBone::RightShoulder, chest,
                               {side * P::kShoulderSpread, P::kShoulderHeight, 0.0f});
  b.Shape(shoulder, "Pad", PrimitiveType::Box, {side * 0.22f, 0.12f, 0.0f}, {0.62f, 0.42f, 0.72f}, p.accent,
          {0.0f, 0.0f, side * -12.0f});
  Transform& upper = b.Bone(left ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm, shoulder,
                            {side * P::kShoulderToArm, 0.0f, 0.0f});
  b.Shape(upper, "Joint", PrimitiveType::Sphere, {0.0f, 0.0f, 0.0f}, Vec3(0.42f), p.joint);
  // The joint is at the top of the limb, so the shell's centre hangs half a length below it and
  // its lower end meets the elbow at -kUpperArm.
  b.Shape(upper, "Shell", PrimitiveType::Capsule, {0.0f, -P::kUpperArm * 0.5f, 0.0f}, {0.4f, P::kUpperArm, 0.4f},
          p.armour);
  Transform& lower = b.Bone(left ? HumanBone::LeftLowerArm : HumanBone::RightLowerArm, upper,
                            {0.0f, -P::kUpperArm, 0.0f});
  b.Shape(lower, "Joint", PrimitiveType::Sphere, {0.0f, 0.0f, 0.0f}, Vec3(0.36f), p.joint);
  b.Shape(lower, "Shell", PrimitiveType::Box, {0.0f, -P::kLowerArm * 0.5f, 0.02f}, {0.44f, P::kLowerArm, 0.46f},
          p.armour);
  // Centred at 0.23 and 0.04 thick, the stripe reaches 0.25 while the shell's side is at 0.22, so
  // it stands 0.03 proud on the outer face instead of being buried.
  b.Shape(lower, "Stripe", PrimitiveType::Box, {side * 0.23f, -P::kLowerArm * 0.45f, 0.02f}, {0.04f, 0.5f, 0.3f},
          p.accent);
  Transform& hand = b.Bone(left ? HumanBone::LeftHand : HumanBone::RightHand, lower, {0.0f, -P::kLowerArm, 0.0f});
  b.Shape(hand, "Fist", PrimitiveType::Box, {0.0f, -0.18f, 0.03f}, {0.36f, 0.36f, 0.34f}, p.joint);
}

// One leg; side is -1 for the left, +1 for the right.
void FigureBuildLeg(FigureBuilder& b, const FigurePalette& p, Transform& hips, float side) {
  const bool left = side < 0.0f;
  Transform& upper = b.Bone(left ? HumanBone::LeftUpperLeg : HumanBone::RightUpperLeg, hips,
                            {side * P::kHipSpread, -P::kUpperLegDrop, 0.0f});
  b.Shape(upper, "Joint", PrimitiveType::Sphere, {0.0f, 0.0f, 0.0f}, Vec3(0.5f), p.joint);
  b.Shape(upper, "Shell", PrimitiveType::Capsule, {0.0f, -P::kUpperLeg * 0.5f, 0.0f}, {0.5f, P::kUpperLeg, 0.52f},
          p.armour);
  Transform& lower = b.Bone(left ? HumanBone::LeftLowerLeg : HumanBone::RightLowerLeg, upper,
                            {0.0f, -P::kUpperLeg, 0.0f});
  b.Shape(lower, "Knee", PrimitiveType::Sphere, {0.0f, 0.0f, 0.16f}, Vec3(0.36f), p.accent);
  b.Shape(lower, "Shell", PrimitiveType::Box, {0.0f, -P::kLowerLeg * 0.5f, 0.0f}, {0.46f, P::kLowerLeg, 0.52f},
          p.armour);
  // The drops add up to the hip height: 2.1 - 0.1 - 0.95 - 0.9 leaves the ankle 0.15 above the
  // root, which is kAnkleHeight. Changing one leg length alone would lift or sink the feet.
  Transform& foot = b.Bone(left ? HumanBone::LeftFoot : HumanBone::RightFoot, lower, {0.0f, -P::kLowerLeg, 0.0f});
  // The sole is level with the root when the leg hangs straight.
  b.Shape(foot, "Boot", PrimitiveType::Box, {0.0f, 0.0f, 0.12f}, {0.52f, P::kAnkleHeight * 2.0f, 0.86f}, p.joint);
}

}  // namespace

// Works from the hips up to the head, then adds the limbs to the chest and hips. It doesn't look
// for an existing rig, so a second call on the same root would add a second set of bones with the
// same names.
void BuildRobotFigure(Scene& scene, GameObject& root) {
  const FigurePalette p = MakeFigurePalette();
  FigureBuilder b(scene);

  Transform& hips = b.Bone(HumanBone::Hips, root.GetTransform(), {0.0f, P::kHipHeight, 0.0f});
  b.Shape(hips, "Pelvis", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {1.1f, 0.45f, 0.66f}, p.joint);
  b.Shape(hips, "Belt", PrimitiveType::Box, {0.0f, 0.12f, 0.0f}, {1.16f, 0.14f, 0.72f}, p.accent);

  Transform& spine = b.Bone(HumanBone::Spine, hips, {0.0f, P::kSpine, 0.0f});
  b.Shape(spine, "Waist", PrimitiveType::Cylinder, {0.0f, 0.28f, 0.0f}, {0.82f, 0.62f, 0.6f}, p.joint);

  Transform& chest = b.Bone(HumanBone::Chest, spine, {0.0f, P::kChest, 0.0f});
  b.Shape(chest, "Torso", PrimitiveType::Box, {0.0f, 0.38f, 0.0f}, {1.5f, 0.95f, 0.86f}, p.armour);
  // The front is +z. The torso's face is at 0.43 and the plate spans 0.40 to 0.48, so it is sunk
  // in slightly and still shows; the core then bulges out through the plate.
  b.Shape(chest, "Plate", PrimitiveType::Box, {0.0f, 0.45f, 0.44f}, {0.9f, 0.5f, 0.08f}, p.accent);
  b.Shape(chest, "Core", PrimitiveType::Sphere, {0.0f, 0.45f, 0.47f}, Vec3(0.28f), p.glow);
  b.Shape(chest, "Pack", PrimitiveType::Box, {0.0f, 0.42f, -0.52f}, {0.9f, 0.7f, 0.26f}, p.joint);

  Transform& neck = b.Bone(HumanBone::Neck, chest, {0.0f, P::kNeck, 0.0f});
  b.Shape(neck, "Collar", PrimitiveType::Cylinder, {0.0f, 0.05f, 0.0f}, {0.36f, 0.22f, 0.36f}, p.joint);

  Transform& head = b.Bone(HumanBone::Head, neck, {0.0f, P::kHead, 0.0f});
  // The head bone is at 2.1 + 0.3 + 0.6 + 0.75 + 0.15 = 3.9, and the helm rises 0.58 from it to
  // 4.48, close to kHeight.
  b.Shape(head, "Helm", PrimitiveType::Box, {0.0f, 0.29f, 0.02f}, {0.7f, 0.58f, 0.66f}, p.armour);
  b.Shape(head, "Visor", PrimitiveType::Box, {0.0f, 0.34f, 0.35f}, {0.56f, 0.12f, 0.04f}, p.glow);
  b.Shape(head, "Crest", PrimitiveType::Box, {0.0f, 0.6f, -0.02f}, {0.1f, 0.08f, 0.6f}, p.accent);

  // Arms hang from the chest and legs from the hips, so turning the spine or chest carries the
  // arms along and leaves the legs where they are.
  FigureBuildArm(b, p, chest, -1.0f);
  FigureBuildArm(b, p, chest, 1.0f);
  FigureBuildLeg(b, p, hips, -1.0f);
  FigureBuildLeg(b, p, hips, 1.0f);
}

}  // namespace mc
