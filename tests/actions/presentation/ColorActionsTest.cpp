// Colour and sprite-colour actions in running machines.

#include <vector>

#include <gmock/gmock.h>

#include "engine/render/Renderer.h"
#include "tests/actions/presentation/PresentationTest.h"

namespace ludomat::testing {
namespace {

using engine::Color;

// Each test loads a machine on "Object" whose actions write colours into the variable c, advances
// it by whole frames and compares c, the float variables and the active state with values worked
// out by hand. Start values are written between Load and the first Frames call, because the
// actions run on entry during that frame. A test that loads a second machine first restarts and
// installs the kit modules again.
class ColorActionsTest : public PresentationTest {};

// Compares all four channels, alpha included, each strictly within 1e-5, for values that come out
// of float arithmetic. Colours stored unchanged are compared with EXPECT_EQ instead.
MATCHER_P(Near, expected, "") {
  return std::abs(arg.r - expected.r) < 1e-5f && std::abs(arg.g - expected.g) < 1e-5f &&
         std::abs(arg.b - expected.b) < 1e-5f && std::abs(arg.a - expected.a) < 1e-5f;
}

TEST_F(ColorActionsTest, InterpolateMovesThroughTheColoursThenStoresTheLastAndSendsItsEvent) {
  Load(R"({"$type": "Ludomat.Actions.ColorInterpolate", "colors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]],
           "time": 2, "storeColor": {"$var": "c"}, "finishEvent": "LEAVE"})");
  std::vector<Color> seen;
  // The cap of 80 frames ends the loop if the machine never leaves Test. The colour is read after
  // each frame, so the last entry is the one from the frame that finished.
  for (int n = 0; n < 80 && ActiveState("Object") == "Test"; ++n) {
    Frames(1);
    seen.push_back(ColorOf("c"));
  }
  // Three colours over 2 s give two segments of 1 s. A frame of 1/32 s is exact in binary, so
  // frame 16 lands on 0.5 s, halfway through the first segment.
  EXPECT_THAT(seen, ::testing::Contains(Near(Color(0.5f, 0.5f, 0.0f, 1.0f)))) << "elapsed 0.5: half red, half green";
  EXPECT_THAT(seen, ::testing::Contains(Near(Color(0.0f, 1.0f, 0.0f, 1.0f)))) << "elapsed 1: green";
  EXPECT_THAT(seen, ::testing::Contains(Near(Color(0.0f, 0.5f, 0.5f, 1.0f)))) << "elapsed 1.5";
  EXPECT_EQ(ActiveState("Object"), "Done");
  EXPECT_EQ(ColorOf("c"), Color(0, 0, 1, 1));
  EXPECT_THAT(EventNamesOf("Object"), ::testing::Contains("LEAVE"));
  // 2 seconds at 32 frames a second: it finishes on the first update past 2.
  EXPECT_GE(seen.size(), 64u);
  EXPECT_LE(seen.size(), 67u);
}

TEST_F(ColorActionsTest, InterpolateWithOneColourStoresItAndFinishesOnEntry) {
  Load(R"({"$type": "Ludomat.Actions.ColorInterpolate", "colors": [[0.2, 0.4, 0.6, 1]], "storeColor": {"$var": "c"}})");
  Frames(1);
  EXPECT_EQ(ActiveState("Object"), "Done");
  EXPECT_THAT(ColorOf("c"), Near(Color(0.2f, 0.4f, 0.6f, 1.0f)));
}

TEST_F(ColorActionsTest, RampSamplesClampedPositions) {
  // With two colours the positions run from 0 to 1: 0.25 gives a quarter grey, -1 clamps to black
  // and 5 to white. Position 1 is the last colour itself, with no next one to blend towards.
  const struct {
    float at;
    Color expected;
  } cases[] = {{0.25f, Color(0.25f, 0.25f, 0.25f, 1)}, {-1.0f, Color(0, 0, 0, 1)}, {5.0f, Color(1, 1, 1, 1)},
               {1.0f, Color(1, 1, 1, 1)}};
  for (const auto& c : cases) {
    Restart();
    InstallKitModulesWithTestActions();
    Load(R"({"$type": "Ludomat.Actions.ColorRamp", "colors": [[0, 0, 0, 1], [1, 1, 1, 1]], "sampleAt": )" +
         std::to_string(c.at) + R"(, "storeColor": {"$var": "c"}})");
    Frames(1);
    EXPECT_THAT(ColorOf("c"), Near(c.expected)) << "sample at " << c.at;
  }
  Restart();
  InstallKitModulesWithTestActions();
  Load(R"({"$type": "Ludomat.Actions.ColorRamp", "colors": [], "sampleAt": 0, "storeColor": {"$var": "c"}})");
  // A colour unlike any default, so that a write by the empty ramp would show.
  Machine().GetFsmColor("c")->Value = Color(0.1f, 0.2f, 0.3f, 0.4f);
  Frames(1);
  EXPECT_THAT(ColorOf("c"), Near(Color(0.1f, 0.2f, 0.3f, 0.4f))) << "an empty ramp stores nothing";
}

TEST_F(ColorActionsTest, ChannelSettersAndReaders) {
  Load(R"({"$type": "Ludomat.Actions.SetColorRGBA", "colorVariable": {"$var": "c"},
           "red": {"$none": true}, "green": {"$none": true}, "blue": {"$none": true}, "alpha": 0.5},
          {"$type": "Ludomat.Actions.GetColorRGBA", "color": {"$var": "c"}, "storeRed": {"$var": "r"},
           "storeGreen": {"$var": "g"}, "storeBlue": {"$var": "b"}, "storeAlpha": {"$var": "a"}})");
  Machine().GetFsmColor("c")->Value = Color(0.2f, 0.4f, 0.6f, 1.0f);
  Frames(1);
  EXPECT_THAT(ColorOf("c"), Near(Color(0.2f, 0.4f, 0.6f, 0.5f))) << "only the alpha changes";
  EXPECT_FLOAT_EQ(Machine().GetFsmFloat("r")->Value, 0.2f);
  EXPECT_FLOAT_EQ(Machine().GetFsmFloat("b")->Value, 0.6f);
  EXPECT_FLOAT_EQ(Machine().GetFsmFloat("a")->Value, 0.5f);

  Restart();
  InstallKitModulesWithTestActions();
  Load(R"({"$type": "Ludomat.Actions.SelectRandomColor", "colors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 1]],
           "weights": [0, 0, 1], "storeColor": {"$var": "c"}})");
  Frames(1);
  EXPECT_EQ(ColorOf("c"), Color(0, 0, 1, 1)) << "the only weighted colour";
  for (int n = 0; n < 5; ++n) {
    // Black is never in the list, so each re-entry has to store the colour anew to pass.
    Machine().GetFsmColor("c")->Value = Color::black();
    Machine().SetState("Test");  // enters again at once
    EXPECT_EQ(ColorOf("c"), Color(0, 0, 1, 1)) << "the only weighted colour";
  }
}

TEST_F(ColorActionsTest, SpriteColoursReadAndWriteTheKeptRenderer) {
  // The setter stands before the reader, so the first frame already reads the new green: (1, 1, 1,
  // 0.25) becomes (1, 0.5, 1, 0.25).
  Load(R"({"$type": "Ludomat.Actions.SetSpriteColorRGBA", "red": {"$none": true}, "green": 0.5,
           "blue": {"$none": true}, "alpha": {"$none": true}},
          {"$type": "Ludomat.Actions.GetSpriteColorRGBA", "color": {"$var": "c"}, "red": {"$var": "r"},
           "green": {"$var": "g"}, "alpha": {"$var": "a"}, "everyFrame": true})",
       R"({"$type": "UnityEngine.SpriteRenderer", "color": [1, 1, 1, 0.25]}, )");
  Frames(1);
  EXPECT_THAT(ColorOf("c"), Near(Color(1.0f, 0.5f, 1.0f, 0.25f)));
  EXPECT_FLOAT_EQ(Machine().GetFsmFloat("g")->Value, 0.5f);
  EXPECT_FLOAT_EQ(Machine().GetFsmFloat("a")->Value, 0.25f);
  // The reader repeats: a later change of the sprite colour shows up.
  HostOf("Object").gameObject()->GetComponent<engine::SpriteRenderer>()->setColor(Color(0, 0, 0, 1));
  // The setter has no everyFrame, so it does not put green back to 0.5 here.
  Frames(1);
  EXPECT_THAT(ColorOf("c"), Near(Color(0, 0, 0, 1)));
}

}  // namespace
}  // namespace ludomat::testing
