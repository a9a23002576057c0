#pragma once
// `ludomat actions`: the reference of every registered action class, read from the type
// service and the designer attributes: full type name, category, description, and each
// parameter in order with its scene-file key, kind, default value, tooltip and whether it
// can name a variable. The same data makes docs/ACTIONS.md (`ludomat actions --markdown`).

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ludomat::app {

struct ActionParamInfo {
  std::string key;          // the scene-file key (the registered field name)
  std::string kind;         // the declared type's name ("FsmFloat", "Boolean", "FsmEvent[]")
  std::string defaultText;  // the value after the action's Reset
  std::string tooltip;
  std::string variable;     // "yes", "items" (an array of variables) or "no"
  std::string members;      // an enumeration's members, "0 World, 1 Self"; empty for other kinds
};

struct ActionInfo {
  std::string fullName;
  std::string category;  // empty when the class declares none
  std::string tooltip;   // the class's description
  std::string note;
  std::vector<ActionParamInfo> params;
};

// Every concrete action class of the loaded modules, ordered by full name.
std::vector<ActionInfo> ListActions();
// The action of that full name, or of that class name when one class has it; the error
// says why there is none.
const ActionInfo* FindAction(const std::vector<ActionInfo>& actions, std::string_view name, std::string& error);

void PrintActionList(std::FILE* out, const std::vector<ActionInfo>& actions);
void PrintAction(std::FILE* out, const ActionInfo& action);
// docs/ACTIONS.md: one section per category, a table of parameters per action.
std::string ActionsMarkdown(const std::vector<ActionInfo>& actions);

}  // namespace ludomat::app
