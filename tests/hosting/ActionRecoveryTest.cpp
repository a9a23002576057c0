// Recovery of stored values after an action class changed: stores written for the old
// layout of a class (the writer run on a class of the old shape, then renamed to the new
// class) load into the new layout by field name, with plain values converted into
// variables; the rewritten store then loads without recovery.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ActionIssueReport.h"
#include "core/LudomatGlobals.h"
#include "engine/runtime/Type.h"
#include "hosting/RebuildTexts.h"
#include "tests/hosting/ActionRebuildTest.h"

namespace ludomat::testing::rebuild {
namespace {

using Texts = std::vector<std::string>;

class ActionRecoveryTest : public RebuildTest {
 protected:
  // A store written for `old`, relabelled as stored actions of class `newName`.
  std::shared_ptr<FsmState> OldLayoutState(const std::vector<std::shared_ptr<FsmStateAction>>& old,
                                           const std::vector<std::string>& newNames) {
    auto state = StoredState(2, old);
    for (std::size_t i = 0; i < newNames.size(); ++i)
      if (!newNames[i].empty()) state->ActionData->TypeNames[i] = newNames[i];
    return state;
  }
};

TEST_F(ActionRecoveryTest, PlainValuesBecomeVariablesByName) {
  auto cube = engine::GameObject::Create("Cube");
  auto material = std::make_shared<TestMaterial>();
  auto old = std::make_shared<OldShapeAction>();
  old->count = 3;
  old->flag = true;
  old->amount = 1.5f;
  old->label = "text";
  old->tint = engine::Color(1, 0, 0, 1);
  old->point = engine::Vector2(1, 2);
  old->position = engine::Vector3(1, 2, 3);
  old->area = engine::Rect(1, 2, 3, 4);
  old->mode = Mode::On;
  old->target = cube;
  old->owner = cube;
  old->ownerVar = std::make_shared<FsmGameObject>("player");
  old->material = engine::Ref<engine::Object>(material);
  old->texture = engine::Ref<engine::Object>(material);  // not a texture
  old->object = engine::Ref<engine::Object>(cube);
  old->floats = {0.5f, 0.25f};
  old->same = {4, 5};
  old->settings = std::make_shared<Settings>();
  old->settings->level = 3;
  auto state = OldLayoutState({old, std::make_shared<EmptyAction>()}, {"Ludomat.Actions.NewShapeAction"});

  auto rebuilt = Rebuild(*state);
  ASSERT_EQ(rebuilt.size(), 2u);
  auto r = As<NewShapeAction>(rebuilt[0]);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(Errors(), Texts{});
  EXPECT_EQ(r->count->Value, 3);
  EXPECT_TRUE(r->flag->Value);
  EXPECT_EQ(r->amount->Value, 1.5f);
  EXPECT_EQ(r->label->ValueOrEmpty(), "text");
  EXPECT_EQ(r->tint->Value, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(r->point->Value, engine::Vector2(1, 2));
  EXPECT_EQ(r->position->Value, engine::Vector3(1, 2, 3));
  EXPECT_EQ(r->area->Value, engine::Rect(1, 2, 3, 4));
  EXPECT_EQ(r->mode->IntValue, 5);
  EXPECT_EQ(r->target->Value, cube);
  // A game object became an owner reference that specifies it.
  ASSERT_NE(r->owner, nullptr);
  EXPECT_EQ(r->owner->OwnerOption, 1);
  EXPECT_EQ(r->owner->GameObject->Value, cube);
  // A game object variable became an owner reference holding that variable, named or not.
  EXPECT_EQ(r->ownerVar->OwnerOption, 1);
  EXPECT_EQ(r->ownerVar->GameObject->Name, "player");
  EXPECT_EQ(r->material->Value, engine::Ref<engine::Object>(material));
  EXPECT_FALSE(r->texture->Value.isSet());
  EXPECT_EQ(r->object->Value, engine::Ref<engine::Object>(cube));
  ASSERT_EQ(r->floats.size(), 2u);
  EXPECT_EQ(r->floats[1]->Value, 0.25f);
  EXPECT_EQ(r->same, (std::vector<std::int32_t>{4, 5}));
  // A nested field of the same name never fills a field of the action; the added field
  // keeps the reset value too.
  EXPECT_EQ(r->level->Value, -1);
  EXPECT_EQ(r->added->Value, 9.0f);
  // The next stored action reads its own entries.
  EXPECT_NE(As<EmptyAction>(rebuilt[1]), nullptr);

  // Rewritten in the current layout: the next rebuild needs no recovery and reads the same.
  const ActionParamData& s = *state->ActionData;
  EXPECT_TRUE(fsm->DataUpdatePending);
  EXPECT_EQ(s.LayoutHashes[0], ActionParamData::GetActionTypeHashCode(T("Ludomat.Actions.NewShapeAction")));
  fsm->DataUpdatePending = false;
  auto again = As<NewShapeAction>(Rebuild(*state).at(0));
  EXPECT_EQ(again->resets, 1);  // the Reset every new action starts from; no recovery
  EXPECT_FALSE(fsm->DataUpdatePending);
  EXPECT_EQ(again->amount->Value, 1.5f);
  EXPECT_EQ(again->owner->GameObject->Value, cube);
  EXPECT_EQ(again->level->Value, -1);
}

// A field that became an array takes only a stored array: a stored int or text is no
// array, and its position points into another list, so the field keeps its reset value
// (reported as unfilled) and the unchanged array beside it still recovers.
TEST_F(ActionRecoveryTest, AScalarThatBecameAnArrayIsLeftUnfilled) {
  auto asInt = std::make_shared<OldCountAction>();
  asInt->count = 7;
  asInt->values = {4, 5};
  auto asText = std::make_shared<OldCountTextAction>();
  asText->count = "7";
  asText->values = {4, 5};
  for (const std::shared_ptr<FsmStateAction>& old : std::vector<std::shared_ptr<FsmStateAction>>{asInt, asText}) {
    SCOPED_TRACE(old->GetType().FullName());
    log->Clear();
    LudomatGlobals::setIsEditor(true);
    ActionIssueReport::Clear();
    LudomatGlobals::setIsBuilding(true);  // no rewrite: look at the recovered action itself
    auto state = OldLayoutState({old}, {"Ludomat.Actions.NewCountsAction"});
    auto r = As<NewCountsAction>(Rebuild(*state).at(0));
    std::vector<std::string> messages;
    for (const ActionIssueReport& issue : ActionIssueReport::ActionIssues()) messages.push_back(issue.Message);
    LudomatGlobals::setIsBuilding(false);
    LudomatGlobals::setIsEditor(false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->resets, 1);
    EXPECT_TRUE(r->count.empty());
    EXPECT_EQ(r->values, (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(Errors(), Texts{});
    const std::string unfilled =
        std::string(texts::kFieldNotRecoveredLead) + "count" + std::string(texts::kFieldNotRecoveredTail);
    EXPECT_NE(std::find(messages.begin(), messages.end(), unfilled), messages.end())
        << ::testing::PrintToString(messages);
  }
}

TEST_F(ActionRecoveryTest, EnumerationWithoutTypeAttributeGetsTheGeneralEnumType) {
  auto old = std::make_shared<OldShapeAction>();
  old->mode = Mode::On;
  auto state = OldLayoutState({old}, {"Ludomat.Actions.NewShapeAction"});
  LudomatGlobals::setIsBuilding(true);  // no rewrite: look at the recovered action itself
  auto r = As<NewShapeAction>(Rebuild(*state).at(0));
  LudomatGlobals::setIsBuilding(false);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resets, 1);
  EXPECT_EQ(r->mode->IntValue, 5);
  EXPECT_EQ(r->mode->Name, "");
}

TEST_F(ActionRecoveryTest, ArrayWhoseElementsCannotBeConvertedKeepsItsResetValue) {
  auto old = std::make_shared<OldListAction>();
  old->names = {"a", "b"};
  old->after = 6;
  auto state = OldLayoutState({old}, {"Ludomat.Actions.NewListAction"});
  auto r = As<NewListAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->names.empty());
  EXPECT_EQ(r->after->Value, 6);
}

TEST_F(ActionRecoveryTest, AFailedRecoveryLeavesDefaultsAndTheRestOfTheStateLoads) {
  auto cube = engine::GameObject::Create("Cube");
  auto old = std::make_shared<OldShapeAction>();
  old->amount = 2.0f;
  old->target = cube;
  auto layout = std::make_shared<LayoutAction>();
  layout->t = "still here";
  auto state = OldLayoutState({old, layout}, {"Ludomat.Actions.NewShapeAction"});
  ActionParamData& s = *state->ActionData;
  // The stored game object is a component: its conversion into a variable fails.
  for (std::size_t i = 0; i < s.ParamNames.size(); ++i)
    if (s.ParamNames[i] == "target") s.EngineObjects->at(static_cast<std::size_t>(s.ParamPositions[i])) = cube->transform();
  const std::vector<std::string> namesBefore = s.TypeNames;

  auto rebuilt = Rebuild(*state);
  ASSERT_EQ(rebuilt.size(), 2u);
  auto r = As<NewShapeAction>(rebuilt[0]);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->resets, 1);
  EXPECT_EQ(r->amount, nullptr);  // defaults of a fresh instance after its reset
  EXPECT_EQ(r->added->Value, 9.0f);
  EXPECT_EQ(As<LayoutAction>(rebuilt[1])->t, "still here");
  const Texts errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NewShapeAction"), std::string::npos);
  EXPECT_NE(errors[0].find(texts::kNotAGameObject), std::string::npos);
  // The store keeps the values it could not recover.
  EXPECT_EQ(s.TypeNames, namesBefore);
  EXPECT_FALSE(fsm->DataUpdatePending);
}

// In the editor every conversion and every field left unfilled is an information issue.
TEST_F(ActionRecoveryTest, ConversionsAndUnfilledFieldsAreReportedInTheEditor) {
  LudomatGlobals::setIsEditor(true);
  ActionIssueReport::Clear();
  auto old = std::make_shared<OldListAction>();
  old->names = {"a"};
  old->after = 6;
  auto state = OldLayoutState({old}, {"Ludomat.Actions.NewListAction"});
  Rebuild(*state);
  std::vector<std::string> messages;
  for (const ActionIssueReport& issue : ActionIssueReport::ActionIssues()) messages.push_back(issue.Message);
  LudomatGlobals::setIsEditor(false);
  const auto has = [&](const std::string& text) {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  };
  EXPECT_TRUE(has("after" + std::string(texts::kConvertedToFsmInt))) << ::testing::PrintToString(messages);
  EXPECT_TRUE(has(std::string(texts::kFieldNotRecoveredLead) + "names" + std::string(texts::kFieldNotRecoveredTail)))
      << ::testing::PrintToString(messages);
  EXPECT_FALSE(has(std::string(texts::kFieldNotRecoveredLead) + "after" + std::string(texts::kFieldNotRecoveredTail)));
}

TEST_F(ActionRecoveryTest, OfTwoEntriesOfOneNameTheOneThatConvertsFillsTheField) {
  auto old = std::make_shared<OldListAction>();
  old->after = 1;
  auto state = OldLayoutState({old}, {"Ludomat.Actions.NewListAction"});
  ActionParamData& s = *state->ActionData;
  // The stored array is named "after" too: it cannot become an int variable and is
  // dropped; the stored int of that name recovers the field.
  s.ParamNames[0] = "after";
  auto r = As<NewListAction>(Rebuild(*state).at(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->after->Value, 1);
  EXPECT_TRUE(r->names.empty());
}

}  // namespace
}  // namespace ludomat::testing::rebuild
