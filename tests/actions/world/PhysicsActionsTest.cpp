// The body, force and character-controller actions in running scenes. Bodies float
// (no gravity) unless a case says otherwise, so a force shows as the velocity it gave.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fsm.h"
#include "core/FsmState.h"
#include "core/FsmVariableSet.h"
#include "core/SimpleVariables.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/actions/support/ActionTest.h"
#include "tests/actions/support/EventRecorder.h"

namespace ludomat::testing {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Rigidbody;
using engine::Vector3;

// Runs the force, body, joint and controller actions inside small scenes and checks what they
// leave on the scene's objects and in the machine's variables. Each test writes its scene as text,
// hands it to Load, steps it with Frames and then reads the results. The machine on Brain has an
// event recorder as action 0, so the first action under test sits at index 1. A test that loads
// more than one scene calls Again in between. Starting values set by hand go in after Load and
// before Frames, since the actions run while frames are stepped.
bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) { return (a - b).magnitude() <= tolerance; }

class PhysicsActionsTest : public ActionTest {
 public:
  // The base fixture is set up first, then the modules with the test actions are installed, so
  // that RecordEvents can be named in a scene. Again repeats the second step after a restart.
  void SetUp() override {
    ActionTest::SetUp();
    InstallKitModulesWithTestActions();
  }

  // A machine "Test" on Brain running the given actions in one state, beside the given
  // objects. Variables: floats f, g; vector v; bool b; game object target.
  void Load(const std::string& actions, const std::string& objects, const std::string& events = "[]") {
    // Both arguments are pasted into the text as they come. The actions follow a comma, so at
    // least one must be given; the objects follow Brain directly, so a non-empty string must begin
    // with its own comma. Ids 1 and 2 are taken here. Any event name an action sends by itself
    // goes in the events list.
    const std::string scene = R"({"$type": "Scene", "name": "World", "objects": [
      {"$id": 1, "name": "Brain", "components": [{"$type": "Ludomat.LudomatFSM", "$id": 2, "fsm":
        {"Name": "Test", "StartState": "Test", "Events": )" + events + R"(,
         "Variables": {"FloatVariables": [{"Name": "f"}, {"Name": "g"}], "Vector3Variables": [{"Name": "v"}],
                       "BoolVariables": [{"Name": "b"}], "GameObjectVariables": [{"Name": "target"}]},
         "States": [{"Name": "Test", "Actions": [{"$type": "Ludomat.Tests.RecordEvents"}, )" + actions + R"(]}]}}]}
      )" + objects + R"(]})";
    // A failed ASSERT leaves Load but not the test that called it, so the caller's next lines
    // still run after a scene that did not load.
    ASSERT_FALSE(LoadScene(scene).empty());
  }
  // Readies the fixture for another Load in the same test. The modules are installed again after
  // the restart, just as SetUp does, and references taken from the earlier scene are looked up
  // afresh afterwards.
  void Again() {
    Restart();
    InstallKitModulesWithTestActions();
  }
  Fsm& Test() { return MachineOf("Brain"); }
  // The lookup result is used without a check, so the name must belong to an object in the loaded
  // scene.
  Ref<Rigidbody> Body(const std::string& name) { return GameObject::Find(name)->GetComponent<Rigidbody>(); }
};

// A floating body "Box" (id 10) at `at` on `layer`, turned 90 degrees about y.
std::string FloatingBox(const std::string& name = "Box", int id = 10, const std::string& at = "[0, 0, 0]", int layer = 0,
                        int colliders = 1) {
  // One box takes a run of ids: the object has id, its box collider id + 1, its body id + 2 and
  // the optional sphere id + 3. Boxes in one scene therefore need starting ids at least four
  // apart; the tests step by ten. With id 20 and two colliders, 20 to 23 are used.
  std::string c = R"({"$type": "UnityEngine.BoxCollider", "$id": )" + std::to_string(id + 1) + "}";
  if (colliders == 2) c += R"(, {"$type": "UnityEngine.SphereCollider", "$id": )" + std::to_string(id + 3) + "}";
  // The leading comma lets boxes be joined with + and placed straight after Brain in Load's object
  // list.
  return R"(, {"$id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "layer": )" + std::to_string(layer) +
         R"(, "position": )" + at + R"(, "euler": [0, 90, 0], "components": [)" + c +
         R"(, {"$type": "UnityEngine.Rigidbody", "$id": )" + std::to_string(id + 2) + R"(, "useGravity": false}]})";
}

// The target is fixed to the object with id 10, which is FloatingBox's default, so the scene must
// hold an object with that id. An empty params string drops the comma too, since a trailing one
// would spoil the JSON.
std::string OnBox(const std::string& type, const std::string& params) {
  return R"({"$type": "Ludomat.Actions.)" + type + R"(", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 10}})" +
         (params.empty() ? "" : ", " + params) + "}";
}

// An axis given on its own replaces that axis of the vector: [1, 2, 3] with y 5 gives (1, 5, 3).
// With the vector set to none, the axes not given count as zero.
TEST_F(PhysicsActionsTest, AddForceTakesTheVectorAndTheGivenAxes) {
  struct Case {
    const char* name;
    std::string params;
    Vector3 velocity;  // VelocityChange: the force is the velocity it gives at once
  };
  // Turned 90 degrees about y, the box has its local x along world -z, so a self-space push of (1,
  // 0, 0) must come out as (0, 0, -1). The impulse case divides by the mass: 3 / 1 = 3.
  const Case cases[] = {
      {"no vector, only y", R"("forceMode": 2, "vector": {"$none": true}, "y": 2)", {0, 2, 0}},
      {"vector and y", R"("forceMode": 2, "vector": [1, 2, 3], "y": 5)", {1, 5, 3}},
      // Self space: the box's own x is the world's -z; the position is not used.
      {"self space", R"("forceMode": 2, "vector": [1, 0, 0], "space": 1, "atPosition": [5, 5, 5])", {0, 0, -1}},
      {"impulse on mass 1", R"("forceMode": 1, "vector": [0, 0, 3])", {0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(OnBox("AddForce", c.params), FloatingBox());
    // One frame is stepped before the velocity is read, so a push applied twice would show as
    // double the expected value.
    Frames(1);
    EXPECT_TRUE(Near(Body("Box")->velocity(), c.velocity)) << Body("Box")->velocity().x << " " << Body("Box")->velocity().y
                                                           << " " << Body("Box")->velocity().z;
    // The action has the machine ask for fixed updates, the pace at which physics steps; the flag
    // is read from the machine that owns the action.
    EXPECT_TRUE(Test().HandleFixedUpdate);
    Again();
  }
}

// Two loads cover the two ends: with everything set to none the body must not spin at all, and
// with y alone it spins about y. The second load leaves x and z out instead of marking them none.
TEST_F(PhysicsActionsTest, AddTorqueWithoutAVectorUsesTheAxisValues) {
  Load(OnBox("AddTorque", R"("forceMode": 2, "vector": {"$none": true}, "x": {"$none": true}, "y": {"$none": true}, "z": {"$none": true})"),
       FloatingBox());
  Frames(1);
  EXPECT_TRUE(Near(Body("Box")->angularVelocity(), {0, 0, 0}));
  Again();
  Load(OnBox("AddTorque", R"("forceMode": 2, "vector": {"$none": true}, "y": 2)"), FloatingBox());
  Frames(1);
  // The expected spin is a little under the 2 that was asked for: 2 / (1 + 0.02 * 0.05) = 2 /
  // 1.001, about 1.998. The tolerance of 0.05 is far wider than that difference, so the check is
  // about the size of the spin and not its exact damping.
  EXPECT_NEAR(Body("Box")->angularVelocity().y, 2.0f / (1.0f + 0.02f * 0.05f), 0.05f);
}

// The four boxes stand 2 m from the centre on four sides, well inside the radius of 10, so the
// layer is what decides who is pushed. Layer 31 is the highest bit of a 32-bit mask and layer 0
// the lowest, which covers both ends.
TEST_F(PhysicsActionsTest, ExplosionPushesBodiesOnTheMaskedLayersOncePerCollider) {
  const std::string bodies = FloatingBox("L0", 10, "[2, 0, 0]", 0) + FloatingBox("L2", 20, "[-2, 0, 0]", 2) +
                             FloatingBox("L8", 30, "[0, 0, 2]", 8) + FloatingBox("L31", 40, "[0, 0, -2]", 31);
  struct Case {
    const char* name;
    const char* mask;
    std::vector<std::string> pushed;
  };
  // The empty list and an inverted list differ on layer 2: the empty list leaves it out, while
  // everything but 8 takes it in.
  const Case cases[] = {
      {"empty list: all but layer 2", "[]", {"L0", "L8", "L31"}},
      {"layer 8", "[8]", {"L8"}},
      {"all but 8", "[8], \"invertMask\": true", {"L0", "L2", "L31"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mask text is pasted in whole, which lets the third case carry a further member,
    // invertMask, behind its list.
    Load(std::string(R"({"$type": "Ludomat.Actions.Explosion", "center": [0, 0, 0], "force": 10, "radius": 10, "forceMode": 1, "layerMask": )") +
             c.mask + "}",
         bodies);
    Frames(1);
    std::vector<std::string> pushed;
    // Names are gathered in this fixed order, and the vectors are compared element by element, so
    // the expected lists must keep the same order. The boxes start at rest without gravity, so a
    // speed above 1 means the explosion reached them.
    for (const char* name : {"L0", "L2", "L8", "L31"})
      if (Body(name)->velocity().magnitude() > 1.0f) pushed.push_back(name);
    EXPECT_EQ(pushed, c.pushed);
    Again();
  }
  // A body with two colliders in the sphere is pushed twice.
  Load(R"({"$type": "Ludomat.Actions.Explosion", "center": [0, 0, 0], "force": 10, "radius": 10, "forceMode": 1})",
       FloatingBox("One", 10, "[3, 0, 0]") + FloatingBox("Two", 20, "[-3, 0, 0]", 0, 2));
  Frames(1);
  // One and Two stand 3 m from the centre on opposite sides, so distance weakens the push equally
  // for both. What remains different is the number of colliders, one against two, and the speeds
  // must stand in the same ratio.
  EXPECT_NEAR(Body("Two")->velocity().magnitude(), 2.0f * Body("One")->velocity().magnitude(), 1e-3f);
}

// The action has to turn the world velocity into the box's axes, replace x there and turn the
// result back. Replacing the world x instead would give (4, 2, 3).
TEST_F(PhysicsActionsTest, SetVelocityInSelfSpaceKeepsTheOtherLocalAxes) {
  Load(OnBox("SetVelocity", R"("vector": {"$none": true}, "x": 4, "space": 1)"), FloatingBox());
  // Set after Load and before the first frame, so the action finds it when it runs. The box's x
  // axis is world -z and its z axis is world +x, so world z = 3 becomes local x = -3 and world x =
  // 1 becomes local z = 1.
  Body("Box")->setVelocity({1, 2, 3});  // local: (-3, 2, 1)
  Frames(1);
  // Local (4, 2, 1) is world (1, 2, -4).
  EXPECT_TRUE(Near(Body("Box")->velocity(), {1, 2, -4}, 0.01f));
}

// Each case puts its actions in one state, where they run in the order listed, so a setter placed
// before a reader is already in effect when the reader looks. The check function receives the
// fixture and reads the machine and the box afterwards.
TEST_F(PhysicsActionsTest, BodyReadersAndSettersWorkOnEntry) {
  struct Case {
    const char* name;
    std::string action;
    std::function<void(PhysicsActionsTest&)> check;
  };
  const std::vector<Case> cases = {
      {"GetMass and SetMass", OnBox("SetMass", R"("mass": 3)") + ", " + OnBox("GetMass", R"("storeResult": {"$var": "f"})"),
       [](PhysicsActionsTest& t) { EXPECT_EQ(t.Test().Variables->GetFsmFloat("f")->Value, 3.0f); }},
      {"SetDrag", OnBox("SetDrag", R"("drag": 2)"), [](PhysicsActionsTest& t) { EXPECT_EQ(t.Body("Box")->drag(), 2.0f); }},
      {"SetIsKinematic and IsKinematic",
       OnBox("SetIsKinematic", R"("isKinematic": true)") + ", " + OnBox("IsKinematic", R"("trueEvent": "YES", "store": {"$var": "b"})"),
       [](PhysicsActionsTest& t) {
         // The result is looked at twice, in the stored bool and in the event. The list must be
         // exactly one YES, so an event sent on both frames would fail.
         EXPECT_TRUE(t.Test().Variables->GetFsmBool("b")->Value);
         EXPECT_EQ(RecordEvents::NamesFor("Test"), std::vector<std::string>{"YES"});
       }},
      {"UseGravity", OnBox("UseGravity", R"("useGravity": true)"),
       [](PhysicsActionsTest& t) { EXPECT_LT(t.Body("Box")->velocity().y, -0.1f); }},
      {"Sleep, IsSleeping, then WakeUp", OnBox("Sleep", "") + ", " +
           OnBox("IsSleeping", R"("falseEvent": "AWAKE", "trueEvent": "ASLEEP")") + ", " + OnBox("WakeUp", ""),
       [](PhysicsActionsTest& t) {
         // IsSleeping runs between Sleep and WakeUp, so it reports ASLEEP although the body is
         // awake again by the time this check runs.
         EXPECT_EQ(RecordEvents::NamesFor("Test"), std::vector<std::string>{"ASLEEP"});
         EXPECT_FALSE(t.Body("Box")->IsSleeping());
       }},
      {"GetVelocity in self space and GetSpeed",
       OnBox("SetVelocity", R"("vector": [0, 0, 2], "space": 0)") + ", " +
           OnBox("GetVelocity", R"("vector": {"$var": "v"}, "space": 1)") + ", " + OnBox("GetSpeed", R"("storeResult": {"$var": "g"})"),
       [](PhysicsActionsTest& t) {
         // World (0, 0, 2) seen from the turned box lies along its negative x axis, giving (-2, 0,
         // 0). The speed has no direction and stays 2 in either space.
         EXPECT_TRUE(Near(t.Test().Variables->GetFsmVector3("v")->Value, {-2, 0, 0}));
         EXPECT_NEAR(t.Test().Variables->GetFsmFloat("g")->Value, 2.0f, 1e-4f);
       }},
      {"a target without a body still finishes",
       R"({"$type": "Ludomat.Actions.GetMass", "gameObject": {"OwnerOption": 0}, "storeResult": {"$var": "f"}},
          {"$type": "Ludomat.Actions.SetGravity", "vector": {"$none": true}, "y": -2})",
       [](PhysicsActionsTest& t) {
         // The target here is Brain itself, which carries no body, so nothing is stored and f
         // keeps its starting 0. The gravity action behind it must still run.
         EXPECT_EQ(t.Test().Variables->GetFsmFloat("f")->Value, 0.0f);
         EXPECT_EQ(engine::Physics::gravity(), Vector3(0, -2, 0));
         // Index 1 is GetMass, behind the recorder. It must have ended even though it found no
         // body, or a state waiting for its actions would hang.
         EXPECT_FALSE(t.Test().GetActiveState()->Actions[1]->Active);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three names are declared as events of the machine for each case, whether or not the case
    // sends them.
    Load(c.action, FloatingBox(), R"(["YES", "AWAKE", "ASLEEP"])");
    // Clears whatever was recorded up to this point, so the exact comparisons in the checks see
    // the events of the following two frames alone.
    RecordEvents::Recorded().clear();
    Frames(2);
    c.check(*this);
    Again();
  }
}

// On its first run the action meets bodies that are awake, which proves nothing. The bodies are
// therefore put to sleep by hand and OnEnter is called again directly, with no frame in between
// that could wake them some other way.
TEST_F(PhysicsActionsTest, WakeAllRigidBodiesWakesEveryBody) {
  Load(R"({"$type": "Ludomat.Actions.WakeAllRigidBodies"})", FloatingBox("A", 10) + FloatingBox("B", 20, "[5, 0, 0]"));
  Frames(1);
  Body("A")->Sleep();
  Body("B")->Sleep();
  Test().GetActiveState()->Actions[1]->OnEnter();
  EXPECT_FALSE(Body("A")->IsSleeping());
  EXPECT_FALSE(Body("B")->IsSleeping());
}

// The action is given the object with id 20, not its body with id 22, and must find the body on
// it. Leaving rigidBody out means no body, which disconnects the joint.
TEST_F(PhysicsActionsTest, SetJointConnectedBodyConnectsAndDisconnects) {
  const std::string objects = FloatingBox("Box", 10) + FloatingBox("Other", 20, "[3, 0, 0]") +
                              R"(, {"$id": 30, "name": "Door", "components": [{"$type": "UnityEngine.Rigidbody", "$id": 31},
                                   {"$type": "UnityEngine.HingeJoint", "$id": 32}]})";
  Load(R"({"$type": "Ludomat.Actions.SetJointConnectedBody", "joint": {"OwnerOption": 1, "GameObject": {"$ref": 30}},
           "rigidBody": {"$ref": 20}})",
       objects);
  Frames(1);
  auto joint = GameObject::Find("Door")->GetComponent<engine::Joint>();
  EXPECT_EQ(joint->connectedBody(), Body("Other"));
  Again();
  Load(R"({"$type": "Ludomat.Actions.SetJointConnectedBody", "joint": {"OwnerOption": 1, "GameObject": {"$ref": 30}}})", objects);
  // The scene starts the joint unconnected, so a body is attached first; without it the final
  // check would hold even if the action did nothing.
  GameObject::Find("Door")->GetComponent<engine::Joint>()->setConnectedBody(Body("Other"));
  Frames(1);
  EXPECT_FALSE(GameObject::Find("Door")->GetComponent<engine::Joint>()->connectedBody().exists());
}

// The door has a machine of its own, which moves to Broken on JOINT BREAK and reads the force
// there. The recorder passed to Load is filler, because Load needs an action after its comma.
TEST_F(PhysicsActionsTest, AHingeJointBrokenAboveItsBreakForceSendsJointBreak) {
  // The door hangs on a hinge with gravity on; its weight (about 10 N) is more than the
  // hinge takes (5), so it breaks in the first step and the machine hears it.
  const std::string objects = R"(, {"$id": 30, "name": "Door", "position": [0, 5, 0], "components": [
      {"$type": "UnityEngine.BoxCollider", "$id": 31}, {"$type": "UnityEngine.Rigidbody", "$id": 32},
      {"$type": "UnityEngine.HingeJoint", "$id": 33, "anchor": [0, 0.5, 0], "breakForce": 5},
      {"$type": "Ludomat.LudomatFSM", "$id": 34, "fsm": {"Name": "Door", "StartState": "Hanging",
        "Variables": {"FloatVariables": [{"Name": "force"}]},
        "States": [{"Name": "Hanging", "Transitions": [{"FsmEvent": "JOINT BREAK", "ToState": "Broken"}]},
                   {"Name": "Broken", "Actions": [{"$type": "Ludomat.Actions.GetJointBreakInfo", "breakForce": {"$var": "force"}}]}]}}]})";
  Load(R"({"$type": "Ludomat.Tests.RecordEvents"})", objects);
  Frames(3);
  EXPECT_EQ(ActiveState("Door"), "Broken");
  // The force that broke the hinge (the door's weight), not its threshold.
  EXPECT_NEAR(MachineOf("Door").Variables->GetFsmFloat("force")->Value, 9.81f, 1.5f);
  // A joint that breaks is removed from its object, so the lookup comes back empty.
  EXPECT_FALSE(GameObject::Find("Door")->GetComponent<engine::Joint>().exists());
  // A strong hinge holds the door up.
  Again();
  std::string strong = objects;
  // 15 is the length of the text searched for, quotes and final 5 included. The reader action's
  // own breakForce is followed by a brace, so the search finds the hinge's. If the spacing in the
  // scene text changes, find fails and replace throws std::out_of_range.
  strong.replace(strong.find("\"breakForce\": 5"), 15, "\"breakForce\": 500");
  Load(R"({"$type": "Ludomat.Tests.RecordEvents"})", strong);
  // Far more frames than the breaking case, to give a door that is not held time to drop out of
  // the 0.1 m band checked below.
  Frames(30);
  EXPECT_EQ(ActiveState("Door"), "Hanging");
  EXPECT_NEAR(GameObject::Find("Door")->transformPtr()->position().y, 5.0f, 0.1f);
}

// The ledge is 10 wide around x = -4, so it spans -9 to 1, and its top is at y = 2; the floor's
// top is at y = 0. The walker starts at x = 0, one metre from the edge, and moves at 2 m per
// second.
TEST_F(PhysicsActionsTest, AControllerWalksOffALedgeFallsAndLands) {
  // A ledge 2 m high ends at x = 1; the floor lies below. The controller walks +x with
  // gravity and reports its grounding and flags every frame.
  const std::string objects = R"(,
      {"$id": 20, "name": "Ledge", "position": [-4, 1, 0], "components": [{"$type": "UnityEngine.BoxCollider", "$id": 21, "size": [10, 2, 4]}]},
      {"$id": 22, "name": "Floor", "position": [0, -0.5, 0], "components": [{"$type": "UnityEngine.BoxCollider", "$id": 23, "size": [40, 1, 40]}]},
      {"$id": 10, "name": "Walker", "position": [0, 3.05, 0], "components": [{"$type": "UnityEngine.CharacterController", "$id": 11}]})";
  const std::string walker = R"("gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 10}})";
  // Both readers write the same variable b, one from the grounded state and one from the below
  // flag. They agree once the walker stands on the floor, so the final check does not depend on
  // which wrote last.
  Load(R"({"$type": "Ludomat.Actions.ControllerSimpleMove", )" + walker + R"(, "moveVector": [2, 0, 0]},
          {"$type": "Ludomat.Actions.ControllerIsGrounded", )" + walker + R"(, "storeResult": {"$var": "b"}, "everyFrame": true},
          {"$type": "Ludomat.Actions.GetControllerCollisionFlags", )" + walker + R"(, "below": {"$var": "b"}})",
       objects);
  auto controller = GameObject::Find("Walker")->GetComponent<engine::CharacterController>();
  std::vector<bool> grounded;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // Keeps a value when it differs from the last one kept, so a run such as true, true, false,
    // false, true shrinks to true, false, true. A single frame of flicker on the ledge or in the
    // air would add entries and fail the comparison.
    if (grounded.empty() || grounded.back() != controller->isGrounded()) grounded.push_back(controller->isGrounded());
  }
  EXPECT_EQ(grounded, (std::vector<bool>{true, false, true}));  // on the ledge, falling, on the floor
  EXPECT_TRUE(Test().Variables->GetFsmBool("b")->Value);
  // Standing on the floor puts the walker's centre 1.08 above y = 0, just as its start at 3.05 is
  // about that far above the ledge top at 2.
  EXPECT_NEAR(GameObject::Find("Walker")->transformPtr()->position().y, 1.0f + 0.08f, 0.05f);
  EXPECT_GT(GameObject::Find("Walker")->transformPtr()->position().x, 2.0f);
}

// The walker hangs at y = 10 in an otherwise empty scene, so nothing can stop or deflect it. Four
// frames of 0.5 make exactly 2.0; scaling by the frame time would leave it far short.
TEST_F(PhysicsActionsTest, ControllerMoveWithoutPerSecondMovesTheWholeVectorEachFrame) {
  const std::string objects = R"(, {"$id": 10, "name": "Walker", "position": [0, 10, 0],
      "components": [{"$type": "UnityEngine.CharacterController", "$id": 11}]})";
  Load(R"({"$type": "Ludomat.Actions.ControllerMove", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 10}},
           "moveVector": [0.5, 0, 0], "perSecond": false},
          {"$type": "Ludomat.Actions.GetControllerCollisionFlags", "gameObject": {"OwnerOption": 1, "GameObject": {"$ref": 10}},
           "none": {"$var": "b"}})",
       objects);
  Frames(4);
  EXPECT_NEAR(GameObject::Find("Walker")->transformPtr()->position().x, 2.0f, 1e-4f);
  EXPECT_TRUE(Test().Variables->GetFsmBool("b")->Value);  // the move touched nothing
}

}  // namespace
}  // namespace ludomat::testing
