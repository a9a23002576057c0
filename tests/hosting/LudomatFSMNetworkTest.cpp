// The host's legacy networking: synchronisation of its variables over the BitStream
// stand-in (a round trip of every synced kind, short and hostile streams, the global
// variables written once between two late updates), and the connection messages, which
// store their argument in the current event data and send their built-in event.

#include "hosting/LudomatFSMNetwork.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "core/FsmEventTarget.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/net/MasterServerEvent.h"
#include "engine/net/NetworkConnectionError.h"
#include "engine/net/NetworkDisconnection.h"
#include "engine/net/NetworkMessageInfo.h"
#include "engine/net/NetworkPlayer.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "hosting/LudomatFSM.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

template <class V>
std::shared_ptr<V> Synced(const char* name, bool sync = true) {
  auto v = std::make_shared<V>(name);
  v->NetworkSync = sync;
  return v;
}

// One synced variable of every synced kind, plus an unsynced float between them.
std::shared_ptr<FsmVariableSet> MakeSet() {
  auto set = std::make_shared<FsmVariableSet>();
  set->StringVariables = {Synced<FsmString>("s"), Synced<FsmString>("empty")};
  set->BoolVariables = {Synced<FsmBool>("b")};
  set->FloatVariables = {Synced<FsmFloat>("f"), Synced<FsmFloat>("local", false)};
  set->IntVariables = {Synced<FsmInt>("i")};
  set->QuaternionVariables = {Synced<FsmQuaternion>("q")};
  set->Vector3Variables = {Synced<FsmVector3>("v3")};
  set->ColorVariables = {Synced<FsmColor>("c")};
  set->Vector2Variables = {Synced<FsmVector2>("v2")};
  return set;
}

std::vector<std::uint8_t> Written(FsmVariableSet& set) {
  BitStream out;
  NetworkSyncVariables(out, set);
  return out.bytes();
}

using LudomatFSMNetworkTest = MachineTest;

TEST_F(LudomatFSMNetworkTest, ARoundTripRestoresEverySyncedValue) {
  auto source = MakeSet();
  source->StringVariables[0]->Value = "h\xC3\xA9llo \xF0\x9F\x8E\xB2";  // BMP and a surrogate pair
  source->StringVariables[1]->Value = "";
  source->BoolVariables[0]->Value = true;
  source->FloatVariables[0]->Value = -2.5f;
  source->FloatVariables[1]->Value = 7.0f;
  source->IntVariables[0]->Value = -123456;
  source->QuaternionVariables[0]->Value = engine::Quaternion(0.1f, 0.2f, 0.3f, 0.9f);
  source->Vector3Variables[0]->Value = engine::Vector3(1, -2, 3);
  source->ColorVariables[0]->Value = engine::Color(0.25f, 0.5f, 0.75f, 1.0f);
  source->Vector2Variables[0]->Value = engine::Vector2(4, 5);
  const auto bytes = Written(*source);
  // Text: 4-byte length and 2 bytes a UTF-16 unit (8 here), the empty text its length only.
  EXPECT_EQ(bytes.size(), (4u + 8u * 2u) + 4u + 1u + 4u + 4u + 16u + 12u + 16u + 8u);

  auto target = MakeSet();
  BitStream in(bytes);
  NetworkSyncVariables(in, *target);
  EXPECT_EQ(in.remaining(), 0u);
  EXPECT_EQ(target->StringVariables[0]->ValueOrEmpty(), source->StringVariables[0]->ValueOrEmpty());
  EXPECT_EQ(target->StringVariables[1]->ValueOrEmpty(), "");
  EXPECT_TRUE(target->BoolVariables[0]->Value);
  EXPECT_EQ(target->FloatVariables[0]->Value, -2.5f);
  EXPECT_EQ(target->FloatVariables[1]->Value, 0.0f);  // not synced
  EXPECT_EQ(target->IntVariables[0]->Value, -123456);
  const engine::Quaternion q = target->QuaternionVariables[0]->Value;
  EXPECT_TRUE(q.x == 0.1f && q.y == 0.2f && q.z == 0.3f && q.w == 0.9f);
  EXPECT_EQ(target->Vector3Variables[0]->Value, engine::Vector3(1, -2, 3));
  EXPECT_EQ(target->ColorVariables[0]->Value, engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_EQ(target->Vector2Variables[0]->Value, engine::Vector2(4, 5));
}

TEST_F(LudomatFSMNetworkTest, ShortAndHostileStreamsAreErrorsWithoutOverRead) {
  auto source = MakeSet();
  source->StringVariables[0]->Value = "abc";
  const auto bytes = Written(*source);
  // Every cut short of the whole stream fails.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    auto target = MakeSet();
    BitStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_THROW(NetworkSyncVariables(in, *target), BitStreamError);
  }
  // Text lengths the stream cannot hold: negative, huge, one character too many.
  for (std::int32_t length : {-1, INT32_MIN, INT32_MAX, 4}) {
    SCOPED_TRACE(length);
    BitStream hostile;
    hostile.Serialize(length);
    for (char16_t c : {u'a', u'b', u'c'}) hostile.Serialize(c);
    auto target = MakeSet();
    target->StringVariables.resize(1);
    BitStream in(hostile.bytes());
    EXPECT_THROW(NetworkSyncVariables(in, *target), BitStreamError);
  }
}

TEST_F(LudomatFSMNetworkTest, GlobalsGoIntoTheStreamOnceBetweenLateUpdates) {
  FsmVariableSet* globals = FsmVariableSet::GetGlobalVariables();
  ASSERT_NE(globals, nullptr);
  globals->IntVariables.push_back(Synced<FsmInt>("score"));
  auto makeHost = [this](const char* name) {
    auto machine = NewFsm(name);
    AddState(*machine, "S");
    machine->Variables->BoolVariables = {Synced<FsmBool>("flag")};
    return Host(machine, name);
  };
  auto first = makeHost("A");
  auto second = makeHost("B");
  Frame();  // ends with late updates, which clear the flag
  BitStream a, b;
  SerializeNetworkView(*first.ptr(), a);
  SerializeNetworkView(*second.ptr(), b);
  EXPECT_EQ(a.bytes().size(), 4u + 1u);  // the global int, then the machine's bool
  EXPECT_EQ(b.bytes().size(), 1u);
  Frame();
  BitStream c;
  SerializeNetworkView(*second.ptr(), c);
  EXPECT_EQ(c.bytes().size(), 4u + 1u);
}

// ---- connection messages -------------------------------------------------------------

class LudomatFSMNetworkMessageTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    FsmEvent::EventList();  // the built-in events exist
  }

  // A started machine on a host component whose action notes every event it gets and
  // keeps a copy of the current event data as it was then; the event leads to "Got".
  engine::Ref<LudomatFSM> Receiver(std::string_view eventName, const std::string& objectName = "Receiver") {
    auto machine = NewFsm(objectName);
    auto hear = Act("hear");
    hear->onEvent = [this](RecordingAction& self, const std::shared_ptr<FsmEvent>& e) {
      heard.push_back(self.Fsm->Name + ":" + e->Name());
      seen = *Fsm::EventData;
      return false;
    };
    auto waiting = AddState(*machine, "Waiting", {hear});
    AddState(*machine, "Got");
    AddTransition(*machine, waiting.get(), eventName, "Got");
    auto host = Host(machine, objectName);
    Frame();
    return host;
  }

  std::vector<std::string> heard;
  FsmEventData seen;
};

TEST_F(LudomatFSMNetworkMessageTest, EachMessageStoresItsArgumentAndSendsItsEvent) {
  const engine::NetworkPlayer player(3, "10.0.0.7", 25001);
  const engine::NetworkMessageInfo info(12.5, player, engine::NetworkViewID(42));
  struct Case {
    const char* message;
    std::function<void(LudomatFSM&)> deliver;
    const std::shared_ptr<FsmEvent>& (*event)();
    // What the receiver must find in the current event data (none: nothing to carry).
    std::function<bool(const FsmEventData&)> carried;
  };
  const Case cases[] = {
      {"OnPlayerConnected", [&](LudomatFSM& h) { h.OnPlayerConnected(player); }, &FsmEvent::PlayerConnected,
       [&](const FsmEventData& d) {
         return d.PlayerValue == player && d.PlayerValue.ipAddress() == "10.0.0.7" && d.PlayerValue.port() == 25001;
       }},
      {"OnPlayerDisconnected", [&](LudomatFSM& h) { h.OnPlayerDisconnected(engine::NetworkPlayer(5, "", 0)); },
       &FsmEvent::PlayerDisconnected, [](const FsmEventData& d) { return d.PlayerValue.ToString() == "5"; }},
      {"OnDisconnectedFromServer",
       [](LudomatFSM& h) { h.OnDisconnectedFromServer(engine::NetworkDisconnection::LostConnection); },
       &FsmEvent::DisconnectedFromServer,
       [](const FsmEventData& d) { return d.DisconnectionValue == engine::NetworkDisconnection::LostConnection; }},
      {"OnFailedToConnect", [](LudomatFSM& h) { h.OnFailedToConnect(engine::NetworkConnectionError::InvalidPassword); },
       &FsmEvent::FailedToConnect,
       [](const FsmEventData& d) { return d.ConnectionErrorValue == engine::NetworkConnectionError::InvalidPassword; }},
      {"OnNetworkInstantiate", [&](LudomatFSM& h) { h.OnNetworkInstantiate(info); }, &FsmEvent::NetworkInstantiate,
       [&](const FsmEventData& d) {
         const engine::NetworkMessageInfo& got = d.MessageInfoValue;
         return got.timestamp() == 12.5 && got.sender() == player && got.sender().ipAddress() == "10.0.0.7" &&
                got.viewID() == engine::NetworkViewID(42);
       }},
      {"OnMasterServerEvent", [](LudomatFSM& h) { h.OnMasterServerEvent(engine::MasterServerEvent::HostListReceived); },
       &FsmEvent::MasterServerEvent,
       [](const FsmEventData& d) { return d.MasterServerEventValue == engine::MasterServerEvent::HostListReceived; }},
      {"OnServerInitialized", [](LudomatFSM& h) { h.OnServerInitialized(); }, &FsmEvent::ServerInitialized, nullptr},
      {"OnConnectedToServer", [](LudomatFSM& h) { h.OnConnectedToServer(); }, &FsmEvent::ConnectedToServer, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string eventName = c.event()->Name();
    auto host = Receiver(eventName);
    heard.clear();
    seen = FsmEventData();
    c.deliver(*host.ptr());
    EXPECT_EQ(heard, (std::vector<std::string>{"Receiver:" + eventName}));
    EXPECT_EQ(host->ActiveStateName(), "Got");  // sent from outside any machine: switched at once
    if (c.carried) {
      EXPECT_TRUE(c.carried(seen)) << "while the event was processed";
      EXPECT_TRUE(c.carried(*Fsm::EventData)) << "after the send";
    }
    engine::Object::DestroyImmediate(host->gameObject().as<engine::Object>());
  }
}

// A message sets only its own field: the values other senders left stay, and the
// senders are those of a send from outside any machine.
TEST_F(LudomatFSMNetworkMessageTest, OtherTypedValuesStayAndTheSenderIsNone) {
  auto host = Receiver(FsmEvent::FailedToConnect()->Name());
  Fsm::EventData->IntValue = 9;
  Fsm::EventData->DisconnectionValue = engine::NetworkDisconnection::Disconnected;
  host->OnFailedToConnect(engine::NetworkConnectionError::ConnectionBanned);
  EXPECT_EQ(seen.IntValue, 9);
  EXPECT_EQ(seen.DisconnectionValue, engine::NetworkDisconnection::Disconnected);
  EXPECT_EQ(seen.ConnectionErrorValue, engine::NetworkConnectionError::ConnectionBanned);
  EXPECT_EQ(seen.SentByFsm, nullptr);
  host->OnPlayerConnected(engine::NetworkPlayer(1, "peer", 7));
  EXPECT_EQ(Fsm::EventData->ConnectionErrorValue, engine::NetworkConnectionError::ConnectionBanned);
  EXPECT_EQ(Fsm::EventData->PlayerValue.ipAddress(), "peer");
}

// The event goes to the machine's current event target, which an action of its state
// may have pointed at another machine.
TEST_F(LudomatFSMNetworkMessageTest, TheEventGoesThroughTheCurrentEventTarget) {
  auto other = Receiver(FsmEvent::PlayerConnected()->Name(), "Other");
  auto self = Receiver(FsmEvent::PlayerConnected()->Name(), "Self");
  auto target = std::make_shared<FsmEventTarget>(EventTargetKind::FsmComponent);
  target->fsmComponent = other;
  self->FsmPtr()->EventTarget = target;
  heard.clear();
  self->OnPlayerConnected(engine::NetworkPlayer(2, "10.0.0.8", 1));
  EXPECT_EQ(heard, (std::vector<std::string>{"Other:" + FsmEvent::PlayerConnected()->Name()}));
  EXPECT_EQ(other->ActiveStateName(), "Got");
  EXPECT_EQ(self->ActiveStateName(), "Waiting");
}

// The network arguments are fields of the event data for the type service, of the
// engine's network types.
TEST_F(LudomatFSMNetworkMessageTest, TheArgumentsReadThroughTheTypeService) {
  auto& registry = engine::rt::TypeRegistry::Instance();
  EXPECT_EQ(registry.Problems(), std::vector<std::string>{});
  const engine::rt::Type* type = registry.GetType("Ludomat.FsmEventData");
  ASSERT_NE(type, nullptr);
  auto data = std::make_shared<FsmEventData>();
  data->PlayerValue = engine::NetworkPlayer(4, "10.0.0.9", 8);
  data->ConnectionErrorValue = engine::NetworkConnectionError::NATPunchthroughFailed;
  data->MessageInfoValue = engine::NetworkMessageInfo(3.0, data->PlayerValue, engine::NetworkViewID(6));
  engine::rt::Box box(std::static_pointer_cast<engine::rt::Object>(data));

  const engine::rt::Box player = type->GetField("PlayerValue")->GetValue(box);
  ASSERT_NE(player.GetType(), nullptr);
  EXPECT_EQ(player.GetType()->FullName(), "UnityEngine.NetworkPlayer");
  EXPECT_EQ(player.GetType()->GetProperty("ipAddress")->GetValue(player).AsString(), "10.0.0.9");
  EXPECT_EQ(player.ToString(), "4");
  EXPECT_EQ(type->GetField("ConnectionErrorValue")->GetValue(box).ToString(), "NATPunchthroughFailed");
  const engine::rt::Box info = type->GetField("MessageInfoValue")->GetValue(box);
  EXPECT_EQ(info.GetType()->GetProperty("timestamp")->GetValue(info).AsDouble(), 3.0);
  EXPECT_TRUE(info.GetType()->GetProperty("sender")->GetValue(info).Equals(player));
  // Assigning through the type service reaches the field.
  type->GetField("MasterServerEventValue")
      ->SetValue(box, engine::rt::Box::From(engine::MasterServerEvent::RegistrationSucceeded));
  EXPECT_EQ(data->MasterServerEventValue, engine::MasterServerEvent::RegistrationSucceeded);
}

}  // namespace
}  // namespace ludomat::testing
