/*
 * Builds a description of each concrete action class from its reflected type and turns the
 * descriptions into a list, a detail view or a Markdown page. ListActions walks the registered
 * modules and has Describe create and reset an instance of each class, then read its fields and
 * attributes. The search and the printers use only those finished descriptions, so they need no
 * type service. Modules must be registered before ListActions runs, or their actions are absent.
 */
#include "app/ActionReference.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/CoreTexts.h"
#include "core/FsmEnum.h"
#include "core/FsmEvent.h"
#include "core/FsmStateAction.h"
#include "core/NamedVariable.h"
#include "core/SimpleVariables.h"
#include "engine/runtime/Array.h"
#include "engine/runtime/Box.h"
#include "engine/runtime/Member.h"
#include "engine/runtime/Module.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/ActionRebuild.h"
#include "hosting/DesignerAttributes.h"

namespace ludomat::app {
namespace {

namespace rt = engine::rt;

constexpr const char* kNoneText = "none";
constexpr const char* kNoCategory = "(no category)";

// Gives the first attribute that is an A or derives from it, or null. The pointer is borrowed from
// the list, so it must not outlive it.
template <class A>
const A* FindAttribute(const rt::AttributeList& attributes) {
  for (const auto& attribute : attributes)
    if (const auto* found = dynamic_cast<const A*>(attribute.get())) return found;
  return nullptr;
}

// Null when the C++ class is not registered; the callers allow for that.
const rt::Type* TypeOf(const std::type_info& info) { return rt::TypeRegistry::Instance().FindByCppType(info); }

bool IsVariableType(const rt::Type& type) {
  const rt::Type* named = TypeOf(typeid(NamedVariable));
  // The first test lets a field declared as the base NamedVariable itself count as a variable.
  return named != nullptr && (&type == named || type.IsSubclassOf(*named));
}

// The quotes keep an empty text visible as "" and set the text "none" apart from a missing value.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The text of a parameter's value: variables by their value (or "none", or the variable
// they name), events by name, texts quoted, arrays and records item by item.
std::string ValueText(const rt::Box& value, int depth) {
  if (value.IsNone()) return kNoneText;
  if (value.Kind() == rt::BoxKind::String) return Quoted(value.AsString());
  // Booleans as scene files write them.
  if (value.Kind() == rt::BoxKind::Boolean) return value.AsBoolean() ? "true" : "false";
  // Numbers and the other plain kinds end here with their own text; all that follows needs an
  // object.
  if (value.Kind() != rt::BoxKind::Object) return value.ToString();
  const rt::Object* object = value.AsObject().get();
  if (const auto* variable = dynamic_cast<const NamedVariable*>(object)) {
    // Tested before the name and the value, so a variable that reports none shows neither.
    if (variable->IsNone()) return kNoneText;
    // A variable named speed gives "$var speed", whatever value it holds at the moment.
    if (variable->UsesVariable()) return "$var " + variable->Name;
    // Texts and flags are picked out before the general ToString below, so they look the same as
    // plain strings and booleans.
    if (dynamic_cast<const FsmString*>(object) != nullptr) return Quoted(variable->ToString());
    if (const auto* flag = dynamic_cast<const FsmBool*>(object)) return flag->Value ? "true" : "false";
    const std::string text = variable->ToString();
    // The qualified constant is the core's own wording for none; it is swapped for this file's
    // word so that defaults use one spelling.
    return text == ludomat::texts::kNoneText ? std::string(kNoneText) : text;
  }
  if (const auto* fsmEvent = dynamic_cast<const FsmEvent*>(object))
    return fsmEvent->Name().empty() ? std::string(kNoneText) : fsmEvent->Name();
  if (const auto* array = dynamic_cast<const rt::Array*>(object)) {
    std::string text = "[";
    // Items 1 and 2 give "[1, 2]", and an empty array gives "[]". Each item counts as one level
    // deeper, which brings records inside arrays nearer to the depth limit.
    for (std::int32_t i = 0; i < array->Length(); ++i) {
      if (i > 0) text += ", ";
      text += ValueText(array->GetValue(i), depth + 1);
    }
    return text + "]";
  }
  const rt::Type* type = value.GetType();
  // Records are opened at depth 0 and 1 only. A record in a record in a record is at depth 2 and
  // shows just its type name, which also ends the recursion when records refer back to each other.
  // A type without fields shows its name too.
  if (type == nullptr || depth >= 2 || type->GetFields().empty()) return type != nullptr ? type->Name() : "?";
  std::string text = "{";
  bool first = true;
  for (const rt::FieldInfo* field : type->GetFields()) {
    if (!first) text += ", ";
    first = false;
    // A record with fields x and y holding 1 and 2 becomes "{x: 1, y: 2}".
    text += field->Name() + ": " + ValueText(field->GetValue(value), depth + 1);
  }
  return text + "}";
}

// The members of the enumeration a parameter takes: a plain enumeration field, or an enum
// variable of a fixed enumeration (the placeholder base of all enumerations has none).
std::string EnumMembersText(const rt::Type* type) {
  // The empty result tells the printers to leave the members out.
  if (type == nullptr || !type->IsEnum() || type->GetEnumMembers().empty()) return std::string();
  std::string text;
  for (const rt::EnumMember& member : type->GetEnumMembers()) {
    if (!text.empty()) text += ", ";
    // The number comes first, as in "0 Add, 1 Subtract".
    text += std::to_string(member.value) + " " + member.name;
  }
  return text;
}

ActionInfo Describe(const rt::Type& type) {
  ActionInfo info;
  info.fullName = type.FullName();
  const auto& attributes = type.GetCustomAttributes();
  // An attribute that is not there leaves its text empty. CategoryOf later puts a label in place
  // of an empty category, while an empty tooltip or note is not printed.
  if (const auto* category = FindAttribute<ActionCategoryAttribute>(attributes)) info.category = category->Category();
  if (const auto* tooltip = FindAttribute<ParamTooltipAttribute>(attributes)) info.tooltip = tooltip->Text();
  if (const auto* note = FindAttribute<ActionNoteAttribute>(attributes)) info.note = note->Note();
  rt::Box instance = type.CreateInstance();
  // Reset runs on this throwaway instance before any field is read; without it the defaults would
  // be those of the member initialisers.
  if (auto action = std::dynamic_pointer_cast<FsmStateAction>(instance.AsObject())) action->Reset();
  for (const rt::FieldInfo* field : type.GetFields()) {
    ActionParamInfo param;
    param.key = field->Name();
    const rt::Type& declared = field->FieldType();
    param.kind = declared.Name();
    // When no instance could be made, the default stays empty and the rest of the parameter is
    // still described.
    param.defaultText = instance.IsNone() ? std::string() : ValueText(field->GetValue(instance), 0);
    const auto& fieldAttributes = field->GetCustomAttributes();
    // The tooltip wins over the title, which is only used when there is no tooltip.
    if (const auto* tooltip = FindAttribute<ParamTooltipAttribute>(fieldAttributes)) param.tooltip = tooltip->Text();
    else if (const auto* title = FindAttribute<ParamTitleAttribute>(fieldAttributes)) param.tooltip = title->Title();
    // The array test looks at the element type: an array of FsmFloat gives "items", an array of
    // plain numbers "no".
    if (IsVariableType(declared)) param.variable = "yes";
    else if (declared.IsArray() && declared.GetElementType() != nullptr && IsVariableType(*declared.GetElementType()))
      param.variable = "items";
    else param.variable = "no";
    // A plain enumeration field names its members through its declared type. An FsmEnum variable
    // knows its enumeration only through its value, so the instance is asked. For other fields the
    // declared type stays, which is no enumeration, and the members come out empty.
    const rt::Type* enumType = &declared;
    if (!declared.IsEnum() && !instance.IsNone()) {
      const rt::Box value = field->GetValue(instance);
      if (const auto* variable = value.Kind() == rt::BoxKind::Object ? dynamic_cast<const FsmEnum*>(value.AsObject().get())
                                                                      : nullptr)
        enumType = variable->EnumType();
    }
    param.members = EnumMembersText(enumType);
    info.params.push_back(std::move(param));
  }
  return info;
}

std::string CategoryOf(const ActionInfo& action) { return action.category.empty() ? kNoCategory : action.category; }

// Table cells hold no '|' and no line breaks.
std::string Cell(const std::string& text) {
  // For example, a|b, a line break and c become a\|b c, which stays in one cell.
  std::string out;
  for (char c : text) {
    if (c == '|') out += "\\|";
    else if (c == '\n') out += ' ';
    else out += c;
  }
  return out;
}

}  // namespace

std::vector<ActionInfo> ListActions() {
  const rt::Type* base = TypeOf(typeid(FsmStateAction));
  std::vector<ActionInfo> actions;
  // Without the base class no type can be recognised as an action, so the list is empty.
  if (base == nullptr) return actions;
  // The rebuild's stand-in for a class that no longer exists is no action to use.
  const rt::Type* missing = TypeOf(typeid(MissingAction));
  // Abstract classes are left out because Describe has to create an instance. If MissingAction is
  // not registered, missing is null and excludes nothing.
  for (const rt::Module* module : rt::TypeRegistry::Instance().Modules())
    for (const rt::Type* type : module->GetTypes())
      if (type->IsSubclassOf(*base) && !type->IsAbstract() && type != missing) actions.push_back(Describe(*type));
  // Sorting makes the output independent of the order in which modules and types were registered.
  std::sort(actions.begin(), actions.end(),
            [](const ActionInfo& a, const ActionInfo& b) { return a.fullName < b.fullName; });
  return actions;
}

// The result points into actions, so it is valid only while that vector is alive and unchanged.
// The error is written only when null is returned.
const ActionInfo* FindAction(const std::vector<ActionInfo>& actions, std::string_view name, std::string& error) {
  std::vector<const ActionInfo*> matches;
  for (const auto& action : actions) {
    // An exact full name wins at once, even when short names were already collected.
    if (action.fullName == name) return &action;
    const auto dot = action.fullName.rfind('.');
    // "Move" matches "Game.Actions.Move" but not "Game.Actions.FastMove", since the whole part
    // after the last dot is compared.
    if (dot != std::string::npos && std::string_view(action.fullName).substr(dot + 1) == name) matches.push_back(&action);
  }
  if (matches.size() == 1) return matches.front();
  if (matches.empty()) {
    error = "no action named \"" + std::string(name) + "\" (ludomat actions lists them)";
  } else {
    // The full names are listed because any of them, given back as the name, settles the choice.
    error = "\"" + std::string(name) + "\" names more than one action:";
    for (const ActionInfo* match : matches) error += " " + match->fullName;
  }
  return nullptr;
}

void PrintActionList(std::FILE* out, const std::vector<ActionInfo>& actions) {
  // A first pass finds the longest name, so that the categories line up in one column.
  std::size_t width = 0;
  for (const auto& action : actions) width = std::max(width, action.fullName.size());
  for (const auto& action : actions) {
    std::fprintf(out, "%-*s  %s", static_cast<int>(width), action.fullName.c_str(), CategoryOf(action).c_str());
    if (!action.tooltip.empty()) std::fprintf(out, "  %s", action.tooltip.c_str());
    std::fputc('\n', out);
  }
}

void PrintAction(std::FILE* out, const ActionInfo& action) {
  std::fprintf(out, "%s\n  category: %s\n", action.fullName.c_str(), CategoryOf(action).c_str());
  if (!action.tooltip.empty()) std::fprintf(out, "  description: %s\n", action.tooltip.c_str());
  if (!action.note.empty()) std::fprintf(out, "  note: %s\n", action.note.c_str());
  if (action.params.empty()) {
    std::fputs("  parameters: none\n", out);
    return;
  }
  std::fputs("  parameters, in order (scene-file key: kind, variable use; default):\n", out);
  for (const auto& p : action.params) {
    // Turns the three codes set by Describe into words; anything but "yes" and "items" reads as
    // value only.
    const char* variable = p.variable == "yes"     ? "can name a variable"
                           : p.variable == "items" ? "its items can name variables"
                                                   : "holds a value only";
    std::fprintf(out, "    %s: %s, %s; default %s\n", p.key.c_str(), p.kind.c_str(), variable, p.defaultText.c_str());
    if (!p.tooltip.empty()) std::fprintf(out, "      %s\n", p.tooltip.c_str());
    if (!p.members.empty()) std::fprintf(out, "      members (the number or the exact name): %s\n", p.members.c_str());
  }
}

std::string ActionsMarkdown(const std::vector<ActionInfo>& actions) {
  // The map orders the categories by name, and each list keeps the order of actions. "(no
  // category)" comes before names that start with a letter, because '(' sorts lower.
  std::map<std::string, std::vector<const ActionInfo*>> byCategory;
  for (const auto& action : actions) byCategory[CategoryOf(action)].push_back(&action);
  std::string md =
      "# Actions\n"
      "\n"
      "Every action class the runner knows, by category: its full type name (the `$type` of a\n"
      "readable action in a scene file, see [SCENES.md](SCENES.md)), what it does, and its\n"
      "parameters in order. The key is the parameter's scene-file key; the kind its declared type;\n"
      "the default the value after the action's reset; \"variable\" says whether the parameter\n"
      "can name a variable instead of holding a value (`{\"$var\": \"name\"}`; \"items\": each\n"
      "item of the list can). A parameter that takes an enumeration lists its members with their\n"
      "numbers: a scene file gives either the number or the exact member name.\n"
      "\n"
      "How actions run:\n"
      "\n"
      "- A state's actions run in their order when the state is entered, then on every frame\n"
      "  until each has finished. Once all its actions have finished, the state sends itself\n"
      "  the built-in event `FINISHED`; a transition on `FINISHED` moves on. An action that never\n"
      "  finishes (every frame on, listening for events, waiting) keeps its state from sending it.\n"
      "- `everyFrame`: off, the action does its work once when the state is entered and finishes;\n"
      "  on, it does it again on every frame while the state is active and never finishes.\n"
      "\n"
      "This file is generated by `ludomat actions --markdown`: run `bash scripts/actions-doc.sh`\n"
      "after adding or changing actions.\n";
  md += "\n## Categories\n\n";
  for (const auto& [category, list] : byCategory)
    md += "- " + category + " (" + std::to_string(list.size()) + ")\n";
  for (const auto& [category, list] : byCategory) {
    md += "\n## " + category + "\n";
    for (const ActionInfo* action : list) {
      md += "\n### " + action->fullName + "\n\n";
      // Used outside the table as well, where turning line breaks into spaces keeps the text in
      // one paragraph.
      if (!action->tooltip.empty()) md += Cell(action->tooltip) + "\n\n";
      if (!action->note.empty()) md += "Note: " + Cell(action->note) + "\n\n";
      if (action->params.empty()) {
        md += "No parameters.\n";
        continue;
      }
      md += "| key | kind | default | variable | tooltip |\n|---|---|---|---|---|\n";
      // Members share the tooltip's cell. Tooltip "Space" with members "0 World, 1 Self" gives
      // "Space Members: 0 World, 1 Self."; without a tooltip the cell starts at "Members:".
      for (const auto& p : action->params)
        md += "| `" + p.key + "` | " + Cell(p.kind) + " | " + Cell(p.defaultText) + " | " + p.variable + " | " +
              Cell(p.tooltip) + (p.members.empty() ? "" : (p.tooltip.empty() ? "" : " ") + Cell("Members: " + p.members + ".")) +
              " |\n";
    }
  }
  return md;
}

}  // namespace ludomat::app
