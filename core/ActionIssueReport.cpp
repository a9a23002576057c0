/*
 * Keeps one process-wide list of action issues with two running counts, and mirrors errors and
 * warnings to the engine log. The error and warning entry points first go through Log, which
 * filters by editor and by duplicates, then write the engine message and raise its count whatever
 * Log decided. The same error reported twice in the editor therefore leaves one entry, a recorded
 * count of 1 and an engine message count of 2.
 */
#include "core/ActionIssueReport.h"

#include <algorithm>

#include "core/FsmLabels.h"
#include "core/FsmState.h"
#include "core/FsmStateAction.h"
#include "core/LudomatGlobals.h"
#include "core/MachineDetail.h"
#include "core/CoreTexts.h"
#include "engine/player/Debug.h"
#include "engine/scene/Object.h"

namespace ludomat {
namespace {

struct IssueStatics {
  std::vector<ActionIssueReport> issues;
  int recorded = 0;
  int engineMessages = 0;
};

// Built on the first call and shared by all the static methods; there is no locking around the
// list or the counts.
IssueStatics& Issues() {
  static IssueStatics statics;
  return statics;
}

}  // namespace

// Action is left out of the comparison, so the same issue coming from another action object at the
// same index still counts as a duplicate.
bool ActionIssueReport::SameIssue(const ActionIssueReport& other) const {
  return Context == other.Context && State == other.State && ActionIndex == other.ActionIndex &&
         Message == other.Message && IsError == other.IsError && ParameterName == other.ParameterName;
}

void ActionIssueReport::Log(const engine::Ref<engine::Object>& context, FsmState* state, FsmStateAction* action,
                            int actionIndex, std::string_view parameterName, std::string_view message, bool isError) {
  if (!LudomatGlobals::IsEditor()) return;
  ActionIssueReport report;
  report.Context = context;
  // The entry holds shared pointers, so a recorded state and action stay alive until the entry is
  // removed or the list is cleared.
  report.State = detail::SharedOf(state);
  report.Action = detail::SharedOf(action);
  report.ActionIndex = actionIndex;
  report.Message = std::string(message);
  report.IsError = isError;
  report.ParameterName = std::string(parameterName);
  auto& statics = Issues();
  // A linear scan of the list; a duplicate returns before the count goes up.
  if (std::any_of(statics.issues.begin(), statics.issues.end(),
                  [&](const ActionIssueReport& other) { return report.SameIssue(other); }))
    return;
  statics.issues.push_back(std::move(report));
  ++statics.recorded;
}

void ActionIssueReport::LogError(const engine::Ref<engine::Object>& context, FsmState* state, FsmStateAction* action,
                                 int actionIndex, std::string_view parameterName, std::string_view message) {
  Log(context, state, action, actionIndex, parameterName, message, true);
  engine::Debug::LogError(labels::GetActionLabel(state, action) + std::string(message), context);
  ++Issues().engineMessages;
}

void ActionIssueReport::LogWarning(const engine::Ref<engine::Object>& context, FsmState* state, FsmStateAction* action,
                                   int actionIndex, std::string_view parameterName, std::string_view message) {
  // Recorded with the error flag too, as the rebuilder's reports always were.
  Log(context, state, action, actionIndex, parameterName, message, true);
  engine::Debug::LogWarning(labels::GetActionLabel(state, action) + std::string(message), context);
  ++Issues().engineMessages;
}

void ActionIssueReport::LogError(const engine::Ref<engine::Object>& context, FsmState* state, FsmStateAction* action,
                                 int actionIndex, std::string_view message) {
  // The text stands in the parameter-name place, which SameIssue compares, so two different texts
  // at one action still make two entries although their Message is the same.
  Log(context, state, action, actionIndex, message, texts::kIssueNoParameter, true);
  engine::Debug::LogError(labels::GetActionLabel(state, action) + std::string(message), context);
  ++Issues().engineMessages;
}

// This is the live list, not a copy: a later Log, Remove or clear can invalidate iterators and
// element references taken from it.
const std::vector<ActionIssueReport>& ActionIssueReport::ActionIssues() { return Issues().issues; }
int ActionIssueReport::RecordedCount() { return Issues().recorded; }
int ActionIssueReport::EngineMessageCount() { return Issues().engineMessages; }

void ActionIssueReport::Clear() {
  auto& statics = Issues();
  statics.issues.clear();
  statics.recorded = 0;
  statics.engineMessages = 0;
}

// With the entries gone, an issue seen before can be recorded again and raises the recorded count
// once more.
void ActionIssueReport::ClearList() { Issues().issues.clear(); }

void ActionIssueReport::Remove(const engine::Ref<engine::Object>& context) {
  auto& issues = Issues().issues;
  // The remaining reports keep their order and the counts stay: with 3 recorded and 1 removed,
  // Count gives 2 and RecordedCount still 3.
  issues.erase(std::remove_if(issues.begin(), issues.end(),
                              [&](const ActionIssueReport& report) { return report.Context == context; }),
               issues.end());
}

}  // namespace ludomat
