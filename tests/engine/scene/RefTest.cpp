// Handles: the two predicates, null-aware equality, conversions, and what using a
// missing object does.

#include <memory>
#include <ostream>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "engine/player/Debug.h"
#include "engine/player/Player.h"
#include "engine/runtime/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Transform;

class RefTest : public ludomat::testing::EngineTest {};

// DestroyPending and Destroyed differ only in the call used, Destroy or DestroyImmediate; no frame
// is stepped in between.
enum class State { Unset, Live, DestroyPending, Destroyed };

// One row of the truth table: how the handle is brought about, and what both predicates and a
// dereference must then give.
struct HandleCase {
  const char* name;
  State state;
  bool isSet;
  bool exists;
  // Which error using it raises: none, a missing (destroyed) or a null (unset) reference.
  const char* error;
};

void PrintTo(const HandleCase& c, std::ostream* os) { *os << c.name; }

class HandleStateTest : public ludomat::testing::EngineTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(HandleStateTest, PredicatesEqualityAndUse) {
  const HandleCase& c = GetParam();
  Ref<GameObject> handle;
  // For Unset the handle keeps its default value, so no object is ever involved.
  if (c.state != State::Unset) handle = GameObject::Create("cube");
  if (c.state == State::DestroyPending) Object::Destroy(handle);
  if (c.state == State::Destroyed) Object::DestroyImmediate(handle);

  // `isSet()` tells whether the handle was ever given an object and stays true after destruction,
  // while `exists()` turns false. The Destroyed row is where the two part.
  EXPECT_EQ(handle.isSet(), c.isSet);
  EXPECT_EQ(handle.exists(), c.exists);
  EXPECT_EQ(static_cast<bool>(handle), c.exists);
  // Comparison with null follows `exists()`, not `isSet()`: a destroyed object's handle equals
  // nullptr although it is set. Both operand orders and an unset handle are checked too.
  EXPECT_EQ(handle == nullptr, !c.exists);
  EXPECT_EQ(nullptr != handle, c.exists);
  EXPECT_EQ(handle == Ref<GameObject>(), !c.exists);

  const std::string error = c.error;
  if (error.empty()) {
    // A pending destroy leaves the object fully usable, so this branch serves the Live and
    // DestroyPending rows alike.
    EXPECT_EQ(handle->name(), "cube");
  } else if (error == "missing") {
    try {
      (void)handle->name();
      // Without this line, a call that throws nothing would pass unnoticed.
      FAIL() << "expected a missing-reference error";
    } catch (const engine::rt::MissingReferenceException& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // The rest of the message is left open.
      EXPECT_EQ(std::string(e.what()).rfind(
                    "The object of type 'GameObject' has been destroyed but you are still trying to access it.", 0),
                0u)
          << e.what();
    }
  } else {
    // An unset handle raises a different exception type from a destroyed one, so callers can tell
    // the two mistakes apart.
    EXPECT_THROW((void)handle->name(), engine::rt::NullReferenceException);
  }
}

INSTANTIATE_TEST_SUITE_P(States, HandleStateTest,
                         ::testing::Values(HandleCase{"Unset", State::Unset, false, false, "null"},
                                           HandleCase{"Live", State::Live, true, true, ""},
                                           // Destroy takes effect at the end of the frame.
                                           HandleCase{"DestroyPending", State::DestroyPending, true, true, ""},
                                           HandleCase{"Destroyed", State::Destroyed, true, false, "missing"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefTest, EqualityIsIdentityAndMissingHandlesAreAllEqual) {
  auto a = GameObject::Create("a");
  auto b = GameObject::Create("b");
  Ref<GameObject> a2 = a;
  EXPECT_TRUE(a == a2);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);

  Object::DestroyImmediate(a);
  Object::DestroyImmediate(b);
  // Both destroyed: each equals none, so they equal each other (the engine's rule).
  EXPECT_TRUE(a == b);
  // Equality with an unset handle holds for the same reason: neither side refers to an existing
  // object.
  EXPECT_TRUE(a == Ref<GameObject>());
  auto c = GameObject::Create("c");
  EXPECT_FALSE(a == c);
  // Both orders are checked, since a missing handle must differ from a live one whichever side it
  // stands on.
  EXPECT_FALSE(c == a);
}

TEST_F(RefTest, ComparesAcrossTheClassChainByObject) {
  auto go = GameObject::Create("a");
  Ref<Transform> t = go->transform();
  Ref<Component> asComponent = t;
  Ref<Object> asObject = t;
  EXPECT_TRUE(asComponent == t);
  EXPECT_TRUE(asObject == t);
  // A Transform and its GameObject belong together but are two objects, so their handles differ
  // even when compared through the common base.
  EXPECT_FALSE(asObject == go);
  Ref<Object> goObject = go;
  EXPECT_TRUE(goObject == go);
}

TEST_F(RefTest, CheckedDownCastGivesUnsetForTheWrongClass) {
  auto go = GameObject::Create("a");
  Ref<Object> asObject = go->transform();
  EXPECT_TRUE(asObject.as<Transform>().exists());
  // A failed cast yields an unset handle and does not throw, so callers must test the result
  // before using it.
  EXPECT_FALSE(asObject.as<GameObject>().isSet());
  // A destroyed object still casts: the handle then reports it missing.
  Object::DestroyImmediate(go);
  // Destroying the GameObject destroyed its Transform too. The cast goes by the object's class,
  // not its liveness, so the result is set but missing.
  Ref<Transform> t = asObject.as<Transform>();
  EXPECT_TRUE(t.isSet());
  EXPECT_FALSE(t.exists());
}

TEST_F(RefTest, RoundTripsThroughTheRuntimeObjectReference) {
  auto go = GameObject::Create("a");
  std::shared_ptr<engine::rt::Object> boxed = go;
  // The cast converts to the runtime base class first, so both sides are pointers to the same base
  // subobject.
  EXPECT_EQ(boxed.get(), static_cast<engine::rt::Object*>(go.ptr()));
  EXPECT_TRUE(Ref<GameObject>::From(boxed) == go);
  // From checks the class as `as` does: the boxed GameObject is no Transform, so the result is
  // unset.
  EXPECT_FALSE(Ref<Transform>::From(boxed).isSet());
  EXPECT_FALSE(Ref<GameObject>::From(nullptr).isSet());
}

TEST_F(RefTest, HashesByObjectSoSetsFindTheSameObjectThroughAnyHandle) {
  auto go = GameObject::Create("a");
  std::unordered_set<Ref<GameObject>> set{go};
  // This handle is obtained by way of the Transform, not copied from `go`, so the lookup succeeds
  // only if the hash depends on the object.
  Ref<GameObject> same = go->transform()->gameObject();
  EXPECT_EQ(set.count(same), 1u);
}

// Declared only: classes that refer to each other hold handles to incomplete types.
class NeverDefined;

// Much of this test is that it compiles: these handle operations must not require the complete
// class.
TEST_F(RefTest, HandlesOfADeclaredOnlyClassCanBeCopiedTestedAndCompared) {
  Ref<NeverDefined> a;
  Ref<NeverDefined> b = a;
  EXPECT_FALSE(a.isSet());
  EXPECT_FALSE(b.exists());
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == nullptr);
  // Unset handles compare equal, so they must also hash alike, as unordered containers demand.
  EXPECT_EQ(std::hash<Ref<NeverDefined>>()(a), std::hash<Ref<NeverDefined>>()(b));
}

TEST_F(RefTest, HandleKeepsTheMemoryOfADestroyedObject) {
  Ref<Transform> t;
  {
    // `go` lives only in this block, so afterwards `t` is the test's one remaining handle.
    auto go = GameObject::Create("a");
    t = go->transform();
    Object::DestroyImmediate(go);
  }
  engine::Player::Step();  // releases the engine's last references
  ASSERT_TRUE(t.isSet());
  // `ptr()` reaches the destroyed object without the liveness check, and reading its flag is valid
  // because the handle keeps the memory. The arrow operator on the next line does check, and
  // throws.
  EXPECT_TRUE(t.ptr()->isDestroyed());
  EXPECT_THROW((void)t->gameObject(), engine::rt::MissingReferenceException);
}

// A behaviour that uses a destroyed object in its Update.
class UsesTarget : public engine::MonoBehaviour {
 public:
  Ref<GameObject> target;
  static inline int updates = 0;
  void Update() override {
    // Counting comes first because the next line throws; otherwise the calls to Update would go
    // uncounted.
    ++updates;
    target->SetActive(true);
  }
};

// A witness placed behind the throwing behaviour: its count shows whether the rest of the frame
// still ran.
class CountsUpdates : public engine::MonoBehaviour {
 public:
  static inline int updates = 0;
  void Update() override { ++updates; }
};

TEST_F(RefTest, UsingADestroyedObjectInAMessageIsLoggedAndTheFrameGoesOn) {
  auto log = engine::Debug::Record();
  // The counters are static and outlive a test, so they are reset before use.
  UsesTarget::updates = 0;
  CountsUpdates::updates = 0;
  auto victim = GameObject::Create("victim");
  auto user = GameObject::Create("user")->AddComponent<UsesTarget>();
  user->target = victim;
  GameObject::Create("after")->AddComponent<CountsUpdates>();
  // The target is destroyed before the first frame, so both steps throw.
  Object::DestroyImmediate(victim);

  engine::Player::Step();
  engine::Player::Step();

  EXPECT_EQ(UsesTarget::updates, 2);
  EXPECT_EQ(CountsUpdates::updates, 2);
  // One exception is logged per frame, so a behaviour that throws is not switched off. This is an
  // ASSERT because `front()` below needs a non-empty list.
  ASSERT_EQ(log->count(engine::LogType::Exception), 2u);
  const auto& entry = log->entries().front();
  EXPECT_EQ(entry.message.rfind("MissingReferenceException: The object of type 'GameObject' has been destroyed", 0),
            0u)
      << entry.message;
  // The log entry's context is the component whose message threw, not the destroyed target.
  EXPECT_TRUE(entry.context == user);
}

}  // namespace
