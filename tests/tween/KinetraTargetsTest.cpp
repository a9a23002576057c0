// Target generation and value application for every kind of tween, from the tables'
// start and end slots to what the appliers write.

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/scene/Transform.h"
#include "tests/tween/TweenTestKit.h"
#include "tween/Kinetra.h"

namespace ludomat::tween {
namespace {

using engine::Color;
using engine::Vector3;
using engine::rt::Box;

class KinetraTargetsTest : public testing::TweenTest {
 protected:
  // Launches, runs the first frame (start, generation, the first apply) and returns it.
  Kinetra& Generated(const engine::Ref<engine::GameObject>& object,
                     std::initializer_list<std::pair<std::string_view, Box>> entries) {
    Launch(object, entries);
    Frames(1);
    auto tweens = object->GetComponents<Kinetra>();
    EXPECT_FALSE(tweens.empty()) << ::testing::PrintToString(EngineLog());
    return *tweens.back();
  }
};

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(KinetraTargetsTest, RotationsTakeTheShortWayAndRotateByCountsTurns) {
  struct Case {
    Vector3 start;
    const char* method;
    const char* key;
    float y;  // the y value, or the y of an amount vector
    Vector3 end;
  } cases[] = {
      {{0, 350, 0}, "to", "y", 10.0f, {0, 370, 0}},
      {{0, 10, 0}, "to", "y", 350.0f, {0, -10, 0}},
      {{0, 30, 0}, "by", "amount", 1.0f, {0, 390, 0}},
      {{0, 30, 0}, "add", "y", 45.0f, {0, 75, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.key);
    Fresh();
    auto object = MakeObject();
    object->transform()->setEulerAngles(c.start);
    // Boxes are made after Fresh(): a boxed vector belongs to the registry it was made in.
    const Box value = std::string_view(c.key) == "amount" ? Box::From(Vector3(0, c.y, 0)) : Box(c.y);
    Kinetra& k = Generated(object, {{"type", Box("rotate")}, {"method", Box(c.method)}, {c.key, value}});
    ExpectNear(k.vector3Targets()[1], c.end, 1e-3f);
  }
  Fresh();
  auto object = MakeObject();
  object->transform()->setEulerAngles({0, 30, 0});
  Kinetra& k = Generated(object, {{"type", Box("rotate")}, {"method", Box("by")}, {"amount", Box::From(Vector3(0, 1, 0))},
                                  {"speed", Box(60.0f)}});
  EXPECT_FLOAT_EQ(k.time(), 6.0f);
}

TEST_F(KinetraTargetsTest, MovesToPointsAndAlongPaths) {
  auto object = MakeObject();
  object->transform()->setPosition({1, 1, 1});
  Kinetra& text = Generated(object, {{"type", Box("move")}, {"method", Box("to")}, {"position", Box("there")}});
  ExpectNear(text.vector3Targets()[1], {1, 1, 1});  // an unsupported kind leaves the end at the start

  Fresh();
  object = MakeObject();
  // Standing on the first node: no extra node; the length runs through all four control
  // points, so speed 10 gives 3 seconds.
  const std::vector<Vector3> path = {{0, 0, 0}, {10, 0, 0}};
  Kinetra& k = Generated(object, {{"type", Box("move")}, {"method", Box("to")}, {"path", Box::From(path)},
                                  {"speed", Box(10.0f)}});
  ASSERT_EQ(k.vector3Targets().size(), 4u);
  ExpectNear(k.vector3Targets()[0], {-10, 0, 0});
  ExpectNear(k.vector3Targets()[3], {20, 0, 0});
  EXPECT_NEAR(k.time(), 3.0f, 1e-3f);

  Fresh();
  object = MakeObject();
  object->transform()->setPosition({0, 5, 0});
  Kinetra& extra = Generated(object, {{"type", Box("move")}, {"method", Box("to")}, {"path", Box::From(path)}});
  ASSERT_EQ(extra.vector3Targets().size(), 5u);
  ExpectNear(extra.vector3Targets()[1], {0, 5, 0});
  Fresh();
  object = MakeObject();
  object->transform()->setPosition({0, 5, 0});
  Kinetra& skip = Generated(object, {{"type", Box("move")}, {"method", Box("to")}, {"path", Box::From(path)},
                                     {"movetopath", Box(false)}, {"easetype", Box("linear")}});
  EXPECT_EQ(skip.vector3Targets().size(), 4u);
  Frames(20);
  // From the first node to the last (a path has no end step: the default curve, which
  // misses its end, would stop just short).
  ExpectNear(object->transform()->position(), {10, 0, 0});
}

TEST_F(KinetraTargetsTest, ColourRowsFollowTheHolderAndTheAlphaKeys) {
  auto object = MakeObject();
  auto renderer = object->AddComponent<engine::MeshRenderer>();
  std::vector<engine::Ref<engine::Material>> materials;
  for (float r : {0.1f, 0.2f, 0.3f}) {
    auto m = engine::Material::Create();
    m->SetColor("_SpecColor", Color(r, 0, 0, 1));
    materials.push_back(m);
  }
  renderer->setSharedMaterials(materials);
  Kinetra& k = Generated(object, {{"type", Box("color")}, {"method", Box("to")}, {"colorproperty", Box("_speccolor")},
                                  {"color", Box::From(Color(0, 1, 0, 1))}, {"alpha", Box(0.5f)}, {"time", Box(0.1f)}});
  ASSERT_EQ(k.colorTargets().size(), 3u);
  EXPECT_FLOAT_EQ(k.colorTargets()[2][0].r, 0.3f);
  EXPECT_FLOAT_EQ(k.colorTargets()[2][1].a, 0.5f);
  Frames(3);
  EXPECT_EQ(renderer->materials()[1]->GetColor("_SpecColor"), Color(0, 1, 0, 0.5f));

  Fresh();
  object = MakeObject();
  Kinetra& amount = Generated(object, {{"type", Box("color")}, {"method", Box("to")}, {"alpha", Box(0.5f)},
                                       {"amount", Box(0.25f)}});
  ASSERT_EQ(amount.colorTargets().size(), 1u);  // no holder: one row of zeros
  EXPECT_EQ(amount.colorTargets()[0][0], Color(0, 0, 0, 0));
  EXPECT_FLOAT_EQ(amount.colorTargets()[0][1].a, 0.25f);
}

TEST_F(KinetraTargetsTest, PunchAndShakeOffsets) {
  auto object = MakeObject();
  Launch(object, {{"type", Box("punch")}, {"method", Box("position")}, {"amount", Box::From(Vector3(1, 0, 0))},
                  {"easetype", Box(32)}, {"time", Box(1.0f)}});
  Frames(2);  // applied at 0 and 0.1
  EXPECT_NEAR(object->transform()->position().x, 0.4330127f, 1e-4f);
  EXPECT_FLOAT_EQ(object->transform()->position().y, 0.0f);
  Frames(12);
  EXPECT_NEAR(object->transform()->position().x, 0.0f, 1e-5f);  // the punch ends at rest

  Fresh();
  object = MakeObject();
  Launch(object, {{"type", Box("shake")}, {"method", Box("position")}, {"amount", Box::From(Vector3(2, 0, 0))},
                  {"time", Box(0.4f)}});
  Frames(4);  // applied at 0, 0.25, 0.5 and 0.75
  EXPECT_LE(std::abs(object->transform()->position().x), 0.5f + 1e-5f);
  EXPECT_EQ(object->transform()->position().y, 0.0f);
  Frames(2);
  ExpectNear(object->transform()->position(), {0, 0, 0});
}

TEST_F(KinetraTargetsTest, ValueSpeedSoundAndAudio) {
  auto object = MakeObject();
  Kinetra& value = Generated(object, {{"type", Box("value")}, {"method", Box("float")}, {"from", Box(10.0f)},
                                      {"to", Box(4.0f)}, {"speed", Box(2.0f)}});
  EXPECT_FLOAT_EQ(value.time(), 3.0f);

  Fresh();
  object = MakeObject();
  const auto clip = engine::AudioClip::Create("beep", 2 * 8000, 1, 8000);
  Kinetra& sound = Generated(object, {{"type", Box("sound")}, {"audioclip", Box::From(clip)}, {"pitch", Box(2.0f)}});
  EXPECT_FLOAT_EQ(sound.time(), 1.0f);
  auto source = object->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(source);
  EXPECT_FALSE(source->playOnAwake());

  Fresh();
  object = MakeObject();
  Launch(object, {{"type", Box("audio")}, {"method", Box("to")}, {"volume", Box(0.5f)}});
  Frames(2);
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 1u);  // no source: the tween is gone
  EXPECT_TRUE(object->GetComponents<Kinetra>().empty());
}

}  // namespace
}  // namespace ludomat::tween
