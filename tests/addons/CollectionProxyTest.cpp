// The proxy components: prefill at wake-up by kind, the hash-table pairing (a short list
// is reported and the snapshot still taken), snapshots and reverts, the announcements
// (which change, silent or not, events on or off, with or without a live machine, which
// slot of the event data) and the proxy lookup with the log that gets each message.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "addons/collections/CollectionTexts.h"
#include "addons/collections/CollectionsActions.h"
#include "core/Fsm.h"
#include "core/FsmEventData.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Exceptions.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeLayoutCheck.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "tests/addons/CollectionTest.h"

namespace ludomat::testing {
namespace {

namespace rt = engine::rt;
namespace texts = collections::texts;
using collections::LudomatArrayListProxy;
using collections::LudomatHashTableProxy;

// Checks the proxies' life from the prefill at wake-up through changes, snapshots and reverts to
// the events they announce, and then how an action looks them up. Scene loads the object "Store"
// with the proxies under test and, if wanted, "Ear", whose machine records every event it hears.
// The tests mostly change a proxy directly and read its list, the recorded events, the engine log
// and the shared event data. As the records and the event data outlive a single change, the tests
// clear or preset them before they compare.
class CollectionProxyTest : public CollectionTest {
 protected:
  // One object "Store" with the given components, and (when listen) an object "Ear" whose
  // machine records every event.
  void Scene(const std::string& components, bool listen = true) {
    // The frame wakes the proxies and starts the machine of "Ear". The records are cleared after
    // it, so events from the start-up do not count as announcements.
    std::string objects = R"({"$id": 1, "name": "Store", "components": [)" + components + "]}";
    if (listen)
      objects += R"(, {"$id": 2, "name": "Ear", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 3,
          "fsm": {"Name": "Ear", "StartState": "Listen",
                  "States": [{"Name": "Listen", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}]}]}}]})";
    LoadScene(R"({"$type": "Scene", "name": "Main", "objects": [)" + objects + "]}");
    Frames(1);
    RecordEvents::Recorded().clear();
  }
};

TEST_F(CollectionProxyTest, ArrayListPrefillsByKindAtWakeUp) {
  struct Row {
    std::string fields;
    std::string items;
  };
  // The kind may be given as a number or a name and selects one prefill list; the others are
  // ignored, as with the ints beside the strings. An item count of 0 does not shorten the list,
  // duplicates are kept, and kind 20 gives an empty list although ints are there.
  const std::vector<Row> rows = {
      {R"("prefillKind": 1, "prefillInts": [3, 1, 3], "prefillItemCount": 0)", "Int32 3, Int32 1, Int32 3"},
      {R"("prefillKind": "Float", "prefillFloats": [1.5])", "Single 1.5"},
      {R"("prefillKind": 3, "prefillStrings": ["a", "b"], "prefillInts": [9])", "String a, String b"},
      {R"("prefillKind": 4, "prefillBools": [true, false])", "Boolean True, Boolean False"},
      {R"("prefillKind": 13, "prefillBytes": [7, 255])", "Byte 7, Byte 255"},
      {R"("prefillKind": 5, "prefillVector3s": [[1, 2, 3]])", "Vector3 (1.0, 2.0, 3.0)"},
      {R"("prefillKind": 20, "prefillInts": [1, 2])", ""},
      {R"("prefillKind": 0)", ""},
  };
  for (const Row& row : rows) {
    Restart();
    Scene(R"({"$type": "Ludomat.LudomatArrayListProxy", "$id": 10, )" + row.fields + "}", false);
    const auto proxy = ListProxy("Store");
    // Asserted because the comparisons below dereference all three. Even a proxy with nothing to
    // prefill must have a list and a snapshot after waking.
    ASSERT_TRUE(proxy && proxy->arrayList && proxy->snapshot) << row.fields;
    EXPECT_EQ(Items(*proxy->arrayList), row.items) << row.fields;
    EXPECT_EQ(Items(*proxy->snapshot), row.items) << row.fields;
  }
}

TEST_F(CollectionProxyTest, HashTablePairsKeysWithTheSelectedList) {
  // The key "a" comes twice: the pairs a=x, b=y, a=z leave two entries, and the later value z
  // replaces x.
  Scene(R"({"$type": "Ludomat.LudomatHashTableProxy", "$id": 10, "prefillKind": 3,
            "prefillKeys": ["a", "b", "a"], "prefillStrings": ["x", "y", "z"]})",
        false);
  const auto proxy = TableProxy("Store");
  ASSERT_TRUE(proxy && proxy->hashTable);
  EXPECT_EQ(proxy->hashTable->Count(), 2);
  EXPECT_EQ(proxy->hashTable->Get(rt::Box("a")).AsString(), "z");
  EXPECT_EQ(proxy->hashTable->Get(rt::Box("b")).AsString(), "y");
  EXPECT_EQ(proxy->snapshot->Count(), 2);
  // Overwriting a key keeps its place in the order, so "a" is still first.
  EXPECT_EQ(proxy->hashTable->Keys().front().AsString(), "a");
}

TEST_F(CollectionProxyTest, AShortHashTablePrefillIsReportedAndStillSnapshotted) {
  // Three keys meet two ints: a=1 and b=2 are stored, and "c" has no partner and is left out.
  Scene(R"({"$type": "Ludomat.LudomatHashTableProxy", "$id": 10, "prefillKind": 1,
            "prefillKeys": ["a", "b", "c"], "prefillInts": [1, 2]})",
        false);
  const auto proxy = TableProxy("Store");
  ASSERT_TRUE(proxy && proxy->snapshot);
  EXPECT_EQ(proxy->hashTable->Count(), 2);
  EXPECT_EQ(proxy->snapshot->Count(), 2);
  const auto log = EngineLog();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find(texts::kPrefillShortLead), std::string::npos) << log.back();
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // entry begins with "[Error]".
  EXPECT_EQ(log.back().rfind("[Error]", 0), 0u) << log.back();
}

TEST_F(CollectionProxyTest, RevertPutsAFreshCopyOfTheSnapshotInPlace) {
  Scene(R"({"$type": "Ludomat.LudomatArrayListProxy", "$id": 10, "prefillKind": 1, "prefillInts": [1]})", false);
  const auto proxy = ListProxy("Store");
  proxy->Add(rt::Box(2), "Int", false);
  // Replaces the snapshot from the wake-up, which held only 1, by one with 1 and 2.
  proxy->TakeSnapShot();
  for (int i = 3; i <= 5; ++i) proxy->Add(rt::Box(i), "Int", false);
  // A second handle on the present list. Reverting gives the proxy another list object instead of
  // emptying this one, so code that keeps such a handle across a revert no longer sees the proxy's
  // items.
  const auto before = proxy->GetArrayList();
  proxy->RevertToSnapShot();
  EXPECT_EQ(Items(*proxy->GetArrayList()), "Int32 1, Int32 2");
  EXPECT_EQ(before->Count(), 5);  // the old list object keeps every item
  // If the revert had handed out the snapshot itself, this 9 would have gone into it and the
  // second revert would give 1, 2, 9.
  proxy->Add(rt::Box(9), "Int", false);
  proxy->RevertToSnapShot();  // the snapshot itself is untouched
  EXPECT_EQ(Items(*proxy->GetArrayList()), "Int32 1, Int32 2");

  // A proxy that never woke has no list: its operations raise the null-reference error.
  LudomatArrayListProxy asleep;
  EXPECT_THROW(asleep.Add(rt::Box(1), "Int", false), rt::NullReferenceException);
  EXPECT_FALSE(asleep.IsCollectionDefined());
}

TEST_F(CollectionProxyTest, AnnouncementsFollowTheEventsSettingAndTheSilentFlag) {
  Scene(R"({"$type": "Ludomat.LudomatArrayListProxy", "$id": 10, "sendEvents": true, "addEventName": "ADDED",
            "setEventName": "SET", "removeEventName": "REMOVED", "prefillKind": 1, "prefillInts": [5, 6, 5]})");
  const auto proxy = ListProxy("Store");
  // The rows work on one proxy in turn, each starting from the items the row before left, so they
  // cannot be reordered or removed singly.
  struct Row {
    std::string what;
    std::function<void()> change;
    std::vector<std::string> heard;
    std::string items;
  };
  // When the float 5 is to be removed, the list is 1, 6, 7, 8 and the call returns false without
  // an event. At the last row three items are left, so index 3 is the first one outside; the error
  // comes before any change or announcement.
  const std::vector<Row> rows = {
      {"add", [&] { proxy->Add(rt::Box(7), "Int", false); }, {"ADDED"}, "Int32 5, Int32 6, Int32 5, Int32 7"},
      {"silent add", [&] { proxy->Add(rt::Box(8), "Int", true); }, {}, "Int32 5, Int32 6, Int32 5, Int32 7, Int32 8"},
      {"set", [&] { proxy->Set(0, rt::Box(1), "Int"); }, {"SET"}, "Int32 1, Int32 6, Int32 5, Int32 7, Int32 8"},
      {"remove the first 5 of two", [&] { EXPECT_TRUE(proxy->Remove(rt::Box(5), "Int", false)); }, {"REMOVED"},
       "Int32 1, Int32 6, Int32 7, Int32 8"},
      {"remove an absent value", [&] { EXPECT_FALSE(proxy->Remove(rt::Box(5.0f), "Float", false)); }, {},
       "Int32 1, Int32 6, Int32 7, Int32 8"},
      {"silent remove", [&] { EXPECT_TRUE(proxy->Remove(rt::Box(6), "Int", true)); }, {}, "Int32 1, Int32 7, Int32 8"},
      {"set out of range", [&] { EXPECT_THROW(proxy->Set(3, rt::Box(1), "Int"), rt::ArgumentOutOfRangeException); },
       {}, "Int32 1, Int32 7, Int32 8"},
  };
  for (const Row& row : rows) {
    // Cleared for each row, so that the comparison sees only the events of this one change.
    RecordEvents::Recorded().clear();
    row.change();
    EXPECT_EQ(RecordEvents::NamesFor("Ear"), row.heard) << row.what;
    EXPECT_EQ(Items(*proxy->GetArrayList()), row.items) << row.what;
  }

  // Events off: the same changes announce nothing.
  proxy->sendEvents = false;
  RecordEvents::Recorded().clear();
  proxy->Add(rt::Box(1), "Int", false);
  // The list 1, 7, 8 has become 1, 7, 8, 1. Setting index 0 to 2 takes away the first 1, so the
  // removal below finds the one just added.
  proxy->Set(0, rt::Box(2), "Int");
  EXPECT_TRUE(proxy->Remove(rt::Box(1), "Int", false));
  EXPECT_TRUE(RecordEvents::NamesFor("Ear").empty());
}

TEST_F(CollectionProxyTest, AnnouncementsCarryTheValueInTheSlotOfItsTypeWord) {
  // There is no prefill, so the adds below fill the list from index 0: the bool is item 0 and the
  // float 2.5 is item 1.
  Scene(R"({"$type": "Ludomat.LudomatArrayListProxy", "$id": 10, "sendEvents": true, "addEventName": "ADDED",
            "setEventName": "SET"})");
  const auto proxy = ListProxy("Store");
  // One event data object is shared by all announcements. A send writes the slot it needs and
  // leaves the others, so values from earlier sends stay readable, and several checks below rely
  // on that.
  FsmEventData& data = *Fsm::EventData;
  const auto thing = engine::GameObject::Create("Thing");

  // The word passed beside the value chooses the slot, not the type in the box.
  proxy->Add(rt::Box(true), "Bool", false);
  EXPECT_TRUE(data.BoolValue);
  proxy->Add(rt::Box(2.5f), "Float", false);
  EXPECT_EQ(data.FloatValue, 2.5f);
  proxy->Add(rt::Box("hi"), "String", false);
  EXPECT_EQ(data.StringValue, "hi");
  proxy->Add(rt::Box::From(engine::Vector3(1, 2, 3)), "Vector3", false);
  EXPECT_EQ(data.Vector3Value, engine::Vector3(1, 2, 3));
  proxy->Add(rt::Box::From(engine::Color(1, 0, 0, 1)), "Color", false);
  EXPECT_EQ(data.ColorValue, engine::Color(1, 0, 0, 1));
  // A byte kept for an int is announced with the Int word and lands in the int slot.
  proxy->Add(rt::Box(std::uint8_t{7}), "Int", false);
  EXPECT_EQ(data.IntValue, 7);
  // A game object goes into the engine-object slot; the game-object slot stays.
  data.GameObjectValue = nullptr;
  proxy->Add(rt::Box::From(thing), "GameObject", false);
  EXPECT_EQ(data.ObjectValue.get(), thing.get());
  EXPECT_FALSE(data.GameObjectValue);
  // A set announces the index.
  proxy->Set(1, rt::Box(99.0f), "Float");
  EXPECT_EQ(data.IntValue, 1);
  EXPECT_EQ(data.FloatValue, 2.5f);
  // Words without a slot store nothing and still send.
  RecordEvents::Recorded().clear();
  // The int slot holds 1 from the set above; -1 makes it visible if one of the next two adds wrote
  // its 3 there.
  data.IntValue = -1;
  proxy->Add(rt::Box(3), "Array", false);
  proxy->Add(rt::Box(3), std::nullopt, false);
  EXPECT_EQ(data.IntValue, -1);
  EXPECT_EQ(RecordEvents::NamesFor("Ear"), (std::vector<std::string>{"ADDED", "ADDED"}));
  // A value that does not fit its word leaves the slot, with a warning; the event goes.
  proxy->Add(rt::Box("x"), "Vector2", false);
  EXPECT_NE(EngineLog().back().find(texts::kSlotMismatchLead), std::string::npos);
  // The records were not cleared since the two adds above, so the third entry belongs to this
  // mismatched value.
  EXPECT_EQ(RecordEvents::NamesFor("Ear").size(), 3u);
}

TEST_F(CollectionProxyTest, WithNoLiveMachineTheSlotIsWrittenAndNothingIsSent) {
  // Without "Ear" the scene has no machine that could receive the event.
  Scene(R"({"$type": "Ludomat.LudomatArrayListProxy", "$id": 10, "sendEvents": true, "addEventName": "ADDED"})",
        false);
  // The event data is shared beyond this test, so the slot gets a known value before the add. The
  // 42 below shows that the slot is filled whether or not anyone receives the event.
  Fsm::EventData->IntValue = 0;
  ListProxy("Store")->Add(rt::Box(42), "Int", false);
  EXPECT_EQ(Fsm::EventData->IntValue, 42);
  EXPECT_EQ(ListProxy("Store")->GetArrayList()->Count(), 1);
}

// Walks through the types registered in the module instead of naming them, so a new proxy or
// action of these families is covered once it is registered.
TEST_F(CollectionProxyTest, EveryCollectionTypeRegistersAllItsData) {
  const auto& reg = rt::TypeRegistry::Instance();
  const rt::Module* kit = reg.FindModule("Ludomat");
  ASSERT_NE(kit, nullptr);
  const rt::Type* proxyBase = reg.GetType("Ludomat.LudomatCollectionProxy");
  const rt::Type* actionBase = reg.GetType("Ludomat.Actions.CollectionsActions");
  ASSERT_TRUE(proxyBase != nullptr && actionBase != nullptr);
  int checked = 0;
  for (const rt::Type* type : kit->GetTypes()) {
    // The two bases are compared on their own, so that they are checked together with the types
    // derived from them; types outside both families are passed over.
    if (type != proxyBase && type != actionBase && !type->IsSubclassOf(*proxyBase) && !type->IsSubclassOf(*actionBase))
      continue;
    EXPECT_EQ(rt::DescribeLayoutGaps(*type), "") << type->FullName();
    ++checked;
  }
  // Without this the test would also pass if the filter let nothing through.
  EXPECT_GT(checked, 3);
}

// ---- lookup -------------------------------------------------------------------------------

// An action object to look up with, on the listening machine.
class LookupProbe final : public collections::ArrayListActions {};

TEST_F(CollectionProxyTest, LookupFindsByReferenceAndSendsEachMessageToItsLog) {
  struct Row {
    std::string what;
    std::vector<std::string> references;  // proxies on the object, in order
    std::optional<std::string> asked;
    int found;                            // index of the proxy found, -1 for none
    std::string arrayListLog;             // "[Error] text" of the engine log, or "action: text"
    std::string hashTableLog;
  };
  const std::string engineError = "[Error] ";
  // Empty and null are different requests: an empty reference accepts a lone proxy of any name,
  // while null does not match even a proxy whose reference is empty. With two proxies the empty
  // reference still finds the first, but a message asks for a reference, as an error for lists and
  // as a warning for tables. The missing matches differ too: for lists they go through the
  // action's log, for tables straight to the engine's.
  const std::vector<Row> rows = {
      {"one proxy a, empty reference", {"a"}, "", 0, "", ""},
      {"one proxy a, reference b", {"a"}, "b", -1, engineError + std::string(texts::kArrayListSingleMismatch),
       engineError + std::string(texts::kHashTableSingleMismatch)},
      {"proxies empty and x, empty reference", {"", "x"}, "", 0,
       engineError + std::string(texts::kArrayListNeedsReference),
       "[Warning] " + std::string(texts::kHashTableNeedsReference)},
      {"proxies x and y, reference z", {"x", "y"}, "z", -1,
       "action: " + std::string(texts::kArrayListNoMatchPrefix) + "z" + std::string(texts::kLookupNoMatchSuffix),
       engineError + std::string(texts::kHashTableNoMatchPrefix) + "z" + std::string(texts::kLookupNoMatchSuffix)},
      {"no proxy", {}, "", -1, "action: " + std::string(texts::kArrayListNotFound),
       engineError + std::string(texts::kHashTableNotFound)},
      {"one proxy with an empty reference, null reference", {""}, std::nullopt, -1,
       engineError + std::string(texts::kArrayListSingleMismatch),
       engineError + std::string(texts::kHashTableSingleMismatch)},
  };
  // Every row runs once for each proxy kind, since both lookups must find the same index and
  // differ only in their messages.
  for (const bool hashTable : {false, true}) {
    for (const Row& row : rows) {
      Restart();
      std::string components;
      for (std::size_t i = 0; i < row.references.size(); ++i) {
        if (i > 0) components += ", ";
        // The ids start at 10 because Scene uses 1 to 3 for its own objects and the machine.
        components += std::string(R"({"$type": "Ludomat.)") +
                      (hashTable ? "LudomatHashTableProxy" : "LudomatArrayListProxy") + R"(", "$id": )" +
                      std::to_string(10 + i) + R"(, "reference": ")" + row.references[i] + "\"}";
      }
      Scene(components);
      const auto store = engine::GameObject::Find("Store");
      LookupProbe probe;
      // The lookups are called directly and no state runs the probe, so its machine has to be set
      // by hand. This is why the scene is loaded with "Ear".
      probe.Fsm = &MachineOf("Ear");
      // Loading the scene may have logged something already; only entries after this point belong
      // to the lookup.
      const std::size_t logBefore = EngineLog().size();
      // Both branches are converted to the common component type, because a conditional expression
      // needs one type and the two lookups return different ones.
      const engine::Ref<engine::Component> found =
          hashTable ? engine::Ref<engine::Component>(probe.FindHashTableProxy(store, row.asked, false))
                    : engine::Ref<engine::Component>(probe.FindArrayListProxy(store, row.asked, false));
      const std::string label = row.what + (hashTable ? " (hash table)" : " (array list)");
      if (row.found < 0) {
        EXPECT_FALSE(found) << label;
      } else {
        const engine::Ref<engine::Component> expected =
            hashTable ? engine::Ref<engine::Component>(store->GetComponents<LudomatHashTableProxy>().at(row.found))
                      : engine::Ref<engine::Component>(store->GetComponents<LudomatArrayListProxy>().at(row.found));
        // Compares the objects themselves, as two proxies may well carry equal contents.
        EXPECT_EQ(found.get(), expected.get()) << label;
      }
      const std::string& wanted = hashTable ? row.hashTableLog : row.arrayListLog;
      const auto log = EngineLog();
      // Iterator offsets are signed, hence the cast of the size.
      const std::vector<std::string> added(log.begin() + static_cast<long>(logBefore), log.end());
      if (wanted.empty()) {
        EXPECT_TRUE(added.empty()) << label << ": " << (added.empty() ? "" : added.front());
      } else if (wanted.rfind("action: ", 0) == 0) {
        // The action's error log; outside an action's hook the kit writes it to the
        // engine's error log alone (the array-list actions' tests check the machine log).
        ASSERT_EQ(added.size(), 1u) << label;
        // The marker "action: " is eight characters long; what follows it is the message, which
        // the engine's log shows behind its own error mark.
        EXPECT_EQ(added.front(), engineError + wanted.substr(8)) << label;
      } else {
        ASSERT_EQ(added.size(), 1u) << label;
        EXPECT_EQ(added.front(), wanted) << label;
      }
      // Silent lookups say nothing.
      const std::size_t silentBefore = EngineLog().size();
      // The same lookup again with the silent flag set. It covers the failing rows as well, where
      // the log must not grow by a single entry.
      if (hashTable)
        (void)probe.FindHashTableProxy(store, row.asked, true);
      else
        (void)probe.FindArrayListProxy(store, row.asked, true);
      EXPECT_EQ(EngineLog().size(), silentBefore) << label;
    }
  }
}

}  // namespace
}  // namespace ludomat::testing
