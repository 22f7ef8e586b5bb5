// Material properties by name, and a renderer's own copy of a shared material.
#include "platform/render/Material.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "tests/platform/render/RenderWorld.h"

namespace mc::test {
namespace {

TEST(Material, PropertiesAreSetAndReadByName) {
  Material m("Glow", {1, 0, 0, 1});
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_FALSE(m.HasProperty("_Glow"));
  EXPECT_EQ(m.GetFloat("_Glow", 7.0f), 7.0f);
  m.SetFloat("_Glow", 0.25f);
  m.SetColor("_EmissionColor", {0, 1, 1, 1});
  m.SetTexture("_MainTex", 12);
  m.SetTexture("_DetailAlbedoMap", 13);
  EXPECT_EQ(m.GetFloat("_Glow"), 0.25f);
  EXPECT_EQ(m.GetColor("_EmissionColor"), Vec4(0, 1, 1, 1));
  // MainTexture() and the one-argument SetColor() are shorthands for "_MainTex" and "_Color", so a
  // value written one way has to be readable the other way.
  EXPECT_EQ(m.MainTexture(), 12u);
  EXPECT_EQ(m.GetTexture("_DetailAlbedoMap"), 13u);
  m.SetColor({0, 0, 1, 0.5f});
  EXPECT_EQ(m.GetColor("_Color"), Vec4(0, 0, 1, 0.5f));
  // Setting a name again replaces the value, even with another kind.
  m.SetColor("_Glow", {1, 1, 1, 1});
  EXPECT_TRUE(m.HasColor("_Glow"));
  EXPECT_FALSE(m.HasFloat("_Glow"));
}

// A name holds one kind of value at a time. A typed read that meets another kind gives the
// caller's fallback, or texture 0, and converts nothing.
TEST(Material, ReadsOfTheWrongKindGiveTheFallback) {
  Material m;
  m.SetFloat("_Progress", 0.5f);
  EXPECT_EQ(m.GetColor("_Progress", Vec4(9)), Vec4(9));
  EXPECT_EQ(m.GetTexture("_Progress"), 0u);
  m.SetColor("_TintColor", Vec4(1));
  EXPECT_EQ(m.GetFloat("_TintColor", -1.0f), -1.0f);
}

TEST(Material, RendererCopiesTheSharedMaterialOnFirstOwnUse) {
  RenderWorld world;
  auto shared = std::make_shared<Material>("Car", Vec4(1, 1, 1, 1));
  GameObject& a = world.Create("a");
  GameObject& b = world.Create("b");
  auto& ra = a.AddComponent<MeshRenderer>(MakeBox(), shared);
  auto& rb = b.AddComponent<MeshRenderer>(MakeBox(), shared);
  shared->SetFloat("_Glow", 1.0f);
  EXPECT_EQ(rb.SharedMaterial()->GetFloat("_Glow"), 1.0f);  // shared: every user sees it
  // The first GetMaterial() gives this renderer its own copy. The second must return that same
  // copy, or the red set here would be on a material no longer in use.
  ra.GetMaterial().SetColor({1, 0, 0, 1});
  ra.GetMaterial().SetFloat("_Glow", 2.0f);
  EXPECT_TRUE(ra.HasOwnMaterial());
  EXPECT_EQ(shared->Color(), Vec4(1, 1, 1, 1));
  EXPECT_EQ(rb.SharedMaterial()->GetFloat("_Glow"), 1.0f);
  // Once the copy exists, SharedMaterial() returns it too, so it reads 2 here while the other
  // renderer still reads 1.
  EXPECT_EQ(ra.SharedMaterial()->GetFloat("_Glow"), 2.0f);
  EXPECT_EQ(&ra.GetMaterial(), ra.SharedMaterial().get());
}

}  // namespace
}  // namespace mc::test
