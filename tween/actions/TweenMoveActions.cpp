/*
 * Starts the eased move tweens: to a destination or along a path, from a position, or by a vector.
 * A DoTween resolves its target, opens a table through NewTable, adds the space, look and path
 * entries, and hands target and table to one Kinetra call. Parameters and scene positions are read
 * while the table is built, so the destination, path and look point are plain values from that
 * moment. TweenMoveTo keeps its path points in a member that the gizmo drawing fills as well. The
 * rest registers the actions and their tooltips.
 */
#include "tween/actions/TweenMoveActions.h"

#include <string>

#include "engine/math/Color.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"
#include "tween/Kinetra.h"
#include "tween/TweenTexts.h"
#include "tween/actions/TweenActionFields.h"

namespace ludomat::tween {

using engine::Vector3;
using engine::rt::Box;

// ---- the look parameters ----------------------------------------------------------------------

std::string_view TweenMoveLookAction::FamilyKind() const { return texts::kTypeMove; }

// Shared by all the move actions. The axis entry goes in whatever its value; orientToPath only
// when it is given, and the look entries only when there is a point to look at.
void TweenMoveLookAction::AddLookEntries(KinetraArgs& table) const {
  table.Add(std::string(texts::kAxis), Box(AxisText(axis)));
  if (IsGiven(orientToPath)) table.Add(std::string(texts::kOrientToPath), Box(orientToPath->Value));
  std::optional<Vector3> look;
  // Here the vector is an offset on the object, unlike in TweenMoveUpdate: an object at (0, 0, 10)
  // with the vector (0, 1, 0) gives the point (0, 1, 10). The sum is a position, not a transform,
  // so the entry doesn't follow the object if it moves later.
  if (const auto object = ExistingObject(lookAtObject)) look = object->transform()->position() + VectorOrZero(lookAtVector);
  else if (IsGiven(lookAtVector)) look = lookAtVector->Value;
  // A look time without a look target isn't put in the table, even if the parameter is given.
  if (!look) return;
  table.Add(std::string(texts::kLookTarget), Box::From(*look));
  table.Add(std::string(texts::kLookTime), Box(ValueOr(lookTime, 0.0f)));
}

// The object's point is converted into the move space first and the offset added after, so in self
// space the offset runs along the parent's axes. With an unrotated, unscaled parent at (2, 0, 0),
// an object at (5, 0, 0) and the offset (0, 1, 0) give (3, 1, 0). Without an object the vector
// itself is the destination, and with neither it is zero.
Vector3 TweenMoveLookAction::Destination(const engine::GameObject& target, const Var<FsmGameObject>& object,
                                         const Var<FsmVector3>& offset) const {
  const Vector3 v = VectorOrZero(offset);
  if (const auto given = ExistingObject(object)) return PointInMoveSpace(target, space, given->transform()->position()) + v;
  return v;
}

namespace {
// Takes the two defaults on which the move actions differ. A lookTime of none and one of 0 lead to
// the same table, because AddLookEntries reads none as 0.
void ResetLook(TweenMoveLookAction& action, bool orientToPath, Var<FsmFloat> lookTime) {
  action.space = engine::Space::World;
  action.orientToPath = orientToPath;
  action.lookAtObject = NoneParameter<FsmGameObject>();
  action.lookAtVector = NoneParameter<FsmVector3>();
  action.lookTime = std::move(lookTime);
  action.axis = TweenAxis::None;
}
}  // namespace

// ---- move to --------------------------------------------------------------------------------

void TweenMoveTo::Reset() {
  // The base goes first, so the values set below are the ones that stand.
  TweenEasedAction::Reset();
  transformPosition = NoneParameter<FsmGameObject>();
  vectorPosition = NoneParameter<FsmVector3>();
  ResetLook(*this, true, NoneParameter<FsmFloat>());
  moveToPath = true;
  lookAhead = NoneParameter<FsmFloat>();
  // Empty lists mean no path: DoTween then moves straight to the destination.
  transforms.clear();
  vectors.clear();
  reverse = false;
}

// The destination is put in the table even when a path follows, and the path entries are added
// beside it.
void TweenMoveTo::DoTween() {
  const auto target = Target(gameObject);
  // Without a target no table is built and no tween is started here.
  if (!target) return;
  const ArgsPtr table = NewTable(texts::kTypeMove, texts::kPosition,
                                 Box::From(Destination(*target, transformPosition, vectorPosition)));
  table->Add(std::string(texts::kIsLocal), Box(space == engine::Space::Self));
  AddLookEntries(*table);
  // Only the length of transforms decides: one node is ignored, and vectors alone make no path.
  // Slots whose object is missing still count, so two empty slots with two vectors make a path
  // from the vectors.
  if (transforms.size() >= 2) {
    BuildPath(*target);
    table->Add(std::string(texts::kPath), Box::From(pathPoints));
    // A moveToPath of none counts as true and a lookAhead of none as 1, which is what an action
    // just reset passes.
    table->Add(std::string(texts::kMoveToPath), Box(ValueOr(moveToPath, true)));
    table->Add(std::string(texts::kLookAhead), Box(ValueOr(lookAhead, 1.0f)));
  }
  Kinetra::KinetraMoveTo(target, table);
}

// Fills pathPoints with one point for each entry of transforms, in the space of the move. DoTween
// calls it before boxing the points, so that they match the current scene.
void TweenMoveTo::BuildPath(const engine::GameObject& target) {
  const std::size_t n = transforms.size();
  const bool reversed = IsGiven(reverse) && reverse->Value;
  // Drops the points of an earlier run or of the gizmo drawing, and sets the size, since the loop
  // writes by index and, when reversed, from the back.
  pathPoints.assign(n, Vector3());
  for (std::size_t i = 0; i < n; ++i) {
    // vectors may be shorter than transforms, and a missing entry counts as a zero offset; extra
    // vectors are never read.
    const Vector3 v = i < vectors.size() ? VectorOrZero(vectors[i]) : Vector3();
    const auto node = ExistingObject(transforms[i]);
    // A node whose object is missing leaves the vector alone as the point, taken as it is with no
    // conversion.
    Vector3 point = v;
    if (node && !reversed) point = PointInMoveSpace(target, space, node->transform()->position()) + v;
    // The reversed path takes a node's own local position in self space.
    else if (node) point = (space == engine::Space::Self ? node->transform()->localPosition() : node->transform()->position()) + v;
    // With three nodes reversed, node 0 lands in slot 2, node 1 in slot 1 and node 2 in slot 0.
    // The index can't go below zero, since i is less than n.
    pathPoints[reversed ? n - 1 - i : i] = point;
  }
}

// Works on world positions whatever the space, and in list order. It writes to the same pathPoints
// member as BuildPath, so what that holds between runs depends on which of the two ran last.
void TweenMoveTo::OnDrawActionGizmos() {
  if (transforms.size() < 2) return;
  pathPoints.assign(transforms.size(), Vector3());
  for (std::size_t i = 0; i < transforms.size(); ++i) {
    const Vector3 v = i < vectors.size() ? VectorOrZero(vectors[i]) : Vector3();
    const auto node = ExistingObject(transforms[i]);
    pathPoints[i] = node ? node->transform()->position() + v : v;
  }
  Kinetra::KinetraDrawPathGizmos(pathPoints, engine::Color::yellow());
}

// ---- move from ------------------------------------------------------------------------------

void TweenMoveFrom::Reset() {
  TweenEasedAction::Reset();
  transformPosition = NoneParameter<FsmGameObject>();
  vectorPosition = NoneParameter<FsmVector3>();
  ResetLook(*this, true, 0.0f);
}

// Builds the same table as TweenMoveTo without a path; the position entry is the place the object
// starts from, and KinetraMoveFrom is what gives it that meaning.
void TweenMoveFrom::DoTween() {
  const auto target = Target(gameObject);
  if (!target) return;
  const ArgsPtr table = NewTable(texts::kTypeMove, texts::kPosition,
                                 Box::From(Destination(*target, transformPosition, vectorPosition)));
  table->Add(std::string(texts::kIsLocal), Box(space == engine::Space::Self));
  AddLookEntries(*table);
  Kinetra::KinetraMoveFrom(target, table);
}

// ---- move add, move by ------------------------------------------------------------------------

template <bool By>
void TweenMoveByVector<By>::Reset() {
  TweenEasedAction::Reset();
  vector = NoneParameter<FsmVector3>();
  // orientToPath starts as false here, whereas the move to and move from actions start with true.
  ResetLook(*this, false, 0.0f);
}

template <bool By>
void TweenMoveByVector<By>::DoTween() {
  const auto target = this->Target(this->gameObject);
  if (!target) return;
  // The vector goes in as an amount, not as a position, and no object can be given. A vector of
  // none counts as zero, so the call is still made, with nothing to add.
  const ArgsPtr table = this->NewTable(texts::kTypeMove, texts::kAmount, Box::From(VectorOrZero(vector)));
  // These operations get the space value itself, not the isLocal flag that the move to and move
  // from tables carry.
  table->Add(std::string(texts::kSpace), Box::From(this->space));
  this->AddLookEntries(*table);
  if constexpr (By) Kinetra::KinetraMoveBy(target, table);
  else Kinetra::KinetraMoveAdd(target, table);
}

// False is the add form and true the by form. Both are instantiated here because the template's
// bodies are in this file.
template class TweenMoveByVector<false>;
template class TweenMoveByVector<true>;

// ---- registration -----------------------------------------------------------------------------

namespace {

// How a speed turns into a time on a path: the move actions' path tooltips say it.
constexpr std::string_view kPathLengthNote =
    " With a speed, the time is the path's length divided by the speed, the length measured through all the path's "
    "control points, the two extended ends included (two nodes 10 apart at speed 10 take 3 seconds, not 1).";

// The look parameters of every move action, from orientToPath on.
template <class B, class T>
void LookFields(B& builder, std::string_view orientTip, std::string_view objectTip, std::string_view vectorTip,
                std::string_view lookTimeTip, std::string_view axisTip) {
  // T appears in no function parameter and can't be deduced, so callers spell out both template
  // arguments. The section attribute sits on the first field only.
  builder.field("orientToPath", &T::orientToPath, ParamSectionAttribute("LookAt"), Tip(orientTip))
      .field("lookAtObject", &T::lookAtObject, Tip(objectTip))
      .field("lookAtVector", &T::lookAtVector, Tip(vectorTip))
      .field("lookTime", &T::lookTime, Tip(lookTimeTip))
      .field("axis", &T::axis, Tip(axisTip));
}

// Move add and move by: the same parameters, some tooltips differ.
template <class T>
void RegisterByVector(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view classTip,
                      std::string_view vectorTip, std::string_view lookObjectTip, std::string_view lookVectorTip,
                      std::string_view lookTimeTip) {
  // The registered base is TweenActionBase, so what T inherits from the classes in between, such
  // as easeType, space and the look parameters, has to be listed for each action.
  auto builder = BeginTweenAction<T, TweenActionBase>(reg, name, classTip);
  TargetAndIdFields<T>(builder).field("vector", &T::vector, Tip(vectorTip));
  // The two texts replace TimeFields' default tooltips. TimeFields also adds speed when T has such
  // a member, then returns the builder so that the chain can go on.
  TimeFields<T>(builder, "For the time in seconds the animation will take to complete.",
                "For the time in seconds the animation will wait before beginning.")
      .field("easeType", &T::easeType, Tip(texts::kTipForEaseType))
      .field("loopType", &T::loopType, Tip("For the type of loop to apply once the animation has completed."))
      .field("space", &T::space);
  LookFields<decltype(builder), T>(
      builder, "For whether or not the GameObject will orient to its direction of travel. False by default.",
      lookObjectTip, lookVectorTip, lookTimeTip, texts::kTipAxisText);
}

}  // namespace

void RegisterTweenMoveActions(engine::rt::TypeRegistry& reg) {
  // pathPoints isn't registered: it is worked out from transforms, vectors and reverse, and isn't
  // a parameter.
  auto to = BeginTweenAction<TweenMoveTo, TweenActionBase>(
      reg, "TweenMoveTo", "Changes a GameObject's position over time to a supplied destination.");
  TargetAndIdFields<TweenMoveTo>(to)
      .field("transformPosition", &TweenMoveTo::transformPosition, Tip("Move To a transform position."))
      .field("vectorPosition", &TweenMoveTo::vectorPosition,
             Tip("Position the GameObject will animate to. If Transform Position is defined this is used as a local "
                 "offset."));
  TimeFields<TweenMoveTo>(to)
      .field("space", &TweenMoveTo::space, Tip(texts::kTipSpace))
      .field("easeType", &TweenMoveTo::easeType, Tip(texts::kTipEaseType))
      .field("loopType", &TweenMoveTo::loopType, Tip(texts::kTipLoopType));
  LookFields<decltype(to), TweenMoveTo>(
      to, texts::kTipOrientToPath, texts::kTipLookAtObject, texts::kTipLookAtVector,
      "The time in seconds the object will take to look at either the Look Target or Orient To Path. 0 by default",
      texts::kTipAxis);
  // Both lists carry the note on path length because a point is made from an entry of each. In its
  // example three stretches of 10 make a length of 30, and 30 / 10 gives the 3 seconds.
  to.field("moveToPath", &TweenMoveTo::moveToPath, ParamSectionAttribute("Path"),
           Tip("Whether to automatically generate a curve from the GameObject's current position to the beginning of "
               "the path. True by default."))
      .field("lookAhead", &TweenMoveTo::lookAhead,
             Tip("How much of a percentage (from 0 to 1) to look ahead on a path to influence how strict Orient To "
                 "Path is and how much the object will anticipate each curve."))
      .field("transforms", &TweenMoveTo::transforms, ParamArrayGroupAttribute("Path Nodes", "Transform", "Vector"),
             Tip(std::string("A list of objects to draw a Catmull-Rom spline through for a curved animation path.") +
                 std::string(kPathLengthNote)))
      .field("vectors", &TweenMoveTo::vectors,
             Tip(std::string("A list of positions to draw a Catmull-Rom through for a curved animation path. If "
                             "Transform is defined, this value is added as a local offset.") +
                 std::string(kPathLengthNote)))
      .field("reverse", &TweenMoveTo::reverse, Tip("Reverse the path so object moves from End to Start node."));

  // Has the same parameters as the move to action up to the look section, and no path section, as
  // its DoTween reads no nodes.
  auto from = BeginTweenAction<TweenMoveFrom, TweenActionBase>(
      reg, "TweenMoveFrom",
      "Instantly changes a GameObject's position to a supplied destination then returns it to it's starting position "
      "over time.");
  TargetAndIdFields<TweenMoveFrom>(from)
      .field("transformPosition", &TweenMoveFrom::transformPosition, Tip("Move From a transform rotation."))
      .field("vectorPosition", &TweenMoveFrom::vectorPosition,
             Tip("The position the GameObject will animate from. If Transform Position is defined this is used as a "
                 "local offset."));
  TimeFields<TweenMoveFrom>(from)
      .field("easeType", &TweenMoveFrom::easeType, Tip(texts::kTipEaseType))
      .field("loopType", &TweenMoveFrom::loopType, Tip(texts::kTipLoopType))
      .field("space", &TweenMoveFrom::space, Tip(texts::kTipSpace));
  LookFields<decltype(from), TweenMoveFrom>(from, texts::kTipOrientToPath, texts::kTipLookAtObject,
                                            texts::kTipLookAtVector, texts::kTipLookTimeAt, texts::kTipAxis);

  // The add and by forms share one registration function; only the names and some tooltips differ,
  // so a parameter added there reaches both.
  RegisterByVector<TweenMoveAdd>(reg, "TweenMoveAdd", "Translates a GameObject's position over time.",
                                 "A vector that will be added to a GameObjects position.", texts::kTipLookAtObject,
                                 texts::kTipLookAtVector, texts::kTipLookTimeAt);
  RegisterByVector<TweenMoveBy>(
      reg, "TweenMoveBy", "Adds the supplied vector to a GameObject's position.",
      "The vector to add to the GameObject's position.", "For a target the GameObject will look at.",
      "For a target the GameObject will look at.",
      "For the time in seconds the object will take to look at either the 'looktarget' or 'orienttopath'. 0 by "
      "default");
}

}  // namespace ludomat::tween
