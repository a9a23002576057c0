// The launch operations: words, defaults, transform copies, the from operations' jump to
// the start, colour over children, the value tween's checks.

#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/scene/Transform.h"
#include "tests/tween/TweenTestKit.h"
#include "tween/Kinetra.h"
#include "tween/KinetraRegistry.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {
namespace {

using engine::Color;
using engine::Vector3;
using engine::rt::Box;
using KinetraLaunchOpsTest = testing::TweenTest;

// The registry puts new tables at the front. Call this only while a table is registered, because
// front() on an empty vector is undefined.
ArgsPtr Newest() { return KinetraRegistry::Snapshot().front(); }

TEST_F(KinetraLaunchOpsTest, WordsDefaultsAndTransformCopies) {
  auto object = MakeObject();
  auto marker = MakeObject("Marker");
  marker->transform()->setPosition({4, 5, 6});
  marker->transform()->setLocalScale({2, 2, 2});
  // The capital in "Position" is cleaned away, and a transform given as position is replaced by
  // values copied from it, its scale among them.
  Kinetra::KinetraMoveTo(object, KinetraArgs::Make({{"Position", Box::From(marker->transform())}, {"time", Box(1)}}));
  ArgsPtr move = Newest();
  EXPECT_EQ(move->Get("type"), Box("move"));
  EXPECT_EQ(move->Get("method"), Box("to"));
  EXPECT_EQ(move->Get("position"), Box::From(Vector3(4, 5, 6)));
  EXPECT_EQ(move->Get("scale"), Box::From(Vector3(2, 2, 2)));
  // Moving the marker after the launch shows that the tween holds a copy and does not follow the
  // transform.
  marker->transform()->setPosition({0, 0, 0});
  // One second needs ten update frames and a completion frame; the twelfth is spare.
  Frames(12);
  EXPECT_EQ(object->transform()->position(), Vector3(4, 5, 6));  // the end read at launch

  // A punch replaces any ease type it is given, here the 3, with its own kind.
  Kinetra::KinetraPunchScale(object, KinetraArgs::Make({{"amount", Box::From(Vector3(0, 1, 0))}, {"easetype", Box(3)}}));
  EXPECT_EQ(Newest()->Get("easetype"), Box(static_cast<std::int32_t>(EaseKind::Punch)));
  Kinetra::KinetraAudioTo(object, 0.5f, 1.0f, 1.0f);
  EXPECT_EQ(Newest()->Get("easetype"), Box(static_cast<std::int32_t>(EaseKind::Linear)));
  Kinetra::KinetraColorTo(object, KinetraArgs::Make({{"easetype", Box("spring")}}));
  // A given ease type overrides the default and is still the text here, not yet turned into a
  // kind.
  EXPECT_EQ(Newest()->Get("easetype"), Box("spring"));
}

TEST_F(KinetraLaunchOpsTest, FromOperationsJumpToTheStartAndTweenBack) {
  auto object = MakeObject();
  object->transform()->setPosition({1, 0, 0});
  // The object jumps to the given point during the call, and its old position becomes the end of
  // the launched tween.
  Kinetra::KinetraMoveFrom(object, Vector3(0, 3, 0), 0.3f);
  EXPECT_EQ(object->transform()->position(), Vector3(0, 3, 0));
  EXPECT_EQ(Newest()->Get("position"), Box::From(Vector3(1, 0, 0)));
  // Three update frames and a completion frame cover 0.3 s, with one frame to spare.
  Frames(5);
  EXPECT_EQ(object->transform()->position(), Vector3(1, 0, 0));

  // A path whose last point is where the object stands is launched as given.
  const std::vector<Vector3> path = {{5, 0, 0}, {1, 0, 0}};
  Kinetra::KinetraMoveFrom(object, KinetraArgs::Make({{"path", Box::From(path)}}));
  EXPECT_EQ(object->transform()->position(), Vector3(5, 0, 0));
  std::vector<Vector3> launched;
  // Ends the test if the box does not hold a list of points, before the lists are compared.
  ASSERT_TRUE(Newest()->Get("path").TryGet(launched));
  EXPECT_EQ(launched, path);

  object->transform()->setEulerAngles({0, 0, 0});
  // The object now stands at (5, 0, 0), so the direction is (5, 10, 0). The axis word keeps the
  // yaw of 90 degrees and drops the pitch.
  Kinetra::KinetraLookFrom(object, KinetraArgs::Make({{"looktarget", Box::From(Vector3(10, 10, 0))}, {"axis", Box("y")}}));
  EXPECT_FLOAT_EQ(object->transform()->eulerAngles().x, 0.0f);
  EXPECT_NEAR(object->transform()->eulerAngles().y, 90.0f, 1e-3f);
  // Having turned to the target at once, the operation launches an ordinary rotation back.
  EXPECT_EQ(Newest()->Get("type"), Box("rotate"));
}

TEST_F(KinetraLaunchOpsTest, ColourFromCoversChildrenAndLeavesTheCallersTable) {
  auto parent = MakeObject("Parent");
  for (const char* name : {"A", "B"}) {
    auto child = MakeObject(name);
    child->transform()->SetParent(parent->transform());
    child->AddComponent<engine::Light>()->setColor({1, 1, 1, 1});
  }
  auto light = parent->AddComponent<engine::Light>();
  light->setColor({1, 1, 1, 1});
  const ArgsPtr caller = KinetraArgs::Make({{"color", Box::From(Color(1, 0, 0, 1))}, {"amount", Box(0.2f)},
                                            {"alpha", Box(0.7f)}, {"time", Box(1)}});
  Kinetra::KinetraColorFrom(parent, caller);
  const auto tables = KinetraRegistry::Snapshot();
  // One table for each of the two children and one for the parent.
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_FALSE(tables[0]->Contains("ischild"));  // the parent's, launched last
  EXPECT_EQ(tables[1]->Get("ischild"), Box(true));
  EXPECT_EQ(tables[2]->Get("ischild"), Box(true));
  EXPECT_EQ(light->color(), Color(1, 0, 0, 0.2f));  // amount wins over alpha
  // The amount was used up for the start colour, and removing it keeps it out of the launched
  // table. The unused alpha stays.
  EXPECT_FALSE(tables[0]->Contains("amount"));
  EXPECT_TRUE(tables[0]->Contains("alpha"));
  // The tween's end is the colour the light had before the jump.
  EXPECT_EQ(tables[0]->Get("color"), Box::From(Color(1, 1, 1, 1)));
  EXPECT_TRUE(caller->Contains("amount"));
  // Cleaning still turns the caller's numbers into floats in place, although the keys are edited
  // in a copy.
  EXPECT_EQ(caller->Get("time"), Box(1.0f));

  // No frame follows, so the count of 1 below also shows that stopping empties the registry at
  // once.
  Kinetra::KinetraStop();
  Kinetra::KinetraColorTo(parent, KinetraArgs::Make({{"includechildren", Box(false)}, {"a", Box(0)}}));
  EXPECT_EQ(KinetraRegistry::Count(), 1);
}

TEST_F(KinetraLaunchOpsTest, ValueToPicksItsMethodByTheStartValue) {
  auto object = MakeObject();
  // The integers are cleaned to floats first, which is why the method is "float".
  Kinetra::KinetraValueTo(object, KinetraArgs::Make({{"from", Box(1)}, {"to", Box(2)}, {"onupdate", Box("Changed")}}));
  EXPECT_EQ(Newest()->Get("method"), Box("float"));
  Kinetra::KinetraValueTo(object, KinetraArgs::Make({{"from", Box::From(Vector3())}, {"to", Box::From(Vector3(1, 1, 1))},
                                                     {"onupdate", Box("Changed")}}));
  EXPECT_EQ(Newest()->Get("method"), Box("vector3"));
  // A text has no matching method, and the next call lacks an onupdate to report to. Each logs an
  // error and registers nothing, leaving the two tables from above.
  Kinetra::KinetraValueTo(object, KinetraArgs::Make({{"from", Box("a")}, {"to", Box("b")}, {"onupdate", Box("Changed")}}));
  Kinetra::KinetraValueTo(object, KinetraArgs::Make({{"from", Box(1)}, {"to", Box(2)}}));
  EXPECT_EQ(KinetraRegistry::Count(), 2);
  EXPECT_EQ(engineLog->count(engine::LogType::Error), 2u);

  // Warming up must leave no trace: a few frames later the object has not moved.
  Kinetra::KinetraWarmUp(object);
  Frames(3);
  EXPECT_EQ(object->transform()->position(), Vector3(0, 0, 0));
}

}  // namespace
}  // namespace ludomat::tween
