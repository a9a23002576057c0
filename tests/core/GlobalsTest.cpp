// The globals asset: loaded once for the run from the resources, an empty instance
// without one, the editor's play-time copy, and its event names.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CoreTexts.h"
#include "core/FsmEvent.h"
#include "core/FsmVariableSet.h"
#include "core/LudomatGlobals.h"
#include "engine/player/Application.h"
#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TextAsset.h"
#include "tests/core/CoreTest.h"

namespace ludomat {
namespace {

using testing::CoreTest;

// Puts a resource under the globals name, as JSON on disk or as a registered object, and checks
// what the shared instance becomes on first use. The load happens inside Instance or Initialize
// and sets a mark that makes later calls return without loading. So a test has to prepare its
// resource and the editor flag before that first call, or reset the mark afterwards. Variable
// lookups on a fresh, empty set serve as the second way to see which globals are in force.
class GlobalsTest : public CoreTest {
 protected:
  // The number goes into the JSON through std::to_string, so 2.0f is written as 2.000000. Whole
  // numbers like those used here read back exactly, which lets the tests compare floats with
  // EXPECT_EQ.
  void WriteGlobals(float wait) {
    WriteResource(texts::kGlobalsResourceName,
                  R"({"$type": "Ludomat.LudomatGlobals",
                      "Variables": {"FloatVariables": [{"Name": "wait", "Value": )" +
                      std::to_string(wait) + R"(}]},
                      "Events": ["GAME OVER"]})");
  }
};

TEST_F(GlobalsTest, AssetIsLoadedOnceForTheRun) {
  WriteGlobals(2.0f);
  EXPECT_FALSE(LudomatGlobals::Initialized());
  auto first = LudomatGlobals::Instance();
  ASSERT_TRUE(first.exists());
  EXPECT_TRUE(LudomatGlobals::Initialized());
  EXPECT_EQ(first->Variables->FindFsmFloat("wait")->Value, 2.0f);
  EXPECT_EQ(first->Events, std::vector<std::string>{"GAME OVER"});

  // A second host waking in the same run: no new load, whatever the file now says.
  WriteGlobals(5.0f);
  // With the old asset still cached, a second load would also give 2.0 and the checks below could
  // not tell it from no load.
  engine::Resources::setRoot(ResourcesFolder().string());  // drops the resource cache
  LudomatGlobals::Initialize();
  EXPECT_EQ(LudomatGlobals::Instance(), first);
  // The set is new and empty, so the 2.0 can come only from the globals, through the set's
  // fallback to them.
  EXPECT_EQ(FsmVariableSet().GetFsmFloat("wait")->Value, 2.0f);

  // Only a reset of the mark loads it again.
  LudomatGlobals::ResetInitialization();
  EXPECT_EQ(LudomatGlobals::Instance()->Variables->FindFsmFloat("wait")->Value, 5.0f);
}

TEST_F(GlobalsTest, WithoutAnAssetTheInstanceIsEmpty) {
  auto globals = LudomatGlobals::Instance();
  ASSERT_TRUE(globals.exists());
  EXPECT_TRUE(globals->Variables->GetAllNamedVariables().empty());
  EXPECT_TRUE(globals->Events.empty());
  // A name found neither in the set nor in the globals still yields a usable variable of that
  // name, and the globals do not gain it.
  auto v = FsmVariableSet().GetFsmFloat("anything");
  EXPECT_EQ(v->Name, "anything");
  EXPECT_FALSE(globals->Variables->ContainsVariable(v.get()));
  EXPECT_TRUE(LudomatGlobals::IsPlaying());
  EXPECT_FALSE(LudomatGlobals::IsEditor());
}

TEST_F(GlobalsTest, PlayingInTheEditorWorksOnACopy) {
  WriteGlobals(2.0f);
  engine::Application::setIsEditor(true);
  auto globals = LudomatGlobals::Instance();
  EXPECT_TRUE(LudomatGlobals::IsPlayingInEditor());
  EXPECT_TRUE(LudomatGlobals::IsEditor());
  globals->Variables->FindFsmFloat("wait")->Value = 9.0f;
  // Loading the resource directly gives the stored asset, a different object from the instance in
  // use. The 9.0 written above therefore stays in the copy and the asset keeps its 2.0.
  auto stored = engine::Resources::Load<LudomatGlobals>(texts::kGlobalsResourceName);
  ASSERT_TRUE(stored.exists());
  EXPECT_NE(stored, globals);
  EXPECT_EQ(stored->Variables->FindFsmFloat("wait")->Value, 2.0f);
  EXPECT_EQ(globals->Events, stored->Events);
}

TEST_F(GlobalsTest, AResourceOfAnotherClass) {
  auto text = engine::Ref<engine::Object>(std::make_shared<engine::TextAsset>("LudomatGlobals", std::vector<std::uint8_t>{}));
  engine::Resources::Register(texts::kGlobalsResourceName, text);
  // In the editor's play mode it is a cast error, and the next use tries again.
  engine::Application::setIsEditor(true);
  // The throw leaves the mark unset, so the Initialize call further down makes a real attempt
  // instead of returning at once.
  EXPECT_THROW(LudomatGlobals::Initialize(), engine::rt::InvalidCastException);
  EXPECT_FALSE(LudomatGlobals::Initialized());
  // In the player there is no instance at all; lookups still work.
  engine::Application::setIsEditor(false);
  LudomatGlobals::Initialize();
  EXPECT_TRUE(LudomatGlobals::Initialized());
  // The mark can be set while there is no instance, so Initialized does not promise that Instance
  // can be dereferenced.
  EXPECT_FALSE(LudomatGlobals::Instance().isSet());
  EXPECT_EQ(FsmVariableSet().GetFsmInt("x")->Name, "x");
  EXPECT_EQ(FsmVariableSet::GetGlobalVariables(), nullptr);
}

TEST_F(GlobalsTest, ABrokenAssetIsLoggedAndLeavesAnEmptyInstance) {
  // The member name is misspelt on purpose: the reader has to reject a key it does not know.
  WriteResource(texts::kGlobalsResourceName, R"({"$type": "Ludomat.LudomatGlobals", "Variabels": {}})");
  // Recording starts before the first Instance call because the load, and so the logged exception,
  // happens inside it.
  auto log = engine::Debug::Record();
  auto globals = LudomatGlobals::Instance();
  ASSERT_TRUE(globals.exists());
  EXPECT_TRUE(globals->Variables->GetAllNamedVariables().empty());
  ASSERT_EQ(log->count(engine::LogType::Exception), 1u);
  const std::string message = log->entries().front().message;
  // The one logged message has to lead to the mistake, so it names both the resource file and the
  // offending key.
  EXPECT_NE(message.find("LudomatGlobals.json"), std::string::npos) << message;
  EXPECT_NE(message.find("\"Variabels\""), std::string::npos) << message;
}

TEST_F(GlobalsTest, AddEventAppendsTheNameAndMarksTheRegisteredEventGlobal) {
  auto globals = LudomatGlobals::Instance();
  auto first = globals->AddEvent("WIN");
  auto second = globals->AddEvent("WIN");
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first->IsGlobal());
  // The list takes a duplicate name as it comes, while both calls return the one registered event:
  // two entries, one event.
  EXPECT_EQ(globals->Events, (std::vector<std::string>{"WIN", "WIN"}));
  EXPECT_EQ(FsmEvent::FindEvent("WIN"), first);
}

}  // namespace
}  // namespace ludomat
