// What the action library relies on in the state-machine core, checked against the core:
// the action base and its hooks, owner references, typed variables and the any-kind
// holder, variable sets, events and their dispatch, delayed events, machines, states and
// transitions, handler flags, the clock and the logging switch. One test per group of
// services; each asserts what a caller may take for granted, not how the core does it.
// (The member each service maps to: ARCHITECTURE.md, "What actions call in the kit".)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTexts.h"
#include "core/DelayedEvent.h"
#include "core/Fsm.h"
#include "core/FsmArray.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmEventData.h"
#include "core/FsmEventTarget.h"
#include "core/FsmLog.h"
#include "core/FsmObject.h"
#include "core/FsmOwnerRef.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/FsmTime.h"
#include "core/FsmTransition.h"
#include "core/FsmVariable.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/player/Debug.h"
#include "engine/player/Time.h"
#include "engine/render/Camera.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/runtime/Array.h"
#include "engine/scene/GameObject.h"
#include "tests/actions/support/ActionTest.h"

namespace ludomat::testing {
namespace {

using Texts = std::vector<std::string>;

// An action that records its hooks and may finish on entry or claim the events it sees.
class Probe final : public FsmStateAction {
 public:
  // The record is shared with the test, which reads it after the probe has been handed to a
  // machine. With finishOnEnter false the probe keeps its state active, which tests that need the
  // machine to stay in A rely on.
  explicit Probe(std::shared_ptr<Texts> record, bool finishOnEnter = true, bool claim = false)
      : record_(std::move(record)), finishOnEnter_(finishOnEnter), claim_(claim) {}
  void Init(FsmState* state) override {
    // The base call must stay: it stores the links to state, machine and owner that the first test
    // checks.
    FsmStateAction::Init(state);
    ++inits;
  }
  bool Event(const std::shared_ptr<FsmEvent>& fsmEvent) override {
    record_->push_back("event " + fsmEvent->Name());
    // Returning true claims the event, and the state's transition for it is then not taken.
    return claim_;
  }
  void OnEnter() override {
    record_->push_back("enter");
    if (finishOnEnter_) Finish();
  }
  void OnUpdate() override {
    record_->push_back("update");
    // Logs from inside a hook, so the warning is given while this action is executing. Called from
    // the test body instead, LogWarning takes the other route.
    if (!warnInUpdate.empty()) LogWarning(warnInUpdate);
  }
  void OnExit() override { record_->push_back("exit"); }
  int inits = 0;
  std::string warnInUpdate;

 private:
  std::shared_ptr<Texts> record_;
  bool finishOnEnter_;
  bool claim_;
};

// Gives each test a small two-state machine whose first state holds the test's own actions, and a
// record for probes to write their hooks into.
class CoreServicesContractTest : public ActionTest {
 protected:
  // A machine on `object` with states A (transitions GO to B, FINISHED to B) and B (GO
  // back to A), A holding `actions`.
  Fsm& Machine(std::vector<std::shared_ptr<FsmStateAction>> actions, const std::string& object = "Box") {
    LoadMachine(R"({"Name": "M", "StartState": "A", "Events": ["GO"], "States": [
      {"Name": "A", "Transitions": [{"FsmEvent": "GO", "ToState": "B"}, {"FsmEvent": "FINISHED", "ToState": "B"}]},
      {"Name": "B", "Transitions": [{"FsmEvent": "GO", "ToState": "A"}]}]})",
                object);
    Fsm& fsm = MachineOf(object);
    FsmState& a = *fsm.GetState("A");
    // GetActions is called before the assignment so that a list it builds is replaced by the
    // test's actions, and not the other way round.
    a.GetActions();
    a.Actions = std::move(actions);
    return fsm;
  }
  // Probes copy this pointer when they are made, so a test that swaps in a new record has to do so
  // before it makes its probe.
  std::shared_ptr<Texts> record = std::make_shared<Texts>();
};

TEST_F(CoreServicesContractTest, ActionBaseConstructionInitAndAccessors) {
  auto probe = std::make_shared<Probe>(record);
  EXPECT_TRUE(probe->Enabled);
  EXPECT_TRUE(probe->IsOpen);
  EXPECT_FALSE(probe->Active);
  EXPECT_FALSE(probe->Finished);
  Fsm& fsm = Machine({probe});
  // Started directly, without running a frame: A is entered inside this call, so the links can be
  // checked right after it.
  fsm.Start();
  // Init ran before the hooks and stored the state, its machine, the owner object and
  // the host component.
  EXPECT_GT(probe->inits, 0);
  EXPECT_EQ(probe->State, fsm.GetState("A").get());
  EXPECT_EQ(probe->Fsm, &fsm);
  EXPECT_TRUE(probe->Owner == engine::GameObject::Find("Box"));
  EXPECT_EQ(probe->FsmComponent(), &HostOf("Box"));
}

TEST_F(CoreServicesContractTest, FinishExitHooksAndTheFinishedEvent) {
  // This probe is A's sole action, so its Finish in OnEnter completes the whole state. The machine
  // has left A before Start returns, which is why the record below goes from enter to exit with no
  // update between.
  auto done = std::make_shared<Probe>(record, true);
  Fsm& fsm = Machine({done});
  fsm.Start();
  // Finish cleared active and set finished; the state, all finished, sent FINISHED
  // through the current event target and the machine left A; the exit hook still ran.
  EXPECT_FALSE(done->Active);
  EXPECT_TRUE(done->Finished);
  EXPECT_EQ(*record, (Texts{"enter", "exit"}));
  EXPECT_EQ(ActiveState("Box"), "B");
}

TEST_F(CoreServicesContractTest, EventHookSeesEventsFirstAndAClaimStopsTheTransition) {
  for (const bool claim : {false, true}) {
    SCOPED_TRACE(claim);
    Restart();
    record = std::make_shared<Texts>();
    // The probe must not finish on entry: FINISHED would take the machine to B before GO is sent,
    // and the two rounds could not be told apart.
    Fsm& fsm = Machine({std::make_shared<Probe>(record, false, claim)});
    fsm.Start();
    HostOf("Box").SendEvent("GO");
    // Entry 0 is "enter", so entry 1 is the first hook after it. Finding the event there shows
    // that the action saw GO before any exit was noted, in the claimed and the unclaimed round
    // alike.
    EXPECT_EQ(record->at(1), "event GO");
    EXPECT_EQ(ActiveState("Box"), claim ? "A" : "B");
  }
}

TEST_F(CoreServicesContractTest, ActionLogCallsAreDroppedWhileLoggingIsOffAndWarningsReachTheEngineLog) {
  // Left unfinished so that A stays active and the frame further down reaches OnUpdate.
  auto probe = std::make_shared<Probe>(record, false);
  Fsm& fsm = Machine({probe});
  fsm.Start();
  FsmLog::SetLoggingEnabled(false);
  EXPECT_FALSE(FsmLog::LoggingEnabled());
  probe->LogWarning("dropped");
  FsmLog::SetLoggingEnabled(true);
  // No action executing: straight to the engine log at the matching level.
  probe->LogWarning("warned");
  probe->LogError("failed");
  EXPECT_TRUE(MachineMessagesOf("Box").empty());
  // The exact one-item list also proves that "dropped" was discarded and not held back until
  // logging came on again.
  EXPECT_EQ(engineLog->messages(engine::LogType::Warning), (Texts{"warned"}));
  EXPECT_EQ(engineLog->messages(engine::LogType::Error), (Texts{"failed"}));
  // Executing: an entry of the machine log, the warning also in the engine log.
  probe->warnInUpdate = "in update";
  Frames(1);
  const auto messages = MachineMessagesOf("Box");
  ASSERT_EQ(messages.size(), 1u);
  // Searched for as a part of the entry, since the machine log may put other text around the
  // message.
  EXPECT_NE(messages[0].find("in update"), std::string::npos);
  const auto warnings = engineLog->messages(engine::LogType::Warning);
  // The list still holds "warned" from above at index 0, so the warning from the update is the
  // second one.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("in update"), std::string::npos);
}

TEST_F(CoreServicesContractTest, OwnerReferencesResolveToTheOwnerOrTheirVariable) {
  Fsm& fsm = Machine({});
  const FsmOwnerRef fresh;
  EXPECT_EQ(fresh.OwnerOption, 0);
  ASSERT_TRUE(fresh.GameObject);
  EXPECT_FALSE(fresh.GameObject->Value.isSet());
  // A null reference gives an unset object and does not fall back to the owner, unlike the default
  // reference on the next line.
  EXPECT_FALSE(fsm.GetOwnerDefaultTarget(nullptr).isSet());
  EXPECT_TRUE(fsm.GetOwnerDefaultTarget(&fresh) == engine::GameObject::Find("Box"));
  FsmOwnerRef specified;
  // Option 0 means the owner and ignores the reference's own variable; option 1 makes that
  // variable decide.
  specified.OwnerOption = 1;
  auto other = engine::GameObject::Create("Other");
  specified.GameObject = other;
  EXPECT_TRUE(fsm.GetOwnerDefaultTarget(&specified) == other);
  // With the variable emptied, option 1 yields no object. It does not fall back to Box, so callers
  // have to handle a missing target.
  specified.GameObject->Value = nullptr;
  EXPECT_FALSE(fsm.GetOwnerDefaultTarget(&specified).exists());
}

TEST_F(CoreServicesContractTest, NamedVariablesAndTypedValues) {
  FsmFloat none;
  // The flag without a name is what makes a parameter none. Adding the name "speed" below turns
  // the same object into one that uses a variable, with no other field changed.
  none.UseVariable = true;
  EXPECT_TRUE(none.IsNone());
  EXPECT_FALSE(none.UsesVariable());
  none.Name = "speed";
  EXPECT_FALSE(none.IsNone());
  EXPECT_TRUE(none.UsesVariable());
  // Values read and write the variable's own storage; the raw conversions make unnamed
  // literal variables.
  auto literal = FsmInt::FromRaw(7);
  EXPECT_EQ(literal->Value, 7);
  EXPECT_FALSE(literal->UseVariable);
  EXPECT_TRUE(literal->Name.empty());
  auto text = FsmString::FromRaw(std::nullopt);
  EXPECT_FALSE(text->Value.has_value()) << "an absent text stays absent";
  // An absent value and a null variable pointer both count as empty, so callers need no null test
  // of their own before asking.
  EXPECT_TRUE(FsmString::IsNullOrEmpty(text.get()));
  EXPECT_TRUE(FsmString::IsNullOrEmpty(static_cast<const FsmString*>(nullptr)));
  auto named = std::make_shared<FsmString>("label");
  named->Value = std::string("abc");
  const FsmString copy(named.get());
  EXPECT_EQ(copy.Name, "label");
  EXPECT_TRUE(copy.UseVariable);
  EXPECT_EQ(copy.Value, std::optional<std::string>("abc"));
  // Copying from a null source still gives a present value, whereas FromRaw with nullopt above
  // gives an absent one. Code that tests has_value sees the difference.
  EXPECT_EQ(FsmString(static_cast<const FsmString*>(nullptr)).Value, std::optional<std::string>(""));
  // A game-object variable's text is the object's name, or the none text.
  FsmGameObject go;
  EXPECT_EQ(go.ToString(), texts::kNoneText);
  go.Value = engine::GameObject::Create("Cube");
  EXPECT_EQ(go.ToString(), "Cube");
}

TEST_F(CoreServicesContractTest, ObjectEnumAndArrayVariables) {
  FsmObject source("thing");
  source.Value = engine::GameObject::Create("Cube");
  const FsmObject copy(source);
  EXPECT_EQ(copy.Name, "thing");
  EXPECT_TRUE(copy.Value == source.Value);
  // The object type is copied along with the name and the value, so the copy accepts the same kind
  // of object as its source.
  EXPECT_EQ(copy.ObjectType(), source.ObjectType());

  const auto* kind = engine::rt::TypeRegistry::Instance().FindByCppType(typeid(engine::CameraClearFlags));
  // The enum type is needed to turn plain numbers into typed values, so the test stops here if it
  // is not registered.
  ASSERT_NE(kind, nullptr);
  FsmEnum flags("flags", kind, 2);
  EXPECT_TRUE(flags.Value().Equals(kind->ToEnumValue(2)));
  EXPECT_EQ(flags.Value().ToString(), "SolidColor");
  // Setting the typed value also updates the stored number, here from 2 to 3.
  flags.setValue(kind->ToEnumValue(3));
  EXPECT_EQ(flags.IntValue, 3);
  // The number is written directly, past setValue, so ResetValue has to be called before the typed
  // value is read again.
  flags.IntValue = 4;
  flags.ResetValue();  // the value rebuilt from the stored number
  EXPECT_TRUE(flags.Value().Equals(kind->ToEnumValue(4)));

  FsmArray numbers("numbers");
  // The element type is set before the first Resize, because it decides what new items hold: 0 for
  // Int.
  numbers.SetType(VariableType::Int);
  EXPECT_EQ(numbers.ElementType(), VariableType::Int);
  EXPECT_EQ(numbers.Length(), 0);
  ASSERT_NE(numbers.Values(), nullptr) << "never none";
  numbers.Resize(3);
  EXPECT_EQ(numbers.Length(), 3);
  EXPECT_EQ(numbers.Get(2).AsInt32(), 0) << "new items take the kind's default";
  numbers.Set(1, engine::rt::Box(5));
  EXPECT_EQ(numbers.Values()->GetValue(1).AsInt32(), 5) << "the item array itself, not a copy";
  numbers.Resize(-2);
  EXPECT_EQ(numbers.Length(), 0) << "a negative length counts as 0";
  // The array is empty again after the negative resize, so these are two new items and the 5
  // written earlier is gone.
  numbers.Resize(2);
  numbers.Set(0, engine::rt::Box(9));
  // Set changes the item array; SaveChanges then carries the items over into intValues, where the
  // 9 is looked for.
  numbers.SaveChanges();
  EXPECT_EQ(numbers.intValues.front(), 9) << "saved into the typed storage";
  numbers.Reset();
  EXPECT_EQ(numbers.Length(), 0);
}

TEST_F(CoreServicesContractTest, AnyKindHolderReadsAndWritesTheVariableItNames) {
  Fsm& fsm = Machine({});
  auto speed = std::make_shared<FsmFloat>("speed");
  speed->Value = 2.5f;
  fsm.Variables->FloatVariables.push_back(speed);
  FsmVariable holder;
  holder.setType(VariableType::Float);
  EXPECT_EQ(holder.Type(), VariableType::Float);
  // Flag set and no name yet, so the holder is none until BindVariable attaches it to the float.
  holder.UseVariable = true;
  EXPECT_TRUE(holder.IsNone());
  holder.BindVariable(speed);
  // UpdateValue brings the bound variable's 2.5 into the holder. In the other direction no such
  // call is made: SetValue alone changes speed to 4.
  holder.UpdateValue();
  EXPECT_FLOAT_EQ(holder.GetValue().AsSingle(), 2.5f);
  holder.SetValue(engine::rt::Box(4.0f));
  EXPECT_FLOAT_EQ(speed->Value, 4.0f) << "written into the variable it names";
}

TEST_F(CoreServicesContractTest, VariableSetLookupsFallBackToGlobalsAndNeverGiveNone) {
  Fsm& fsm = Machine({});
  FsmVariableSet& set = *fsm.Variables;
  auto own = std::make_shared<FsmBool>("flag");
  set.BoolVariables.push_back(own);
  auto global = std::make_shared<FsmInt>("lives");
  FsmVariableSet::GetGlobalVariables()->IntVariables.push_back(global);
  // The set's own variable is found by name first; "lives" below is missing from the set and comes
  // from the globals.
  EXPECT_EQ(set.GetFsmBool("flag"), own);
  EXPECT_EQ(set.GetFsmInt("lives"), global) << "the global of that name";
  auto made = set.GetFsmFloat("nowhere");
  ASSERT_NE(made, nullptr) << "never none";
  EXPECT_EQ(made->Name, "nowhere");
  // Asked after GetFsmFloat has made a variable of that name. Still finding nothing shows that the
  // getter does not add it, so a value written to it is not seen by later lookups.
  EXPECT_EQ(set.FindFsmFloat("nowhere"), nullptr) << "the new variable belongs to no set";
  EXPECT_EQ(set.FindFsmBool("flag"), own);
  // The name exists but as a bool. The typed finders look within their own kind, so a matching
  // name alone is not enough.
  EXPECT_EQ(set.FindFsmGameObject("flag"), nullptr);
  EXPECT_EQ(set.FindOwnVariable("flag"), own);
  EXPECT_EQ(set.FindOwnVariable("lives"), nullptr) << "own variables only";
  EXPECT_EQ(set.FindVariableOfType(VariableType::Bool, "flag"), own);
  // Unknown matches no kind and does not act as a wildcard, although "flag" is in the set.
  EXPECT_EQ(set.FindVariableOfType(VariableType::Unknown, "flag"), nullptr);
}

TEST_F(CoreServicesContractTest, EventRegistryFindsOrCreatesEventsByName) {
  // Has to come before the first GetFsmEvent for this name, since asking for an event registers
  // it.
  EXPECT_FALSE(FsmEvent::EventExists("CONTRACT NEW"));
  const auto created = FsmEvent::GetFsmEvent("CONTRACT NEW");
  EXPECT_TRUE(FsmEvent::EventExists("CONTRACT NEW"));
  EXPECT_EQ(FsmEvent::GetFsmEvent("CONTRACT NEW"), created) << "one registered event per name";
  EXPECT_TRUE(FsmEvent::Finished()->IsSystemEvent());
  EXPECT_FALSE(created->IsGlobal());
  created->setIsGlobal(true);
  EXPECT_TRUE(created->IsGlobal());
  // The static query by name follows the flag on the event object, in both directions, because the
  // two share one registered event.
  EXPECT_TRUE(FsmEvent::IsEventGlobal("CONTRACT NEW"));
  created->setIsGlobal(false);
  EXPECT_FALSE(FsmEvent::IsEventGlobal("CONTRACT NEW"));
  const auto before = FsmEvent::EventList().size();
  FsmEvent::AddFsmEvent(created);
  // Adding the same event again makes the list one longer, so the list can hold duplicates and its
  // size is not the number of distinct names.
  EXPECT_EQ(FsmEvent::EventList().size(), before + 1) << "appended without a duplicate test";
  EXPECT_EQ(FsmEventTarget().target, EventTargetKind::Self);
}

TEST_F(CoreServicesContractTest, SendingEventsToTargetsByNameAndToObjects) {
  // Three machines of the same shape: HELLO takes each from Wait to Got, and Got has no way out.
  // The active state therefore tells whether a machine has ever received the event.
  LoadScene(R"({"$type": "Scene", "name": "T", "objects": [
    {"$id": 1, "name": "Sender", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
      {"Name": "S", "StartState": "Wait", "States": [{"Name": "Wait", "Transitions": [{"FsmEvent": "HELLO", "ToState": "Got"}]}, {"Name": "Got"}]}}]},
    {"$id": 3, "name": "Parent", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 4, "fsm":
      {"Name": "P", "StartState": "Wait", "States": [{"Name": "Wait", "Transitions": [{"FsmEvent": "HELLO", "ToState": "Got"}]}, {"Name": "Got"}]}}]},
    {"$id": 5, "name": "Child", "parent": 3, "components": [{"$type": "Ludomat.LudomatFSM", "$id": 6, "fsm":
      {"Name": "C", "StartState": "Wait", "States": [{"Name": "Wait", "Transitions": [{"FsmEvent": "HELLO", "ToState": "Got"}]}, {"Name": "Got"}]}}]}
  ]})");
  // One frame lets the machines start and settle in Wait; before that they have no active state to
  // take the event.
  Frames(1);
  Fsm& sender = MachineOf("Sender");
  const auto parent = engine::GameObject::Find("Parent");
  // An empty name sends nothing; an absent event sends nothing.
  sender.Event(std::string_view());
  sender.Event(std::shared_ptr<FsmEvent>());
  sender.SendEventToGameObject(parent, "", true, false);
  sender.BroadcastEvent("", false);
  EXPECT_EQ(ActiveState("Sender"), "Wait");
  EXPECT_EQ(ActiveState("Parent"), "Wait");
  // To the object, without its children.
  sender.SendEventToGameObject(parent, "HELLO", false, false);
  EXPECT_EQ(ActiveState("Parent"), "Got");
  EXPECT_EQ(ActiveState("Child"), "Wait");
  // To every machine but the sender; the sender's current event target by name.
  sender.BroadcastEvent("HELLO", true);
  // Parent is reached by the broadcast too but stays in Got, which has no transition. Child had
  // been left out by the previous send, so its move comes from the broadcast.
  EXPECT_EQ(ActiveState("Child"), "Got");
  EXPECT_EQ(ActiveState("Sender"), "Wait");
  sender.EventTarget = nullptr;  // none: the machine itself
  sender.Event("HELLO");
  // The broadcast left Sender in Wait, so this move can come from its own event alone.
  EXPECT_EQ(ActiveState("Sender"), "Got");
}

TEST_F(CoreServicesContractTest, DelayedEventsCountDownAndAreDroppedByKillAndStateExit) {
  Fsm& fsm = Machine({std::make_shared<Probe>(record, false)});
  Frames(1);
  // A null delayed event counts as already sent, so a caller that scheduled nothing does not wait
  // for it.
  EXPECT_TRUE(DelayedEvent::WasSent(static_cast<const DelayedEvent*>(nullptr)));
  // The event data is shared by all machines. It is set to 42 before scheduling and back to 0
  // after, so a delayed event that merely pointed at it would show 0.
  Fsm::EventData->IntValue = 42;
  auto later = fsm.DelayedEvent(FsmEvent::GetFsmEvent("GO"), 0.05f);
  Fsm::EventData->IntValue = 0;
  EXPECT_EQ(later->EventData->IntValue, 42) << "a copy of the event data at scheduling";
  EXPECT_EQ(later->EventData->SentByFsm, nullptr) << "no machine was executing";
  EXPECT_FALSE(DelayedEvent::WasSent(later));
  // The delay of 0.05 seconds outlasts this frame and is over by the next, which fits a frame step
  // between 0.025 and 0.05 seconds. The counts below depend on that: 5 frames exceed 0.05 seconds,
  // and 40 frames at 0.025 or more reach the full second.
  Frames(1);
  EXPECT_FALSE(DelayedEvent::WasSent(later));
  Frames(1);
  EXPECT_TRUE(DelayedEvent::WasSent(later));
  EXPECT_EQ(ActiveState("Box"), "B");
  // Killed: never sent. Left state: dropped.
  auto killed = fsm.DelayedEvent(FsmEvent::GetFsmEvent("GO"), 0.05f);
  fsm.KillDelayedEvents();
  Frames(5);
  EXPECT_FALSE(DelayedEvent::WasSent(killed));
  // GO would lead from B back to A, so still being in B confirms that the killed event never
  // fired.
  EXPECT_EQ(ActiveState("Box"), "B");
  // A full second, long enough for the state to be left well before the event is due.
  auto dropped = fsm.DelayedEvent(FsmEvent::GetFsmEvent("GO"), 1.0f);
  HostOf("Box").SendEvent("GO");  // leaves B
  Frames(40);
  EXPECT_FALSE(DelayedEvent::WasSent(dropped));
}

TEST_F(CoreServicesContractTest, MachinesStatesAndTransitions) {
  Fsm& fsm = Machine({std::make_shared<Probe>(record, false)});
  EXPECT_EQ(fsm.Name, "M");
  EXPECT_TRUE(fsm.GetGameObject() == engine::GameObject::Find("Box"));
  EXPECT_EQ(fsm.GetOwnerName(), "Box");
  EXPECT_EQ(fsm.Owner.existing(), &HostOf("Box"));
  // Loading a machine does not start it; the first frame does.
  EXPECT_FALSE(fsm.Started);
  Frames(1);
  EXPECT_TRUE(fsm.Started);
  ASSERT_NE(fsm.GetActiveState(), nullptr);
  EXPECT_EQ(fsm.GetActiveState()->Name, "A");
  EXPECT_EQ(fsm.ActiveStateName, "A");
  EXPECT_EQ(fsm.States.size(), 2u);
  EXPECT_EQ(fsm.PreviousActiveState, nullptr);
  EXPECT_EQ(fsm.LastTransition, nullptr);
  FsmState& a = *fsm.GetState("A");
  EXPECT_EQ(a.Transitions.size(), 2u);
  EXPECT_EQ(a.Transitions[0]->EventName(), "GO");
  // Pointers can be compared because the registry keeps one event per name.
  EXPECT_EQ(a.Transitions[0]->FsmEvent, FsmEvent::GetFsmEvent("GO"));
  EXPECT_EQ(FsmTransition().EventName(), "");
  // Gives StateTime a value above 0, without which the check for 0 after re-entry would prove
  // nothing.
  Frames(2);
  EXPECT_GT(a.StateTime, 0.0f) << "advanced by the scaled frame time";
  HostOf("Box").SendEvent("GO");
  EXPECT_EQ(fsm.PreviousActiveState.get(), &a);
  // Index 0 is A's GO transition. Index 1 also leads to B, so comparing the transition itself
  // shows which event was used.
  EXPECT_EQ(fsm.LastTransition, a.Transitions[0]);
  fsm.GotoPreviousState();
  EXPECT_EQ(ActiveState("Box"), "A") << "switched at once";
  EXPECT_FLOAT_EQ(a.StateTime, 0.0f) << "0 on entry";
  // Compared exactly, which works as long as no frame runs between the entry into A and this line.
  EXPECT_EQ(a.RealStartTime, FsmClock::RealtimeSinceStartup());
  fsm.ShowStateLabel = false;
  fsm.Stop();
  EXPECT_TRUE(fsm.Finished);
  // Stopping also forgets the last transition, so code that needs it must read it before the
  // machine stops.
  EXPECT_EQ(fsm.LastTransition, nullptr);
}

TEST_F(CoreServicesContractTest, CurrentEventTargetIsResetOnStateEntry) {
  Fsm& fsm = Machine({std::make_shared<Probe>(record, false)});
  // The machine has to be started first: entering A is a state entry as well and would clear a
  // target set earlier.
  Frames(1);
  auto elsewhere = std::make_shared<FsmEventTarget>(EventTargetKind::BroadcastAll);
  fsm.EventTarget = elsewhere;
  EXPECT_EQ(fsm.EventTarget, elsewhere);
  // GO moves the machine from A to B, and it is the entry into B that drops the broadcast target.
  HostOf("Box").SendEvent("GO");
  EXPECT_EQ(fsm.EventTarget, nullptr) << "entering a state resets it: the machine itself";
}

TEST_F(CoreServicesContractTest, HandlerFlagSettersReachUpTheHostChain) {
  auto root = std::make_shared<Fsm>();
  auto middle = std::make_shared<Fsm>();
  auto leaf = std::make_shared<Fsm>();
  // Hosts are passed as plain pointers; the shared pointers above keep all three machines alive
  // for the test. The chain runs from leaf through middle to root.
  middle->SetHost(root.get());
  leaf->SetHost(middle.get());
  // The mark is set on all three first, so that finding it false afterwards is the setter's doing
  // and not the initial value.
  for (Fsm* fsm : {root.get(), middle.get(), leaf.get()}) fsm->Preprocessed = true;
  // Called on the leaf alone, yet it raises the flag and clears the mark on both hosts above it,
  // so the outermost machine knows that a nested one wants the message.
  leaf->SetHandleFixedUpdate(true);
  for (Fsm* fsm : {root.get(), middle.get(), leaf.get()}) {
    EXPECT_TRUE(fsm->HandleFixedUpdate);
    EXPECT_FALSE(fsm->Preprocessed);
  }
  // Hosts keep their own flag set: a later false only clears the caller's.
  leaf->SetHandleFixedUpdate(false);
  EXPECT_FALSE(leaf->HandleFixedUpdate);
  EXPECT_TRUE(middle->HandleFixedUpdate);
  // The controller-hit setter reaches the direct host only, without clearing its mark.
  for (Fsm* fsm : {root.get(), middle.get(), leaf.get()}) fsm->Preprocessed = true;
  leaf->SetHandleControllerColliderHit(true);
  EXPECT_TRUE(leaf->HandleControllerColliderHit);
  EXPECT_FALSE(leaf->Preprocessed);
  EXPECT_TRUE(middle->HandleControllerColliderHit);
  EXPECT_TRUE(middle->Preprocessed);
  // The setter goes up one level, not the whole chain. With three machines, leaf and middle have
  // the flag and root does not, in contrast to the fixed-update setter.
  EXPECT_FALSE(root->HandleControllerColliderHit);
}

TEST_F(CoreServicesContractTest, KitClockIsZeroBeforeTheFirstUpdateAndIgnoresTheTimeScale) {
  // Must stay ahead of the first frame, after which the clock is no longer 0.
  EXPECT_EQ(FsmClock::RealtimeSinceStartup(), 0.0f);
  Machine({std::make_shared<Probe>(record, false)});
  // With a time scale of 0 the scaled frame time is 0 too, so any advance over the three frames
  // has to come from unscaled time.
  engine::Time::setTimeScale(0.0f);
  Frames(3);
  EXPECT_GT(FsmClock::RealtimeSinceStartup(), 0.0f) << "runs while the game is paused";
}

}  // namespace
}  // namespace ludomat::testing
