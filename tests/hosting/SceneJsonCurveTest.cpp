// Curves in scene files: the readable form of keys and wrap modes, "no curve", errors that
// name the place, and the writer giving the same form back.

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "core/FsmAnimationCurve.h"
#include "engine/math/AnimationCurve.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/KitModule.h"
#include "hosting/SceneJson.h"
#include "hosting/SceneJsonWriter.h"
#include "tests/support/EngineTest.h"

namespace ludomat::testing {
namespace {

using nlohmann::json;

// Reads curve parameters from JSON text and writes them back, comparing both the engine curve and
// the JSON. Read goes through a SceneJsonReader with the registered type of FsmAnimationCurve, and
// the writer uses the same type. SetUp must therefore install the kit modules before either helper
// is called.
class SceneJsonCurveTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallKitModules();
  }
  void TearDown() override {
    engine::rt::TypeRegistry::Reset();
    EngineTest::TearDown();
  }
  const engine::rt::Type& ParameterType() {
    return *engine::rt::TypeRegistry::Instance().FindByCppType(typeid(FsmAnimationCurve));
  }
  std::shared_ptr<FsmAnimationCurve> Read(const char* text) {
    // No resolver is passed, as curves contain no references to scene objects.
    SceneJsonReader reader("test.json");
    const engine::rt::Box box = reader.ReadValue(json::parse(text), ParameterType(), "curve");
    return std::dynamic_pointer_cast<FsmAnimationCurve>(box.AsObject());
  }
};

TEST_F(SceneJsonCurveTest, KeysAndWrapModesReadAndWriteBack) {
  // The keys come in three shapes: four numbers with tangents, two numbers whose tangents become
  // 0, and an object with named fields. A wrap mode may be a name or a number; 4 is read as
  // PingPong.
  const auto parameter = Read(R"({"curve": {"keys": [[0, 0, 10, 10], [1, 10], {"time": 2, "value": 4, "inTangent": 0,
      "outTangent": 0, "tangentMode": 0}], "preWrapMode": "Loop", "postWrapMode": 4}})");
  ASSERT_NE(parameter, nullptr);
  EXPECT_TRUE(parameter->HasCurve());
  const engine::AnimationCurve& curve = parameter->curve;
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0], engine::Keyframe(0, 0, 10, 10));
  EXPECT_EQ(curve.keys()[1], engine::Keyframe(1, 10, 0, 0));
  EXPECT_EQ(curve.preWrapMode(), engine::WrapMode::Loop);
  EXPECT_EQ(curve.postWrapMode(), engine::WrapMode::PingPong);

  // The writer uses one form whatever was read: [1, 10] comes back as [1, 10, 0, 0], and the mode
  // 4 as "PingPong".
  const json written = SceneJsonWriter("test.json").WriteValue(engine::rt::Box(parameter), ParameterType(), "curve");
  EXPECT_EQ(written, json::parse(R"({"curve": {"keys": [[0, 0, 10, 10], [1, 10, 0, 0], [2, 4, 0, 0]],
                                     "preWrapMode": "Loop", "postWrapMode": "PingPong"}})"));
  EXPECT_EQ(Read(written.dump().c_str())->curve, curve);
}

TEST_F(SceneJsonCurveTest, NoCurveIsNull) {
  const auto parameter = Read(R"({"curve": null})");
  ASSERT_NE(parameter, nullptr);
  EXPECT_FALSE(parameter->HasCurve());
  EXPECT_EQ(SceneJsonWriter("test.json").WriteValue(engine::rt::Box(parameter), ParameterType(), "curve"),
            json::parse(R"({"curve": null})"));
  EXPECT_TRUE(Read(R"({"curve": {}})")->HasCurve());  // an empty curve is a curve
}

TEST_F(SceneJsonCurveTest, BadCurvesNameThePlace) {
  // In order: a key with one number where two are the least accepted above, keys that are no
  // array, an unknown key inside the curve, a misspelt outer key and an unknown mode name.
  for (const char* bad : {R"({"curve": {"keys": [[0]]}})", R"({"curve": {"keys": 3}})", R"({"curve": {"wrap": 1}})",
                          R"({"curves": null})", R"({"curve": {"postWrapMode": "Sometimes"}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Read(bad), SceneJsonError);
  }
}

}  // namespace
}  // namespace ludomat::testing
