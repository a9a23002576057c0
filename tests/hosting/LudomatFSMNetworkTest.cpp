// Network synchronisation of a host's variables over the BitStream stand-in: a round trip
// of every synced kind, short and hostile streams, and the global variables written once
// between two late updates.

#include "hosting/LudomatFSMNetwork.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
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
    auto gameObject = engine::GameObject::Create(name);
    gameObject->SetActive(false);
    auto host = gameObject->AddComponent<LudomatFSM>();
    host->SetFsm(machine);
    gameObject->SetActive(true);
    return host;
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

}  // namespace
}  // namespace ludomat::testing
