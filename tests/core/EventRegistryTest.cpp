// The event registry: one event object per name, the built-in events, global events from
// the globals asset, ordinal names, copies, removal and the re-entrant lock.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTexts.h"
#include "core/FsmEvent.h"
#include "core/LudomatGlobals.h"
#include "engine/player/Debug.h"
#include "tests/core/CoreTest.h"

namespace ludomat {
namespace {

using testing::CoreTest;

class EventRegistryTest : public CoreTest {};

// GetFsmEvent creates a missing event while FindEvent returns null, so "go" stays absent but
// "finished" becomes a new ordinary event beside the built-in one.
TEST_F(EventRegistryTest, OneEventObjectPerNameAndNamesAreCaseSensitive) {
  auto a = FsmEvent::GetFsmEvent("GO");
  // The size is taken after the first lookup, so any growth would have to come from the second.
  const std::size_t size = FsmEvent::EventList().size();
  auto b = FsmEvent::GetFsmEvent("GO");
  EXPECT_EQ(a, b);
  EXPECT_EQ(FsmEvent::EventList().size(), size);
  EXPECT_EQ(FsmEvent::GetFsmEvent("FINISHED"), FsmEvent::Finished());
  auto lower = FsmEvent::GetFsmEvent("finished");
  EXPECT_NE(lower, FsmEvent::Finished());
  EXPECT_FALSE(lower->IsSystemEvent());
  EXPECT_EQ(FsmEvent::FindEvent("go"), nullptr);
  EXPECT_TRUE(FsmEvent::EventExists("GO"));
}

// The name index grows with the registry and is rebuilt after a removal shifts the list.
TEST_F(EventRegistryTest, LookupsStayRightAsTheRegistryGrowsAndShrinks) {
  // Event i is named "E" plus i and kept at made[i], so each lookup can be checked by identity
  // against its index.
  std::vector<FsmEvent::EventPtr> made;
  for (int i = 0; i < 3000; ++i) made.push_back(FsmEvent::GetFsmEvent("E" + std::to_string(i)));
  for (int i = 0; i < 3000; i += 7) EXPECT_EQ(FsmEvent::GetFsmEvent("E" + std::to_string(i)), made[i]);
  // Removing E10 moves each later event one place down. The loop below starts at 11, right where
  // stale positions in the index would return a neighbour.
  FsmEvent::RemoveEventFromEventList(made[10]);
  EXPECT_FALSE(FsmEvent::EventExists("E10"));
  for (int i = 11; i < 3000; i += 13) EXPECT_EQ(FsmEvent::GetFsmEvent("E" + std::to_string(i)), made[i]);
  // The name is free after the removal, so this lookup makes a new object, and the next one has to
  // find that object instead of making another.
  auto again = FsmEvent::GetFsmEvent("E10");
  EXPECT_NE(again, made[10]);
  EXPECT_EQ(FsmEvent::GetFsmEvent("E10"), again);
  EXPECT_EQ(FsmEvent::GetFsmEvent("E2999"), made[2999]);
}

// Create hands back a new object each time and enters it in the registry only if the name is not
// taken. Later lookups therefore keep returning the first one.
TEST_F(EventRegistryTest, ConstructorRegistersOnlyNewNames) {
  auto registered = FsmEvent::Create("JUMP");
  const std::size_t size = FsmEvent::EventList().size();
  auto again = FsmEvent::Create("JUMP");
  EXPECT_NE(again, registered);
  EXPECT_EQ(FsmEvent::EventList().size(), size);
  EXPECT_EQ(FsmEvent::FindEvent("JUMP"), registered);
  // Empty names are never found, so each one is registered.
  FsmEvent::Create("");
  FsmEvent::Create("");
  EXPECT_EQ(FsmEvent::EventList().size(), size + 2);
  EXPECT_TRUE(FsmEvent::IsNullOrEmpty(FsmEvent::EventList().back()));
  EXPECT_TRUE(FsmEvent::IsNullOrEmpty(static_cast<const FsmEvent*>(nullptr)));
  // Two events with empty names are in the list at this point, and the search still reports none.
  EXPECT_FALSE(FsmEvent::EventListContains(&FsmEvent::EventList(), ""));
  EXPECT_FALSE(FsmEvent::EventListContains(nullptr, "JUMP"));
}

TEST_F(EventRegistryTest, RegistryStartsWithTheBuiltInEventsThenTheGlobalEvents) {
  // The asset has to be written before anything touches the registry, because the global events
  // are read when the registry is created.
  WriteResource(texts::kGlobalsResourceName,
                R"({"$type": "Ludomat.LudomatGlobals", "Events": ["WIN", "FINISHED", "LOSE", "WIN"]})");
  EXPECT_EQ(FsmEvent::Finished(), nullptr);  // the accessors do not create the registry
  // Any lookup creates the registry, even one for a name that does not exist.
  FsmEvent::FindEvent("anything");
  ASSERT_NE(FsmEvent::Finished(), nullptr);

  const std::vector<std::string> builtIns = {
      "FINISHED", texts::kBecameInvisible, texts::kBecameVisible, texts::kLevelLoaded, texts::kMouseDown,
      texts::kMouseDrag, texts::kMouseEnter, texts::kMouseExit, texts::kMouseOver, texts::kMouseUp,
      texts::kMouseUpAsButton, "COLLISION ENTER", "COLLISION EXIT", "COLLISION STAY",
      texts::kControllerColliderHit, "TRIGGER ENTER", "TRIGGER EXIT", "TRIGGER STAY", "COLLISION ENTER 2D",
      "COLLISION EXIT 2D", "COLLISION STAY 2D", "TRIGGER ENTER 2D", "TRIGGER EXIT 2D", "TRIGGER STAY 2D",
      texts::kPlayerConnected, texts::kServerInitialized, texts::kConnectedToServer, texts::kPlayerDisconnected,
      texts::kDisconnectedFromServer, texts::kFailedToConnect, texts::kFailedToConnectToMasterServer,
      texts::kMasterServerEvent, texts::kNetworkInstantiate, texts::kApplicationFocus, texts::kApplicationPause,
      texts::kApplicationQuit, texts::kParticleCollision, texts::kJointBreak, texts::kJointBreak2D};
  // An assertion, since a wrong table size would make the fixed positions used below meaningless.
  ASSERT_EQ(builtIns.size(), FsmEvent::kBuiltInCount);
  const auto& list = FsmEvent::EventList();
  // Four names are in the asset, but "FINISHED" is built in and "WIN" appears twice, so just two
  // events are added.
  ASSERT_EQ(list.size(), FsmEvent::kBuiltInCount + 2);
  const std::string system = std::string(texts::kSystemEventsCategory) + texts::kEventPathSeparator;
  const std::string network = std::string(texts::kNetworkEventsCategory) + texts::kEventPathSeparator;
  for (std::size_t i = 0; i < builtIns.size(); ++i) {
    SCOPED_TRACE(builtIns[i]);
    EXPECT_EQ(list[i]->Name(), builtIns[i]);
    EXPECT_TRUE(list[i]->IsSystemEvent());
    // Positions 24 to 32 run from the player connected event to the network instantiate event.
    // Those nine carry the network path, and the other built-in events the system path.
    EXPECT_EQ(list[i]->Path(), i >= 24 && i <= 32 ? network : system);
    // Guards the name constants themselves: two with the same text would share one event.
    EXPECT_EQ(std::count_if(builtIns.begin(), builtIns.end(), [&](const std::string& n) { return n == builtIns[i]; }), 1);
  }
  EXPECT_EQ(list[0], FsmEvent::Finished());
  EXPECT_EQ(list[38], FsmEvent::JointBreak2D());
  // Global events follow in list order, once per name; a built-in name stays not global.
  EXPECT_EQ(list[39]->Name(), "WIN");
  EXPECT_EQ(list[40]->Name(), "LOSE");
  EXPECT_TRUE(list[39]->IsGlobal());
  EXPECT_TRUE(list[40]->IsGlobal());
  EXPECT_FALSE(FsmEvent::Finished()->IsGlobal());
  EXPECT_TRUE(FsmEvent::IsEventGlobal("WIN"));
  EXPECT_FALSE(FsmEvent::IsEventGlobal("JUMP"));
}

TEST_F(EventRegistryTest, EventGroups) {
  // Creates the registry, because the accessors below return null until it exists.
  FsmEvent::EventList();
  // The accessors return references, so the loop holds their addresses and copies no shared
  // pointers.
  for (const auto* e : {&FsmEvent::MouseDown(), &FsmEvent::MouseDrag(), &FsmEvent::MouseEnter(),
                        &FsmEvent::MouseExit(), &FsmEvent::MouseOver(), &FsmEvent::MouseUp(),
                        &FsmEvent::MouseUpAsButton()}) {
    EXPECT_TRUE((*e)->IsMouseEvent());
    EXPECT_FALSE((*e)->IsApplicationEvent());
  }
  EXPECT_TRUE(FsmEvent::ApplicationFocus()->IsApplicationEvent());
  EXPECT_TRUE(FsmEvent::ApplicationPause()->IsApplicationEvent());
  // The quit event is left out of this group despite its name; focus and pause are the ones tested
  // as members.
  EXPECT_FALSE(FsmEvent::ApplicationQuit()->IsApplicationEvent());
  EXPECT_FALSE(FsmEvent::Finished()->IsMouseEvent());
  // Identity, not the name: an unregistered event of the same name is not in the group.
  EXPECT_FALSE(FsmEvent::Create(texts::kMouseDown)->IsMouseEvent());
}

// Ordinal order compares character codes, which puts "B" before "b". By name alone "A" and "B"
// would precede "COLLISION ENTER", so its place at the front comes from being built in.
TEST_F(EventRegistryTest, SortingPutsBuiltInEventsFirstThenOrdinalNames) {
  std::vector<std::shared_ptr<FsmEvent>> events = {FsmEvent::GetFsmEvent("b"), FsmEvent::GetFsmEvent("B"),
                                                   FsmEvent::Finished(), FsmEvent::GetFsmEvent("A"),
                                                   FsmEvent::CollisionEnter()};
  std::sort(events.begin(), events.end(), [](const auto& x, const auto& y) { return x->CompareTo(*y) < 0; });
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"COLLISION ENTER", "FINISHED", "A", "B", "b"}));
}

TEST_F(EventRegistryTest, RemovingABuiltInEventLogsAndRemovesIt) {
  auto log = engine::Debug::Record();
  auto finished = FsmEvent::GetFsmEvent("FINISHED");
  FsmEvent::RemoveEventFromEventList(finished);
  // Stops the test if nothing was logged, because the next line reads the first message.
  ASSERT_EQ(log->count(engine::LogType::Error), 1u);
  EXPECT_EQ(log->messages(engine::LogType::Error)[0], std::string(texts::kRemovingSystemEvent) + "FINISHED");
  EXPECT_EQ(FsmEvent::Finished(), finished);  // the accessor keeps it
  // The removed name counts as unknown, so the lookup makes an ordinary event that is not a system
  // event.
  auto fresh = FsmEvent::GetFsmEvent("FINISHED");
  EXPECT_NE(fresh, finished);
  EXPECT_FALSE(fresh->IsSystemEvent());

  // Handing the old object back registers it again, with an error that names it.
  FsmEvent::RemoveEventFromEventList(fresh);
  log->Clear();
  EXPECT_EQ(FsmEvent::GetFsmEvent(finished), finished);
  EXPECT_EQ(log->messages(engine::LogType::Error),
            std::vector<std::string>{std::string(texts::kUnregisteredSystemEvent) + "FINISHED"});
  EXPECT_EQ(FsmEvent::FindEvent("FINISHED"), finished);
  EXPECT_EQ(FsmEvent::GetFsmEvent(std::shared_ptr<FsmEvent>()), nullptr);
}

TEST_F(EventRegistryTest, CopiesMergeTheGlobalFlagIntoTheRegisteredEvent) {
  // A global event from an earlier registry, with a path.
  auto old = FsmEvent::GetFsmEvent("HIT");
  old->setIsGlobal(true);
  old->setPath("Combat/");
  // Setting the flag put "HIT" into the globals list. It is cleared so that the new registry does
  // not create a global "HIT" by itself, while the old event lives on through this test's pointer.
  LudomatGlobals::Instance()->Events.clear();
  FsmEvent::ResetRegistry();

  auto registered = FsmEvent::GetFsmEvent("HIT");
  EXPECT_FALSE(registered->IsGlobal());
  // Copying has a side effect: the global flag passes from the old event to the registered event
  // of the same name. The copy gets the flag too, but not the path, and it does not replace the
  // registered event.
  auto copy = FsmEvent::Copy(*old);
  EXPECT_NE(copy, registered);
  EXPECT_TRUE(registered->IsGlobal());
  EXPECT_TRUE(copy->IsGlobal());
  EXPECT_EQ(copy->Path(), "");
  EXPECT_EQ(FsmEvent::FindEvent("HIT"), registered);

  // The copy of an event whose name is not registered becomes the registered event.
  old->setName("NEW");
  auto fresh = FsmEvent::Copy(*old);
  EXPECT_EQ(FsmEvent::FindEvent("NEW"), fresh);
  EXPECT_TRUE(fresh->IsGlobal());
}

// The flag and the globals list are kept in step: setting it adds the name once, setting it again
// adds nothing, and clearing it removes the name.
TEST_F(EventRegistryTest, GlobalFlagKeepsTheGlobalsListAndDropsDuplicates) {
  auto globals = LudomatGlobals::Instance();
  auto jump = FsmEvent::GetFsmEvent("JUMP");
  jump->setIsGlobal(true);
  EXPECT_EQ(globals->Events, std::vector<std::string>{"JUMP"});
  jump->setIsGlobal(true);
  EXPECT_EQ(globals->Events, std::vector<std::string>{"JUMP"});
  jump->setIsGlobal(false);
  EXPECT_TRUE(globals->Events.empty());
  EXPECT_FALSE(jump->IsGlobal());

  // A duplicate added without a test is dropped by the refresh the setter runs; the
  // first event of the name survives.
  auto duplicate = FsmEvent::Create("JUMP");
  // Create left this event out because "JUMP" was taken, whereas AddFsmEvent appends it without
  // looking, which gives two events of one name.
  FsmEvent::AddFsmEvent(duplicate);
  const auto count = [] {
    return std::count_if(FsmEvent::EventList().begin(), FsmEvent::EventList().end(),
                         [](const auto& e) { return e->Name() == "JUMP"; });
  };
  EXPECT_EQ(count(), 2);
  // The setter is called on the duplicate, yet the refresh drops that very object and keeps the
  // earlier one.
  duplicate->setIsGlobal(true);
  EXPECT_EQ(count(), 1);
  EXPECT_EQ(FsmEvent::FindEvent("JUMP"), jump);
  EXPECT_TRUE(jump->IsGlobal());  // its name is in the list now
}

// Outside play a lookup by name or by event returns a separate object, so callers cannot rely on
// pointer equality there as the other tests do.
TEST_F(EventRegistryTest, OutsidePlayLookupsGiveCopies) {
  auto registered = FsmEvent::GetFsmEvent("GO");
  LudomatGlobals::setIsPlaying(false);
  auto copy = FsmEvent::GetFsmEvent("GO");
  EXPECT_NE(copy, registered);
  EXPECT_EQ(copy->Name(), "GO");
  EXPECT_NE(FsmEvent::GetFsmEvent(registered), registered);
}

TEST_F(EventRegistryTest, TheLockIsReentrant) {
  // Creating the registry under the lock runs the event constructors, which take it again.
  std::lock_guard outer(FsmEvent::RegistryLock());
  // This thread already holds the lock and the lookup takes it again, so with a plain mutex the
  // test would hang here instead of failing.
  auto e = FsmEvent::GetFsmEvent("X");
  EXPECT_EQ(FsmEvent::FindEvent("X"), e);
}

}  // namespace
}  // namespace ludomat
