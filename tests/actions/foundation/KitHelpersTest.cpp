// The kit's helper types and relay components against running machines: event references
// sent to targets through the shared sender, the event sender, machine and variable
// targets and references, the settings' name registry, the broadcaster and the state
// behaviour an animator calls (its hooks called directly).

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "core/FsmVariableSet.h"
#include "engine/player/ScriptMessages.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ScriptableObject.h"
#include "hosting/KitHelpers.h"
#include "hosting/KitUtilTexts.h"
#include "hosting/LudomatFSM.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

// Two objects with a machine each that goes from Idle to Got on PING; Left also has a
// float "speed".
class KitHelpersTest : public ActionTest {
 protected:
  // PING leads from Idle to Got and from Got back to Idle, so a second delivery undoes the first.
  // The tests rely on this: an active state tells whether a machine got an odd or an even number
  // of events.
  void SetUp() override {
    ActionTest::SetUp();
    // The variables text is spliced in as raw JSON, so it has to be a complete object; a machine
    // without variables passes "{}", not an empty string.
    const auto machine = [](const char* name, const char* variables) {
      return std::string(R"({"Name": ")") + name + R"(", "StartState": "Idle", "Variables": )" + variables + R"(,
        "States": [{"Name": "Idle", "Transitions": [{"FsmEvent": "PING", "ToState": "Got"}]},
                   {"Name": "Got", "Transitions": [{"FsmEvent": "PING", "ToState": "Idle"}]}]})";
    };
    // An empty result means that the scene did not load. The fatal assertion in SetUp keeps the
    // test body from running with empty object references.
    ASSERT_FALSE(LoadScene(R"({"$type": "Scene", "name": "Test", "objects": [
      {"$id": 1, "name": "Left", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm": )" +
                           machine("Left", R"({"FloatVariables": [{"Name": "speed", "Value": 3}]})") + R"(}]},
      {"$id": 3, "name": "Right", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm": )" +
                           machine("Right", "{}") + R"(}]}]})")
                     .empty());
    // One frame runs before the lookups, so every test begins with both machines started and in
    // Idle.
    Frames(1);
    left = engine::GameObject::Find("Left");
    right = engine::GameObject::Find("Right");
  }
  // Counts the sender objects by name instead of looking for one, so that a second shared sender
  // made by mistake shows up as 2.
  static int SenderObjects() {
    int count = 0;
    for (const auto& go : engine::GameObject::FindObjectsOfType<engine::GameObject>())
      if (go->name() == texts::kEventSenderObjectName) ++count;
    return count;
  }
  engine::Ref<engine::GameObject> left, right;
};

// Followed through the sends with a target, Left goes Idle, Got, Idle and Right goes Idle, Got,
// Idle. Each step changes only the machines its target names, so a stray delivery would show in
// the state of the other one.
TEST_F(KitHelpersTest, EventReferencesGoToTheirTargetFromOneSharedSender) {
  const LudomatEventRef ping("PING");
  EXPECT_EQ(ping.defaultName, "PING");
  // Sending without a target succeeds but moves no machine: had PING reached Left here, the send
  // to Left below would bring it back to Idle instead of to Got.
  EXPECT_TRUE(ping.Send({}, nullptr));
  EXPECT_EQ(SenderObjects(), 1) << "made even without a target";

  // The second argument says whether children are included; false is what ToString reports as
  // "without children" further down.
  LudomatEventTarget toLeft(LudomatEventTarget::GivenObject, false);
  toLeft.gameObject = left;
  EXPECT_TRUE(ping.Send({}, &toLeft));
  EXPECT_EQ(ActiveState("Left"), "Got");
  EXPECT_EQ(ActiveState("Right"), "Idle");
  EXPECT_EQ(SenderObjects(), 1);

  // A broadcast flips both machines at once, so they swap states: Left returns to Idle while Right
  // leaves it for the first time.
  LudomatEventTarget all(LudomatEventTarget::AllMachines, false);
  ping.Send({}, &all);
  EXPECT_EQ(ActiveState("Left"), "Idle");
  EXPECT_EQ(ActiveState("Right"), "Got");
  LudomatEventTarget host(LudomatEventTarget::GivenHost, false);
  host.fsmComponent = right->GetComponent<LudomatFSM>();
  ping.Send({}, &host);
  EXPECT_EQ(ActiveState("Right"), "Idle");
  // Kind 4 reaches neither machine here, yet Send still returns true. The result therefore does
  // not tell whether an event was delivered; only the machine's state does.
  LudomatEventTarget unknown(4, false);
  EXPECT_TRUE(ping.Send({}, &unknown));
  EXPECT_EQ(ActiveState("Right"), "Idle");

  // Once the sender object is gone, the next send makes a new one.
  engine::Object::DestroyImmediate(LudomatEventRef::SharedSender()->gameObject());
  // DestroyImmediate takes effect at once, so this send has to notice that the cached sender is
  // dead. A count of 1 means that it was replaced; 0 would mean that the dead one was still in
  // use.
  ping.Send({}, nullptr);
  EXPECT_EQ(SenderObjects(), 1);
  EXPECT_EQ(LudomatEventRef::SharedSender()->FsmName(), texts::kEventSenderFsmName);

  EXPECT_EQ(ping.ToString(), "Event \"PING\"");
  EXPECT_EQ(LudomatEventRef().ToString(), "Event (none)");
  EXPECT_EQ(toLeft.ToString(), "GameObject: Left (without children)");
  EXPECT_EQ(LudomatEventTarget().ToString(), "Owner (with children)");
  EXPECT_EQ(all.ToString(), "BroadcastAll");
}

// The component sits on Right while its target holds Left. Left moving and Right staying shows
// that the held object decides, not the object that carries the component.
TEST_F(KitHelpersTest, TheEventSenderSendsToWhateverObjectItsTargetHolds) {
  const auto sender = right->AddComponent<LudomatEventSender>();
  // The event has to be supplied, whereas the event target already exists once the component is
  // added and only needs its object set.
  sender->event = std::make_shared<LudomatEventRef>("PING");
  sender->eventTarget->gameObject = left;  // kind 0: the object the target holds
  sender->debug = true;
  // Scene data and engine callbacks reach it by message, with or without a text.
  EXPECT_EQ(engine::ScriptMessages::SendMessage(*right, "Send"), 1);
  EXPECT_EQ(ActiveState("Left"), "Got");
  EXPECT_EQ(ActiveState("Right"), "Idle");
  const auto log = EngineLog();
  // The logged text follows the target's kind, so it says "Owner" although the event went to Left.
  // The whole log is searched because the line need not be the last one.
  EXPECT_NE(std::find(log.begin(), log.end(), "[Log] Sending Event \"PING\" to Owner (without children)"), log.end());
  // The boxed text has no influence on what is sent: the component's own event goes out again and
  // takes Left from Got back to Idle.
  EXPECT_EQ(engine::ScriptMessages::SendMessage(*right, "Send", engine::rt::Box("ignored")), 1);
  EXPECT_EQ(ActiveState("Left"), "Idle");
}

// Enter and exit both carry PING, so entering moves Right to Got and leaving brings it back to
// Idle. Both hooks receive null for the second argument and must work without it.
TEST_F(KitHelpersTest, TheStateBehaviourSendsToTheAnimatorsObjectWithItsText) {
  auto behaviour = engine::ScriptableObject::CreateInstance<LudomatStateEventBehaviour>();
  behaviour->enterEvent = std::make_shared<LudomatEventRef>("PING");
  behaviour->exitEvent = std::make_shared<LudomatEventRef>("PING");
  behaviour->text = "jump";
  behaviour->debug = true;
  behaviour->eventTarget->gameObject = left;  // kind 0: replaced by the animator's object
  // Any component of the animator's object stands for the animator here.
  const auto animator = right->transform().as<engine::Component>();
  behaviour->OnStateEnter(animator, nullptr, 0);
  EXPECT_EQ(ActiveState("Right"), "Got");
  EXPECT_EQ(ActiveState("Left"), "Idle");
  // The text travels as the string value of the current event data, which is shared by all
  // machines, so it can be read here without asking Right for it.
  EXPECT_EQ(Fsm::EventData->StringValue, "jump");
  behaviour->OnStateExit(animator, nullptr, 0);
  EXPECT_EQ(ActiveState("Right"), "Idle");
  const auto log = EngineLog();
  // The exit line must be the last thing logged; any message written after it would fail this
  // comparison.
  EXPECT_EQ(log.back(), "[Log] Right" + std::string(texts::kStateBehaviourExit) + "jump");
}

TEST_F(KitHelpersTest, TheBroadcasterServesTheHostsItsObjectHadAtWakeUp) {
  const auto broadcaster = left->AddComponent<LudomatFsmBroadcaster>();
  // The list is already filled when AddComponent returns, and it holds the one host on Left. Right
  // is not in it, so the message below cannot reach that machine.
  ASSERT_EQ(broadcaster->fsmComponents.size(), 1u);
  EXPECT_EQ(engine::ScriptMessages::SendMessage(*left, "Send", engine::rt::Box("PING")), 1);
  EXPECT_EQ(ActiveState("Left"), "Got");
  EXPECT_EQ(ActiveState("Right"), "Idle");
  // Without a text it is reached too and sends nothing.
  EXPECT_EQ(engine::ScriptMessages::SendMessage(*left, "Send"), 1);
  // Still being in Got is the proof: a second PING would have taken Left back to Idle.
  EXPECT_EQ(ActiveState("Left"), "Got");
}

// Each lookup uses a fresh target or reference, so a result kept from an earlier case cannot
// answer for a later one.
TEST_F(KitHelpersTest, TargetsAndVariableReferencesResolveOnce) {
  LudomatFsmTarget byName;
  byName.gameObject = left;
  byName.fsmName = "Left";
  EXPECT_EQ(byName.FsmComponent(), left->GetComponent<LudomatFSM>());
  // The object exists but has no machine of this name. The lookup then gives an empty reference
  // and logs an error; it does not fall back to the machine that is there.
  LudomatFsmTarget missing;
  missing.gameObject = left;
  missing.fsmName = "Nobody";
  EXPECT_FALSE(missing.FsmComponent());
  EXPECT_EQ(EngineLog().back(), "[Error] " + std::string(texts::kFsmTargetNotFound));

  LudomatFsmVariableTarget target;
  target.gameObject = left;
  target.fsmName = "Left";
  EXPECT_TRUE(target.IsValid());
  // Filter 0 accepts a variable of any kind, so the kind is learned from the variable found:
  // "speed" is a float and resolves to Float.
  LudomatFsmVariableRef speed(0, "speed");
  EXPECT_TRUE(speed.Initialize(target));
  EXPECT_EQ(speed.resolvedKind, VariableType::Float);
  ASSERT_TRUE(speed.FsmFloatVariable());
  EXPECT_EQ(speed.FsmFloatVariable()->Value, 3.0f);
  EXPECT_EQ(speed.FsmFloatVariable(), MachineOf("Left").Variables->FindFsmFloat("speed")) << "the machine's own";
  // Clearing first lets the whole log be compared, which also proves that the wrong accessor logs
  // one error and no more. That error ends with the kind the variable really has.
  engineLog->Clear();
  EXPECT_FALSE(speed.FsmIntVariable());
  EXPECT_EQ(EngineLog(), std::vector<std::string>{"[Error] " + std::string(texts::kVariableRefWrongKind) + "Float"});
  LudomatFsmVariableRef onlyInts(2, "speed");  // filter 2: int variables
  // The name exists, but as a float, which the filter excludes. Even the float accessor then gives
  // nothing, so the filter binds the lookup itself and not just the accessor.
  onlyInts.Initialize(target);
  EXPECT_FALSE(onlyInts.FsmFloatVariable());

  // Kind 2 needs neither an object nor a machine name, unlike the default kind below, which is
  // invalid until it has an object.
  LudomatFsmVariableTarget globals(2);
  EXPECT_EQ(globals.Variables(), FsmVariableSet::GetGlobalVariables());
  LudomatFsmVariableTarget nothing;
  EXPECT_FALSE(nothing.IsValid());
  EXPECT_FALSE(LudomatFsmVariableRef(0, "speed").Initialize(nothing));

  using K = VariableType;
  // Filters 1 to 15 map to kinds; 0 and values on either side of the range map to Unknown instead
  // of failing, so a bad number in the data is harmless here.
  EXPECT_EQ(LudomatFsmVariableRef::KindOfFilter(0), K::Unknown);
  EXPECT_EQ(LudomatFsmVariableRef::KindOfFilter(1), K::Float);
  EXPECT_EQ(LudomatFsmVariableRef::KindOfFilter(15), K::Enum);
  EXPECT_EQ(LudomatFsmVariableRef::KindOfFilter(16), K::Unknown);
  EXPECT_EQ(LudomatFsmVariableRef::KindOfFilter(-3), K::Unknown);
}

TEST_F(KitHelpersTest, SettingsRegisterNamesCutBeforeTheSeparator) {
  // This has to come before an instance is created. Without one the name is only warned about, and
  // the settings count as enabled.
  LudomatHelperSettings::RegisterName("key", "name");
  EXPECT_EQ(EngineLog().back(), "[Warning] " + std::string(texts::kHelperSettingsMissing));
  EXPECT_TRUE(LudomatHelperSettings::Enabled());

  const auto settings = engine::ScriptableObject::CreateInstance<LudomatHelperSettings>();
  EXPECT_EQ(LudomatHelperSettings::Instance(), settings);
  // Both key and name are cut at the separator, giving "group" and "first". The next call adds the
  // same pair again and is kept, so the list holds "first" twice, while the two calls with an
  // empty part add nothing.
  LudomatHelperSettings::RegisterName("group|tail", "first|x");
  LudomatHelperSettings::RegisterName("group", "first");
  LudomatHelperSettings::RegisterName("", "first");
  LudomatHelperSettings::RegisterName("group", "");
  EXPECT_EQ(settings->nameTable.at("group"), (std::vector<std::string>{"first", "first"}));
  EXPECT_EQ(settings->nameTable.size(), 1u);
  settings->enabled = false;
  EXPECT_FALSE(LudomatHelperSettings::Enabled());

  const auto* action = engine::rt::TypeRegistry::Instance().GetType("Ludomat.Actions.RunFsm");
  // One call makes two entries: the type's name under its base type, and the text under the type's
  // own name. The settings are disabled by now, and registering still works.
  LudomatHelperSettings::RegisterType(action, "Runs a template");
  EXPECT_EQ(settings->nameTable.at("Ludomat.FsmStateAction"), std::vector<std::string>{"Ludomat.Actions.RunFsm"});
  EXPECT_EQ(settings->nameTable.at("Ludomat.Actions.RunFsm"), std::vector<std::string>{"Runs a template"});
}

// With one kind given, the second repeats the first; a missing option becomes 0 and a missing
// count 20. KindOption(1, 3) thus yields 1, 1, 3, 20.
TEST_F(KitHelpersTest, FieldHintsDefaultTheirOptionCountAndSecondKind) {
  const auto fields = [](const LudomatFieldHintAttribute& a) {
    return std::vector<int>{a.firstKind, a.secondKind, a.option, a.count};
  };
  EXPECT_EQ(fields(LudomatFieldHintAttribute(1, 2, 3, 4)), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(fields(LudomatFieldHintAttribute::KindOptionCount(1, 3, 4)), (std::vector<int>{1, 1, 3, 4}));
  EXPECT_EQ(fields(LudomatFieldHintAttribute::KindOption(1, 3)), (std::vector<int>{1, 1, 3, 20}));
  EXPECT_EQ(fields(LudomatFieldHintAttribute::KindsCount(1, 2, 4)), (std::vector<int>{1, 2, 0, 4}));
  EXPECT_EQ(fields(LudomatFieldHintAttribute::Kinds(1, 2)), (std::vector<int>{1, 2, 0, 20}));
  EXPECT_EQ(fields(LudomatFieldHintAttribute::KindCount(1, 4)), (std::vector<int>{1, 1, 0, 4}));
  EXPECT_EQ(fields(LudomatFieldHintAttribute(1)), (std::vector<int>{1, 1, 0, 20}));
}

}  // namespace
}  // namespace ludomat::testing
