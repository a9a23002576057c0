// The machine core's classes as the type service sees them, and the handler flags'
// travel up the host chain.

#include <gtest/gtest.h>

#include "core/FsmEventTarget.h"
#include "core/FsmOwnerRef.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeLayoutCheck.h"
#include "engine/runtime/TypeRegistry.h"
#include "tests/core/support/MachineTest.h"

namespace ludomat::testing {
namespace {

class MachineTypesTest : public MachineTest {
 protected:
  static std::vector<std::string> PublicFields(std::string_view typeName) {
    const engine::rt::Type* type = engine::rt::TypeRegistry::Instance().GetType(typeName);
    std::vector<std::string> names;
    if (type == nullptr) return names;
    for (const engine::rt::FieldInfo* field : type->GetFields()) names.push_back(field->Name());
    return names;
  }
};

TEST_F(MachineTypesTest, RegistersWithoutProblemsAndWithScenePublicFieldsInOrder) {
  EXPECT_EQ(engine::rt::TypeRegistry::Instance().Problems(), std::vector<std::string>{});
  EXPECT_EQ(PublicFields("Ludomat.FsmTransition"),
            (std::vector<std::string>{"FsmEvent", "ToState", "LinkStyle", "LinkConstraint", "ColorIndex"}));
  EXPECT_EQ(PublicFields("Ludomat.FsmEventTarget"),
            (std::vector<std::string>{"target", "excludeSelf", "gameObject", "fsmName", "sendToChildren",
                                      "fsmComponent"}));
  EXPECT_EQ(PublicFields("Ludomat.FsmOwnerRef"), (std::vector<std::string>{"OwnerOption", "GameObject"}));
  EXPECT_EQ(PublicFields("Ludomat.FsmState"),
            (std::vector<std::string>{"Name", "Description", "ColorIndex", "Position", "IsBreakpoint", "IsSequence",
                                      "AuxFlag", "Transitions", "ActionData"}));
  EXPECT_EQ(PublicFields("Ludomat.FsmStateAction"), std::vector<std::string>{});
  const auto fsmFields = PublicFields("Ludomat.Fsm");
  ASSERT_GE(fsmFields.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(fsmFields.begin(), fsmFields.begin() + 8),
            (std::vector<std::string>{"DataVersion", "UsedInTemplate", "Name", "StartState", "States", "Events",
                                      "GlobalTransitions", "Variables"}));
  EXPECT_EQ(std::count(fsmFields.begin(), fsmFields.end(), "HandleAnimatorIK"), 1);
  // The field types are those of the kit's classes.
  const auto* target = engine::rt::TypeRegistry::Instance().GetType("Ludomat.FsmEventTarget");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetField("target")->FieldType().FullName(), "Ludomat.EventTargetKind");
  EXPECT_EQ(target->GetField("excludeSelf")->FieldType().FullName(), "Ludomat.FsmBool");
  EXPECT_EQ(target->GetField("fsmComponent")->FieldType().FullName(), "Ludomat.FsmHost");
}

// Every data member is registered (public or not) in declaration order, except the
// non-owning links and run-time caches listed here with the bytes they take. The action
// base, the state and the machine declare what the frame passes read first, so their
// declaration order is not the registered one.
TEST_F(MachineTypesTest, RegisteredFieldsCoverTheClasses) {
  struct Expected {
    const char* name;
    std::size_t unreflected;
    bool inOrder = true;
  };
  const Expected types[] = {
      {"Ludomat.FsmOwnerRef", 0},
      {"Ludomat.FsmEventTarget", 0},
      {"Ludomat.FsmEventData", 24},  // the sending machine, state and action
      {"Ludomat.FsmTransition", 24},  // the target state resolved last
      {"Ludomat.FsmStateAction", 20, false},  // State, Fsm, the link stamp and the hook mask
      {"Ludomat.FsmState", 68, false},  // Fsm, FinishedActions, the active slots, the built mark, the visit, the hook mask
      {"Ludomat.Fsm", 141, false},  // Host, RootFsmCache, MyLog, the three delayed-event lists, the owner cache, marks, the link stamp
      {"Ludomat.FsmHost", 24},  // the machine, which the host class registers, and the listed flag
  };
  for (const auto& [name, unreflected, inOrder] : types) {
    const auto* type = engine::rt::TypeRegistry::Instance().GetType(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(engine::rt::DescribeLayoutGaps(*type, unreflected, inOrder), "");
  }
}

TEST_F(MachineTypesTest, EventTargetFieldsReadAndWriteThroughTheTypeService) {
  auto host = Host(NewFsm(), "Host");
  auto target = std::make_shared<FsmEventTarget>();
  const auto* type = engine::rt::TypeRegistry::Instance().GetType("Ludomat.FsmEventTarget");
  ASSERT_NE(type, nullptr);
  engine::rt::Box box(std::static_pointer_cast<engine::rt::Object>(target));
  type->GetField("fsmComponent")->SetValue(box, engine::rt::Box(std::static_pointer_cast<engine::rt::Object>(host.shared())));
  EXPECT_EQ(target->fsmComponent.ptr(), host.ptr());
  EXPECT_EQ(type->GetField("fsmComponent")->GetValue(box).AsObject().get(), host.ptr());
}

TEST_F(MachineTypesTest, EventTargetCopiesAreDeepExceptForTheHost) {
  auto host = Host(NewFsm(), "Host");
  FsmEventTarget source(EventTargetKind::GameObject);
  source.excludeSelf->Value = true;
  source.fsmName->Value = "name";
  source.gameObject = std::make_shared<FsmOwnerRef>();
  source.gameObject->OwnerOption = 1;
  source.fsmComponent = host;
  FsmEventTarget copy(source);
  EXPECT_EQ(copy.target, EventTargetKind::GameObject);
  EXPECT_NE(copy.excludeSelf.get(), source.excludeSelf.get());
  EXPECT_TRUE(copy.excludeSelf->Value);
  EXPECT_EQ(copy.fsmName->ValueOrEmpty(), "name");
  EXPECT_NE(copy.gameObject.get(), source.gameObject.get());
  EXPECT_EQ(copy.gameObject->OwnerOption, 1);
  EXPECT_EQ(copy.fsmComponent, source.fsmComponent);
  copy.ResetParameters();
  EXPECT_EQ(copy.target, EventTargetKind::GameObject);
  EXPECT_FALSE(copy.excludeSelf->Value);
  EXPECT_EQ(copy.gameObject, nullptr);
  EXPECT_FALSE(copy.fsmComponent.isSet());
  // A copy of no owner reference has no variable at all.
  FsmOwnerRef none(nullptr);
  EXPECT_FALSE(none.GameObject);
  EXPECT_TRUE(FsmOwnerRef().GameObject);
}

// Setting a flag true reaches every machine above; false clears the machine's own only.
TEST_F(MachineTypesTest, HandlerFlagsTravelUpTheHostChain) {
  Fsm root;
  Fsm middle;
  Fsm leaf;
  middle.Host = &root;
  leaf.Host = &middle;
  auto mark = [&] {
    for (Fsm* fsm : {&root, &middle, &leaf}) fsm->Preprocessed = true;
  };
  auto flags = [&](bool Fsm::*flag) {
    return std::vector<bool>{root.*flag, middle.*flag, leaf.*flag};
  };
  auto preprocessed = [&] { return std::vector<bool>{root.Preprocessed, middle.Preprocessed, leaf.Preprocessed}; };

  mark();
  leaf.SetHandleCollisionEnter(true);
  EXPECT_EQ(flags(&Fsm::HandleCollisionEnter), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(preprocessed(), (std::vector<bool>{false, false, false}));
  leaf.SetHandleCollisionEnter(false);
  EXPECT_EQ(flags(&Fsm::HandleCollisionEnter), (std::vector<bool>{true, true, false}));

  mark();
  leaf.SetHandleControllerColliderHit(true);  // the direct host only, its mark kept
  EXPECT_EQ(flags(&Fsm::HandleControllerColliderHit), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(preprocessed(), (std::vector<bool>{true, true, false}));

  mark();
  leaf.SetHandleLevelLoaded(true);  // no mark cleared
  EXPECT_EQ(flags(&Fsm::HandleLevelLoaded), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(preprocessed(), (std::vector<bool>{true, true, true}));

  leaf.SetHandleMouseEvents(true);
  leaf.ResetEventHandlerFlags();  // keeps the mouse and level-loaded flags
  EXPECT_TRUE(leaf.HandleMouseEvents);
  EXPECT_TRUE(leaf.HandleLevelLoaded);
  EXPECT_FALSE(leaf.HandleControllerColliderHit);
  EXPECT_TRUE(middle.HandleControllerColliderHit);
  EXPECT_EQ(root.GetRootFsm(), &root);
  EXPECT_EQ(leaf.GetRootFsm(), &root);
}

TEST_F(MachineTypesTest, DeclaredBuiltInEventsSetFlagsOnTheRootMachine) {
  Fsm root;
  auto sub = std::make_shared<Fsm>();
  sub->Host = &root;
  root.SubFsmList.push_back(sub);
  Ev("any");  // the registry exists
  sub->Events = {FsmEvent::CollisionEnter(), FsmEvent::MouseUp(), FsmEvent::Finished(), FsmEvent::PlayerConnected()};
  root.SetHandlerFlagsFromEvents();
  EXPECT_TRUE(root.HandleCollisionEnter);
  EXPECT_TRUE(root.HandleMouseEvents);
  EXPECT_FALSE(sub->HandleCollisionEnter);
  int set = 0;
#define LUDOMAT_COUNT_FLAG(Flag) set += root.Flag;
  LUDOMAT_HANDLER_FLAGS(LUDOMAT_COUNT_FLAG)
#undef LUDOMAT_COUNT_FLAG
  EXPECT_EQ(set, 2);  // FINISHED and the network events set none
}

}  // namespace
}  // namespace ludomat::testing

