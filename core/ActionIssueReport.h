#pragma once
// ActionIssueReport: the issues the action rebuilder finds (a missing action class, a
// changed layout, a field that failed to load). In the editor each distinct issue is
// recorded for the designer; the error and warning entry points also write the engine
// log in every build.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace ludomat {

class FsmState;
class FsmStateAction;

class ActionIssueReport {
 public:
  engine::Ref<engine::Object> Context;
  std::shared_ptr<FsmState> State;
  std::shared_ptr<FsmStateAction> Action;
  int ActionIndex = 0;
  std::string Message;
  bool IsError = false;
  std::string ParameterName;

  // Records the issue in the editor unless an equal one is recorded (same context, state,
  // index, text, flag and parameter name); outside the editor nothing.
  static void Log(const engine::Ref<engine::Object>& context, FsmState* state, FsmStateAction* action, int actionIndex,
                  std::string_view parameterName, std::string_view message, bool isError = false);
  // Records (as an error) and writes an engine error / warning: the action's label
  // followed by the text.
  static void LogError(const engine::Ref<engine::Object>& context, FsmState* state, FsmStateAction* action,
                       int actionIndex, std::string_view parameterName, std::string_view message);
  static void LogWarning(const engine::Ref<engine::Object>& context, FsmState* state, FsmStateAction* action,
                         int actionIndex, std::string_view parameterName, std::string_view message);
  // The entry point without a parameter name: the text goes into the parameter-name place
  // and the record gets a fixed text.
  static void LogError(const engine::Ref<engine::Object>& context, FsmState* state, FsmStateAction* action,
                       int actionIndex, std::string_view message);

  static const std::vector<ActionIssueReport>& ActionIssues();
  static int RecordedCount();
  static int EngineMessageCount();
  static std::size_t Count() { return ActionIssues().size(); }
  // Empties the list and zeroes both counts.
  static void Clear();
  // Empties the list only.
  static void ClearList();
  // Removes every report whose context is that object.
  static void Remove(const engine::Ref<engine::Object>& context);

  static void ResetStatics() { Clear(); }

 private:
  bool SameIssue(const ActionIssueReport& other) const;
};

}  // namespace ludomat
