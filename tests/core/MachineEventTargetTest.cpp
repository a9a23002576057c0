// Every event-target kind: who receives an event, in which order, and what the sender
// fields of the current event data say.

#include <gtest/gtest.h>

#include "core/FsmEventData.h"
#include "core/FsmEventTarget.h"
#include "core/FsmExecutionStack.h"
#include "core/FsmOwnerRef.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

using Names = std::vector<std::string>;

// Each test starts a few machines with Frame(), sends HELLO through one machine's dispatch and
// compares who noted it. The listeners append to `received` while the send runs, and Send()
// empties that list before and after, so each expectation covers one send alone. Tests change one
// target step by step, so flags set earlier still hold in later sends. The last two tests read the
// shared Fsm::EventData inside the receiving hook instead, because the sender fields describe the
// event being handled at that moment.
class MachineEventTargetTest : public MachineTest {
 protected:
  // A running machine named `name` whose one action notes every event it gets.
  std::shared_ptr<Fsm> Listener(const std::string& name) {
    auto fsm = NewFsm(name);
    auto listen = Act(name);
    // The entry uses the action's name, which Listener() makes equal to the machine's. Machines
    // that share a name therefore leave identical entries. Returning false leaves the event
    // unclaimed.
    listen->onEvent = [this](RecordingAction& self, const std::shared_ptr<FsmEvent>& e) {
      received.push_back(self.Name + ":" + e->Name());
      return false;
    };
    AddState(*fsm, "Listening", {listen});
    return fsm;
  }
  engine::Ref<LudomatFSM> Listen(const std::string& name, const engine::Ref<engine::GameObject>& on) {
    return AddHost(on, Listener(name));
  }

  static std::shared_ptr<FsmEventTarget> Target(EventTargetKind kind) { return std::make_shared<FsmEventTarget>(kind); }
  static std::shared_ptr<FsmOwnerRef> Object(const engine::Ref<engine::GameObject>& gameObject) {
    auto ref = std::make_shared<FsmOwnerRef>();
    // Option 1 selects the object stored below. A freshly made reference, as used further down,
    // means the sender's own object instead.
    ref->OwnerOption = 1;
    ref->GameObject->Value = gameObject;
    return ref;
  }

  // Sends through `from`'s dispatch and returns who got the event, in order.
  Names Send(const std::shared_ptr<Fsm>& from, const std::shared_ptr<FsmEventTarget>& target) {
    // Drops entries left by an event sent without this helper, so the result holds this send only.
    received.clear();
    from->Event(target, Ev("HELLO"));
    Names out;
    out.swap(received);
    return out;
  }

  Names received;
};

TEST_F(MachineEventTargetTest, SelfAndDefaultTargetReachTheSenderOnly) {
  auto a = Listener("a");
  Host(a, "A");
  Host(Listener("b"), "B");
  Frame();
  EXPECT_EQ(Send(a, nullptr), (Names{"a:HELLO"}));
  EXPECT_EQ(Send(a, Target(EventTargetKind::Self)), (Names{"a:HELLO"}));
  EXPECT_EQ(Send(a, Target(static_cast<EventTargetKind>(7))), Names{});  // an unknown kind sends nothing
}

TEST_F(MachineEventTargetTest, GameObjectKindWalksChildrenDepthFirstAndCanExcludeTheSender) {
  auto root = engine::GameObject::Create("Root");
  auto c1 = engine::GameObject::Create("C1");
  auto c11 = engine::GameObject::Create("C11");
  auto c2 = engine::GameObject::Create("C2");
  // The tree is Root with C1 and C2, and C11 under C1. Depth first gives c1, c11, c2, while going
  // level by level would give c1, c2, c11.
  c1->transform()->SetParent(root->transform());
  c11->transform()->SetParent(c1->transform());
  c2->transform()->SetParent(root->transform());
  auto senderHost = Listen("root1", root);
  Listen("root2", root);
  Listen("c2", c2);  // enabled before c1's: the order of children decides, not of hosts
  Listen("c1", c1);
  Listen("c11", c11);
  Frame();
  auto sender = senderHost->FsmShared();

  auto target = Target(EventTargetKind::GameObject);
  target->gameObject = Object(root);
  EXPECT_EQ(Send(sender, target), (Names{"root1:HELLO", "root2:HELLO"}));
  target->sendToChildren->Value = true;
  EXPECT_EQ(Send(sender, target), (Names{"root1:HELLO", "root2:HELLO", "c1:HELLO", "c11:HELLO", "c2:HELLO"}));
  // Exclusion is by machine, not by object: root1 drops out, but root2 on the same object still
  // receives. The machine whose Event is called counts as self, even though no machine is
  // executing here.
  target->excludeSelf->Value = true;
  EXPECT_EQ(Send(sender, target), (Names{"root2:HELLO", "c1:HELLO", "c11:HELLO", "c2:HELLO"}));
  // The owner option addresses the sender's own object.
  target->gameObject = std::make_shared<FsmOwnerRef>();
  // excludeSelf is still true from above, so of the two machines on Root only root2 remains.
  target->sendToChildren->Value = false;
  EXPECT_EQ(Send(sender, target), (Names{"root2:HELLO"}));
  // A destroyed object receives nothing.
  auto gone = engine::GameObject::Create("Gone");
  Listen("gone", gone);
  // The reference is filled before the object is destroyed, so the send meets a destroyed object
  // and not an unset one.
  target->gameObject = Object(gone);
  engine::Object::DestroyImmediate(gone.as<engine::Object>());
  EXPECT_EQ(Send(sender, target), Names{});
}

TEST_F(MachineEventTargetTest, GameObjectFsmKindPicksMachinesByName) {
  auto shared = engine::GameObject::Create("Shared");
  auto elsewhere = engine::GameObject::Create("Elsewhere");
  auto first = Listen("twin", shared);
  Listen("twin", shared);
  Listen("solo", shared);
  // A second "solo" on another object: had the name search left the target object, the "solo" send
  // below would list two entries.
  Listen("solo", elsewhere);
  Frame();

  auto target = Target(EventTargetKind::GameObjectFsm);
  target->gameObject = Object(shared);
  auto from = first->FsmShared();
  EXPECT_EQ(Send(from, target), (Names{"twin:HELLO", "twin:HELLO", "solo:HELLO"}));  // empty name: all of them
  target->fsmName->Value = "solo";
  EXPECT_EQ(Send(from, target), (Names{"solo:HELLO"}));
  target->fsmName->Value = "twin";
  received.clear();
  from->Event(target, Ev("HELLO"));
  // Both twins would note the same text, so the count is what tells one delivery from two.
  EXPECT_EQ(received.size(), 1u);  // only the first match in list order
  target->fsmName->Value = "nobody";
  EXPECT_EQ(Send(from, target), Names{});
}

TEST_F(MachineEventTargetTest, FsmComponentKindReachesThatHostWhileItExists) {
  auto a = Listener("a");
  Host(a, "A");
  auto bHost = Host(Listener("b"), "B");
  Frame();
  auto target = Target(EventTargetKind::FsmComponent);
  target->fsmComponent = bHost;
  EXPECT_EQ(Send(a, target), (Names{"b:HELLO"}));
  // The target still refers to the destroyed component here; the reset below covers the other
  // case, a target with no component.
  engine::Object::DestroyImmediate(bHost.as<engine::Object>());
  EXPECT_EQ(Send(a, target), Names{});
  target->fsmComponent.reset();
  EXPECT_EQ(Send(a, target), Names{});
}

TEST_F(MachineEventTargetTest, BroadcastAllReachesEnabledHostsInEnableOrder) {
  auto a = Listener("a");
  auto aHost = Host(a, "A");
  auto bHost = Host(Listener("b"), "B");
  Host(Listener("c"), "C");
  Frame();
  auto target = Target(EventTargetKind::BroadcastAll);
  EXPECT_EQ(Send(a, target), (Names{"a:HELLO", "b:HELLO", "c:HELLO"}));
  target->excludeSelf->Value = true;
  EXPECT_EQ(Send(a, target), (Names{"b:HELLO", "c:HELLO"}));
  // Disabling takes b out of the list and enabling appends it, so a, b, c becomes a, c, b. No
  // Frame() is needed, since a machine that has started is in a state again as soon as it is
  // enabled.
  bHost->setEnabled(false);
  bHost->setEnabled(true);  // back at the end of the list
  target->excludeSelf->Value = false;
  EXPECT_EQ(Send(a, target), (Names{"a:HELLO", "c:HELLO", "b:HELLO"}));
}

TEST_F(MachineEventTargetTest, HostAndSubMachineKindsConnectASubMachineWithItsHost) {
  auto host = Listener("host");
  auto hostComponent = Host(host, "Host");
  Frame();
  std::vector<std::shared_ptr<Fsm>> subs;
  for (const char* name : {"sub1", "sub2"}) {
    auto sub = Listener(name);
    // Sending needs both links: the host finds its sub-machines through its list, and a
    // sub-machine finds its host through this pointer.
    sub->Host = host.get();
    host->SubFsmList.push_back(sub);
    // No component drives a sub-machine, so the test takes the steps itself, in order: Init sets
    // the owner, OnEnable sets the start state and Start enters it. Without an entered state the
    // listening action would hear nothing.
    sub->Init(hostComponent);  // shares its host's owner
    sub->OnEnable();
    sub->Start();
    subs.push_back(sub);
  }
  EXPECT_EQ(Send(host, Target(EventTargetKind::SubFsms)), (Names{"sub1:HELLO", "sub2:HELLO"}));
  EXPECT_EQ(Send(subs[1], Target(EventTargetKind::HostFsm)), (Names{"host:HELLO"}));
  EXPECT_EQ(Send(host, Target(EventTargetKind::HostFsm)), Names{});  // no host machine
  // Sub-machines have no host component: broadcasts never reach them.
  EXPECT_EQ(Send(host, Target(EventTargetKind::BroadcastAll)), (Names{"host:HELLO"}));
  EXPECT_EQ(subs[0]->GetRootFsm(), host.get());
  EXPECT_EQ(host->GetSubFsm("sub2"), subs[1].get());
}

TEST_F(MachineEventTargetTest, SendersAreRecordedAndTypedValuesStay) {
  auto a = NewFsm("a");
  auto speaker = Act("speaker");
  AddState(*a, "Talking", {speaker});
  auto aHost = Host(a, "A");
  auto b = NewFsm("b");
  FsmEventData seen;
  auto hear = Act("hear");
  hear->onEvent = [&](RecordingAction&, const std::shared_ptr<FsmEvent>&) {
    // Copied inside the hook, because later sends write to the same shared data.
    seen = *Fsm::EventData;
    return false;
  };
  AddState(*b, "Listening", {hear});
  auto bHost = Host(b, "B");
  Frame();
  auto target = Target(EventTargetKind::FsmComponent);
  target->fsmComponent = bHost;
  // Installed after the first frame, so both machines are already running and exactly one send
  // happens in the next one.
  speaker->onUpdate = [&](RecordingAction& self) {
    // Typed values are written before the send, which fills in the sender fields and leaves this
    // one alone.
    Fsm::EventData->IntValue = 42;
    self.Fsm->Event(target, Ev("HELLO"));
  };
  Frame();
  EXPECT_EQ(seen.SentByFsm, a.get());
  EXPECT_EQ(seen.SentByState, a->GetActiveState());
  EXPECT_EQ(seen.SentByAction, speaker.get());
  EXPECT_EQ(seen.IntValue, 42);
  // A later send by outside code overwrites the sender fields only.
  speaker->onUpdate = nullptr;
  // The sender is the machine that is executing, not the one whose Event is called, so a call from
  // the test records null.
  b->Event(Ev("HELLO"));
  EXPECT_EQ(seen.SentByFsm, nullptr);
  EXPECT_EQ(seen.IntValue, 42);
}

TEST_F(MachineEventTargetTest, ObjectSendsInsideObjectSendsEachKeepTheirSender) {
  // The first receiver on the shared object sends on to another object while the outer
  // send still has a receiver to reach: both receivers of the outer send see its sender.
  auto shared = engine::GameObject::Create("Shared");
  auto other = engine::GameObject::Create("Other");
  auto from = Listener("from");
  Host(from, "From");
  std::vector<std::pair<std::string, Fsm*>> senders;
  const auto note = [&](const std::string& who) {
    auto action = Act(who);
    // `who` is captured by value because the parameter is gone by the time the hook runs.
    action->onEvent = [&senders, who](RecordingAction&, const std::shared_ptr<FsmEvent>& e) {
      senders.emplace_back(who + ":" + e->Name(), Fsm::EventData->SentByFsm);
      return false;
    };
    return action;
  };
  auto first = NewFsm("first");
  auto relay = note("first");
  AddState(*first, "Listening", {relay});
  AddHost(shared, first);
  auto second = NewFsm("second");
  AddState(*second, "Listening", {note("second")});
  AddHost(shared, second);
  auto far = NewFsm("far");
  AddState(*far, "Listening", {note("far")});
  AddHost(other, far);
  Frame();
  auto onward = Target(EventTargetKind::GameObject);
  onward->gameObject = Object(other);
  // Keeps the noting hook, so that its replacement can record the event first and then send on.
  auto forward = relay->onEvent;
  relay->onEvent = [&, forward](RecordingAction& self, const std::shared_ptr<FsmEvent>& e) {
    forward(self, e);
    if (e->Name() == "HELLO") self.Fsm->Event(onward, Ev("ECHO"));
    return false;
  };
  auto target = Target(EventTargetKind::GameObject);
  target->gameObject = Object(shared);
  {
    // Makes `from` the executing machine for this send; without it the recorded sender would be
    // null.
    FsmCallStack::Scope executing(from.get());
    from->Event(target, Ev("HELLO"));
  }
  using Seen = std::vector<std::pair<std::string, Fsm*>>;
  // far sees first as its sender, as first was executing when it sent ECHO. second is reached
  // after that nested send and must see `from` again, so the outer sender has to be put back.
  EXPECT_EQ(senders, (Seen{{"first:HELLO", from.get()}, {"far:ECHO", first.get()}, {"second:HELLO", from.get()}}));
}

}  // namespace
}  // namespace ludomat::testing
