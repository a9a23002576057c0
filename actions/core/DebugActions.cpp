/*
 * Writes debug texts and variable values to the machine log, and draws lines, rays and gizmo
 * shapes to help a designer watch a running state. The loggers do their work in OnEnter and finish
 * there, while the drawing actions work in OnUpdate or the gizmo hook and keep going until the
 * state is left. ValueText turns a variable into its log line and PointOf turns an object and a
 * vector into a world point, so the actions share these rules. The registration function at the
 * end publishes the types, their enums and their fields under the names by which they are looked
 * up.
 */
#include "actions/core/DebugActions.h"

#include <string_view>

#include "actions/ActionTexts.h"
#include "core/CoreTexts.h"
#include "core/Fsm.h"
#include "engine/player/Debug.h"
#include "engine/render/Gizmos.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

namespace {

// The variable's name, the separator and its text; the none text when it is not given.
std::string ValueText(const NamedVariable* variable) {
  // Two cases count as not given: no variable at all, and one marked as none. The null test has to
  // come first because the second test reads through the pointer.
  if (variable == nullptr || variable->IsNone()) return texts::kNoneText;
  // A variable named score that holds 5 gives "score", then the separator, then "5".
  return variable->Name + std::string(texts::kDebugValueSeparator) + variable->ToString();
}

// A point parameter pair, each optional: the object's position, the vector, or the vector
// as an offset in the object's space.
engine::Vector3 PointOf(const Var<FsmGameObject>& object, const Var<FsmVector3>& position) {
  static const FsmGameObject kNoObject;
  FsmVector3 none;
  none.UseVariable = true;
  return ActionUtil::GetPosition(object ? *object : kNoObject, position ? *position : none);
}

}  // namespace

// Derived classes that override Reset have to call this one themselves if the switch should go
// back to off.
void BaseLogAction::Reset() { alsoToEngineLog = false; }

void BaseLogAction::LogAndFinish(LogLevel level, std::string_view text) {
  // The level travels as a plain number (Info 0, Warning 1, Error 2), so the values of LogLevel
  // must not be renumbered. The entry is written before Finish, since finishing can move the
  // machine on.
  ActionUtil::DebugLog(Fsm, static_cast<int>(level), text, alsoToEngineLog);
  Finish();
}

void DebugLog::Reset() {
  BaseLogAction::Reset();
  logLevel = LogLevel::Info;
  text = std::string();
}
void DebugLog::OnEnter() {
  // An empty text still finishes the action, so the state is not held up. The test also guards the
  // read of text->Value below, which needs both a variable and a value in it.
  if (FsmString::IsNullOrEmpty(text)) {
    Finish();
    return;
  }
  LogAndFinish(logLevel, *text->Value);
}

template <class V>
void DebugValue<V>::Reset() {
  // DebugInt leaves the engine-log switch as it is.
  if constexpr (!std::is_same_v<V, FsmInt>) BaseLogAction::Reset();
  logLevel = LogLevel::Info;
  // Leaves no variable at all, which OnEnter then logs as the none text.
  variable.reset();
}
template <class V>
void DebugValue<V>::OnEnter() {
  // One body serves every V, since ValueText needs just the name and text that NamedVariable
  // offers.
  this->LogAndFinish(logLevel, ValueText(variable.get()));
}

void DebugFsmVariable::Reset() {
  BaseLogAction::Reset();
  logLevel = LogLevel::Info;
  // A new holder for each reset, so two actions do not end up sharing one.
  variable = std::make_shared<FsmVariable>();
}
void DebugFsmVariable::OnEnter() { LogAndFinish(logLevel, variable ? variable->DebugString() : std::string(texts::kNoneText)); }

void DebugVector2::Reset() {
  // This class does not derive from BaseLogAction, so there is no engine-log switch to reset here.
  logLevel = LogLevel::Info;
  vector2Variable.reset();
}
void DebugVector2::OnEnter() {
  // Calls the logger directly with the switch fixed at false, then finishes as LogAndFinish would.
  ActionUtil::DebugLog(Fsm, static_cast<int>(logLevel), ValueText(vector2Variable.get()), false);
  Finish();
}

void DrawDebugLine::Reset() {
  fromObject = NoneVar<FsmGameObject>();
  fromPosition = NoneVar<FsmVector3>();
  toObject = NoneVar<FsmGameObject>();
  toPosition = NoneVar<FsmVector3>();
  color = engine::Color(1, 1, 1, 1);
}
void DrawDebugLine::OnUpdate() {
  // Both ends are worked out anew on each update, so the line follows its objects. With an object
  // at (1, 0, 0), no rotation or scale, and an offset of (0, 2, 0), that end lies at (1, 2, 0).
  engine::Debug::DrawLine(PointOf(fromObject, fromPosition), PointOf(toObject, toPosition), ValueOf(color));
}

void DrawDebugRay::Reset() {
  fromObject = NoneVar<FsmGameObject>();
  fromPosition = NoneVar<FsmVector3>();
  direction = NoneVar<FsmVector3>();
  color = engine::Color(1, 1, 1, 1);
}
void DrawDebugRay::OnUpdate() {
  // Only the start goes through PointOf. The direction is passed on as given, so turning the from
  // object does not turn the ray.
  engine::Debug::DrawRay(PointOf(fromObject, fromPosition), ValueOf(direction), ValueOf(color));
}

void DebugDrawShape::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  shape = DebugShape::Sphere;
  color = engine::Color(0.5f, 0.5f, 0.5f, 1);
  radius = 1.0f;
  size = engine::Vector3(1, 1, 1);
}
void DebugDrawShape::OnDrawActionGizmos() {
  // The gizmo hook draws nothing without a machine, because the target is looked up through it.
  if (Fsm == nullptr) return;
  const engine::Ref<engine::GameObject> target = Fsm->GetOwnerDefaultTarget(gameObject.get());
  // The target is looked up on every pass, so an object destroyed in the meantime simply stops
  // being drawn.
  if (!target.exists() || !target->transform()) return;
  const engine::Vector3 at = target->transform()->position();
  // The colour is gizmo state that the following draw call picks up, so it has to be set first.
  engine::Gizmos::setColor(ValueOf(color));
  // The two spheres read just radius and the two cubes just size; the other parameter is ignored.
  // A shape outside the four values draws nothing.
  switch (shape) {
    case DebugShape::Sphere: engine::Gizmos::DrawSphere(at, ValueOf(radius)); break;
    case DebugShape::Cube: engine::Gizmos::DrawCube(at, ValueOf(size)); break;
    case DebugShape::WireSphere: engine::Gizmos::DrawWireSphere(at, ValueOf(radius)); break;
    case DebugShape::WireCube: engine::Gizmos::DrawWireCube(at, ValueOf(size)); break;
  }
}

void DrawStateLabel::Reset() { showLabel = true; }
void DrawStateLabel::OnEnter() {
  // The flag belongs to the machine, and this action does not put it back on exit, so the setting
  // outlives the state that made it.
  if (Fsm != nullptr) Fsm->ShowStateLabel = ValueOf(showLabel);
  Finish();
}

void Comment::Reset() { comment.clear(); }
void Comment::OnEnter() { Finish(); }

namespace {

// Registers one DebugValue kind. The C++ member is called variable in each of them, so the caller
// supplies the public field name, such as intVariable for DebugInt. The template keyword before
// base is needed because the builder's type depends on V.
template <class V>
void RegisterValueLogger(engine::rt::TypeRegistry& reg, const char* name, const char* field) {
  reg.type<DebugValue<V>>(texts::kActionsNamespace, name)
      .template base<BaseLogAction>()
      .attributes(ActionCategoryAttribute(ActionCategory::Debug))
      .field("logLevel", &DebugValue<V>::logLevel)
      .field(field, &DebugValue<V>::variable, ParamEditorHintAttribute(ParamEditorHint::Variable));
}

}  // namespace

void RegisterDebugActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto debug = ActionCategoryAttribute(ActionCategory::Debug);

  // The enum names are tied to their values by hand, so a new level or shape needs an entry here
  // as well as in the header.
  reg.type<LogLevel>(ns, "LogLevel")
      .value("Info", LogLevel::Info)
      .value("Warning", LogLevel::Warning)
      .value("Error", LogLevel::Error);
  reg.type<DebugShape>(ns, "DebugShape")
      .value("Sphere", DebugShape::Sphere)
      .value("Cube", DebugShape::Cube)
      .value("WireSphere", DebugShape::WireSphere)
      .value("WireCube", DebugShape::WireCube);
  // Marked abstract, as it only carries the shared switch; the loggers below name it as their base
  // and so do not list alsoToEngineLog again.
  reg.type<BaseLogAction>(ns, "BaseLogAction")
      .base<FsmStateAction>()
      .abstract()
      .field("alsoToEngineLog", &BaseLogAction::alsoToEngineLog);

  reg.type<DebugLog>(ns, "DebugLog")
      .base<BaseLogAction>()
      .attributes(debug)
      .field("logLevel", &DebugLog::logLevel)
      .field("text", &DebugLog::text);
  // The names passed here identify the types and fields from outside, so changing one breaks
  // whatever refers to it by name.
  RegisterValueLogger<FsmBool>(reg, "DebugBool", "boolVariable");
  RegisterValueLogger<FsmInt>(reg, "DebugInt", "intVariable");
  RegisterValueLogger<FsmFloat>(reg, "DebugFloat", "floatVariable");
  RegisterValueLogger<FsmEnum>(reg, "DebugEnum", "enumVariable");
  RegisterValueLogger<FsmVector3>(reg, "DebugVector3", "vector3Variable");
  RegisterValueLogger<FsmGameObject>(reg, "DebugGameObject", "gameObject");
  RegisterValueLogger<FsmObject>(reg, "DebugObject", "objectVariable");
  reg.type<DebugFsmVariable>(ns, "DebugFsmVariable")
      .base<BaseLogAction>()
      .attributes(debug)
      .field("logLevel", &DebugFsmVariable::logLevel)
      .field("variable", &DebugFsmVariable::variable);
  // Written out instead of using RegisterValueLogger, because its base is FsmStateAction and it
  // has no engine-log switch.
  reg.type<DebugVector2>(ns, "DebugVector2")
      .base<FsmStateAction>()
      .attributes(debug)
      .field("logLevel", &DebugVector2::logLevel)
      .field("vector2Variable", &DebugVector2::vector2Variable, ParamEditorHintAttribute(ParamEditorHint::Variable));
  reg.type<DrawDebugLine>(ns, "DrawDebugLine")
      .base<FsmStateAction>()
      .attributes(debug)
      .field("fromObject", &DrawDebugLine::fromObject)
      .field("fromPosition", &DrawDebugLine::fromPosition)
      .field("toObject", &DrawDebugLine::toObject)
      .field("toPosition", &DrawDebugLine::toPosition)
      .field("color", &DrawDebugLine::color);
  reg.type<DrawDebugRay>(ns, "DrawDebugRay")
      .base<FsmStateAction>()
      .attributes(debug)
      .field("fromObject", &DrawDebugRay::fromObject)
      .field("fromPosition", &DrawDebugRay::fromPosition)
      .field("direction", &DrawDebugRay::direction)
      .field("color", &DrawDebugRay::color);
  reg.type<DebugDrawShape>(ns, "DebugDrawShape")
      .base<FsmStateAction>()
      .attributes(debug)
      .field("gameObject", &DebugDrawShape::gameObject, ParamRequiredAttribute())
      .field("shape", &DebugDrawShape::shape)
      .field("color", &DebugDrawShape::color)
      .field("radius", &DebugDrawShape::radius)
      .field("size", &DebugDrawShape::size);
  reg.type<DrawStateLabel>(ns, "DrawStateLabel")
      .base<FsmStateAction>()
      .attributes(debug)
      .field("showLabel", &DrawStateLabel::showLabel, ParamRequiredAttribute());
  reg.type<Comment>(ns, "Comment").base<FsmStateAction>().attributes(debug).field("comment", &Comment::comment);
}

// The bodies of DebugValue's methods are in this file alone, so other files can link only against
// the kinds instantiated here. A new alias in the header needs a line here too, and a
// RegisterValueLogger call to be registered.
template class DebugValue<FsmBool>;
template class DebugValue<FsmInt>;
template class DebugValue<FsmFloat>;
template class DebugValue<FsmEnum>;
template class DebugValue<FsmVector3>;
template class DebugValue<FsmGameObject>;
template class DebugValue<FsmObject>;

}  // namespace ludomat::actions
