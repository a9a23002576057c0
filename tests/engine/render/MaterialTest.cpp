// Materials by property name, a renderer's own and shared materials, and the light's limits.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

class MaterialTest : public ludomat::testing::EngineTest {};

// "_Color" and "_MainTex" reach the same values as color() and mainTextureScale(); other names are
// stored as they are set and read back a default until then: black for a colour, (1, 1) for a
// texture scale.
TEST_F(MaterialTest, PropertiesByNameWithTheMainNamesOnTheFields) {
  auto m = Material::Create("M");
  EXPECT_EQ(m->GetColor("_Color"), Color::white());
  EXPECT_EQ(m->GetColor("_Tint"), Color::black()) << "never set";
  m->SetColor("_Color", Color::red());
  EXPECT_EQ(m->color(), Color::red());
  m->SetTextureScale("_MainTex", Vector2(2, 3));
  EXPECT_EQ(m->mainTextureScale(), Vector2(2, 3));
  EXPECT_EQ(m->GetTextureScale("_Bump"), Vector2(1, 1));
  m->SetTextureOffset("_Bump", Vector2(0.5f, 0));
  EXPECT_EQ(m->GetTextureOffset("_Bump"), Vector2(0.5f, 0));
  EXPECT_FALSE(m->GetTexture("_Bump").exists());
  m->SetFloat("", 4.0f);
  EXPECT_EQ(m->GetFloat(""), 4.0f) << "an empty name is a name like any other";
  // An offset alone is enough to make the property exist, although no texture was set under that
  // name.
  EXPECT_TRUE(m->HasProperty("_Bump"));
  EXPECT_FALSE(m->HasProperty("_Other"));
}

TEST_F(MaterialTest, TheRendererCopiesItsSharedMaterialOnceAndItsCopyMakesItsOwn) {
  auto asset = Material::Create("Stone");
  auto go = GameObject::Create("A");
  auto r = go->AddComponent<MeshRenderer>();
  EXPECT_FALSE(r->material().exists()) << "no materials";
  r->setSharedMaterials({asset, asset});
  // The first read of material() copies the first shared entry and keeps the copy, so the second
  // read below returns the same object.
  const auto own = r->material();
  EXPECT_NE(own, asset);
  EXPECT_EQ(own->name(), "Stone (Instance)");
  EXPECT_EQ(r->material(), own);
  EXPECT_EQ(r->sharedMaterials()[1], asset) << "only the first is copied by material";
  // materials() copies the entries that are still shared and leaves the existing copy in place,
  // hence own at index 0 and a new object at index 1.
  const auto all = r->materials();
  EXPECT_EQ(all[0], own);
  EXPECT_NE(all[1], asset);
  // Setting the shared material again replaces the renderer's own copy.
  r->setSharedMaterial(asset);
  EXPECT_NE(r->material(), asset) << "a shared material is copied again";

  auto copy = Object::Instantiate(go);
  auto r2 = copy.as<GameObject>()->GetComponent<Renderer>();
  // Compared before r2->material() is read, since that read gives the new renderer a material of
  // its own.
  EXPECT_EQ(r2->sharedMaterials(), r->sharedMaterials()) << "the copy shares the original's materials";
  EXPECT_NE(r2->material(), r->material()) << "and makes its own on its first read";
}

// Values outside a limit are moved to it, not refused: an angle of 0 becomes 1 and 400 becomes
// 179.
TEST_F(MaterialTest, LightsApplyTheEnginesLimits) {
  auto light = GameObject::Create("L")->AddComponent<Light>();
  light->setSpotAngle(0.0f);
  EXPECT_EQ(light->spotAngle(), 1.0f);
  light->setSpotAngle(400.0f);
  EXPECT_EQ(light->spotAngle(), 179.0f);
  light->setIntensity(-1.0f);
  EXPECT_EQ(light->intensity(), 0.0f);
  light->setShadowStrength(2.0f);
  EXPECT_EQ(light->shadowStrength(), 1.0f);
  // NaN compares false with every number, so it needs handling apart from the limits; 10 is the
  // range the light had from the start.
  light->setRange(NAN);
  EXPECT_EQ(light->range(), 10.0f) << "not a number keeps the value";
}

}  // namespace
