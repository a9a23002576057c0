// The target generators and appliers of the tween component: each generator runs once,
// at the first start, and fills the target slots (0 start, 1 end, 2 current); its
// applier turns the percentage into the current value every frame.

#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIElement.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tween/Kinetra.h"
#include "tween/KinetraRead.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::rt::Box;

namespace {

// For keys a tween cannot do without: an absent key raises the same KinetraBadArgument that
// ReadOptional raises for a value of the wrong kind.
template <class T>
T Required(const KinetraArgs& args, std::string_view key) {
  std::optional<T> value = ReadOptional<T>(args, key);
  if (!value) throw KinetraBadArgument{std::string(key)};
  return *value;
}

}  // namespace

// --- value tweens ------------------------------------------------------------------------

void Kinetra::KinetraGenerateFloatTargets() {
  // Both ends are read before a slot is written, so a bad argument leaves the slots as they were.
  // The other value generators keep the same order.
  const float from = Required<float>(*arguments_, texts::kFrom);
  const float to = Required<float>(*arguments_, texts::kTo);
  // The current slot begins at the start value. From 2 to 5 gives {2, 5, 2}.
  floatTargets_ = {from, to, from};
  // The distance is made positive so that a falling tween counts like a rising one: 5 to 2 and 2
  // to 5 both pass 3.
  ApplySpeed(engine::Mathf::Abs(from - to));
}

void Kinetra::KinetraGenerateVector2Targets() {
  const Vector2 from = Required<Vector2>(*arguments_, texts::kFrom);
  const Vector2 to = Required<Vector2>(*arguments_, texts::kTo);
  vector2Targets_ = {from, to, from};
  ApplySpeed(Vector2::Distance(from, to));
}

void Kinetra::KinetraGenerateVector3Targets() {
  const Vector3 from = Required<Vector3>(*arguments_, texts::kFrom);
  const Vector3 to = Required<Vector3>(*arguments_, texts::kTo);
  vector3Targets_ = {from, to, from};
  ApplySpeed(Vector3::Distance(from, to));
}

void Kinetra::KinetraGenerateColorValueTargets() {
  const Color from = Required<Color>(*arguments_, texts::kFrom);
  const Color to = Required<Color>(*arguments_, texts::kTo);
  // Colours are kept as rows of three because a renderer needs one row per material. A plain
  // colour value uses a single row, and no distance is passed to ApplySpeed.
  colorTargets_ = {{from, to, from}};
}

void Kinetra::KinetraGenerateRectTargets() {
  const Rect from = Required<Rect>(*arguments_, texts::kFrom);
  const Rect to = Required<Rect>(*arguments_, texts::kTo);
  rectTargets_ = {from, to, from};
}

void Kinetra::KinetraApplyFloatTargets() {
  floatTargets_[2] = Ease(floatTargets_[0], floatTargets_[1]);
  // The value leaves through the argument table, as the parameter of the update callback. At
  // exactly 1 the end slot is sent instead of the eased one, so neither rounding nor the shape of
  // the curve can alter the final value.
  arguments_->Set(texts::kOnUpdateParams, Box(percentage_ == 1.0f ? floatTargets_[1] : floatTargets_[2]));
}

void Kinetra::KinetraApplyVector2Targets() {
  auto& v = vector2Targets_;
  v[2] = {Ease(v[0].x, v[1].x), Ease(v[0].y, v[1].y)};
  arguments_->Set(texts::kOnUpdateParams, Box::From(percentage_ == 1.0f ? v[1] : v[2]));
}

void Kinetra::KinetraApplyVector3Targets() {
  auto& v = vector3Targets_;
  v[2] = Ease(v[0], v[1]);
  arguments_->Set(texts::kOnUpdateParams, Box::From(percentage_ == 1.0f ? v[1] : v[2]));
}

void Kinetra::KinetraApplyColorValueTargets() {
  auto& c = colorTargets_[0];
  c[2] = {Ease(c[0].r, c[1].r), Ease(c[0].g, c[1].g), Ease(c[0].b, c[1].b), Ease(c[0].a, c[1].a)};
  arguments_->Set(texts::kOnUpdateParams, Box::From(percentage_ == 1.0f ? c[1] : c[2]));
}

void Kinetra::KinetraApplyRectTargets() {
  auto& r = rectTargets_;
  r[2] = {Ease(r[0].x, r[1].x), Ease(r[0].y, r[1].y), Ease(r[0].width, r[1].width), Ease(r[0].height, r[1].height)};
  arguments_->Set(texts::kOnUpdateParams, Box::From(percentage_ == 1.0f ? r[1] : r[2]));
}

// --- move to a point ---------------------------------------------------------------------

void Kinetra::KinetraGenerateMoveToTargets() {
  const KinetraArgs& a = *arguments_;
  const Vector3 start = isLocal_ ? transform_->localPosition() : transform_->position();
  Vector3 end = start;
  // A position takes precedence: x, y and z are read only when that key is absent. A position that
  // is neither a transform nor a point leaves the end at the start.
  if (const Box* position = a.Find(texts::kPosition)) {
    if (auto t = ExactTransform(*position)) end = t->position();
    else if (auto v = ExactVector3(*position)) end = *v;
  } else {
    // An axis that is not given stays where it is. From (1, 2, 3) with only y = 10 the end is (1,
    // 10, 3).
    if (auto x = ReadOptional<float>(a, texts::kX)) end.x = *x;
    if (auto y = ReadOptional<float>(a, texts::kY)) end.y = *y;
    if (auto z = ReadOptional<float>(a, texts::kZ)) end.z = *z;
  }
  const bool orient = ReadOr<bool>(a, texts::kOrientToPath, false);
  const std::optional<float> speed = ReadFiniteOptional(a, texts::kSpeed);
  // Everything is read: now the slots and the table change.
  vector3Targets_ = {start, end, start};
  // Orientation is asked for by storing the end point as the look target in the table, where later
  // steps find it.
  if (orient) arguments_->Set(texts::kLookTarget, Box::From(end));
  // A speed replaces the duration. From (0, 0, 0) to (3, 4, 0) the distance is 5, so a speed of 2
  // gives a time of 2.5.
  if (speed) time_ = Vector3::Distance(start, end) / *speed;
}

void Kinetra::KinetraApplyMoveToTargets() {
  auto& v = vector3Targets_;
  // PhysicsBefore and PhysicsAfter bracket the writes to the transform, so a new write belongs
  // between them.
  PhysicsBefore();
  v[2] = Ease(v[0], v[1]);
  if (isLocal_) transform_->setLocalPosition(v[2]);
  else transform_->setPosition(v[2]);
  // The second write puts the object exactly on the end slot, whatever the eased value came to.
  if (percentage_ == 1.0f) {
    if (isLocal_) transform_->setLocalPosition(v[1]);
    else transform_->setPosition(v[1]);
  }
  PhysicsAfter();
}

// --- move along a path -------------------------------------------------------------------

void Kinetra::KinetraGenerateMoveToPathTargets() {
  const KinetraArgs& a = *arguments_;
  const Box path = a.Get(texts::kPath);
  std::vector<Vector3> nodes;
  std::vector<engine::Ref<engine::Transform>> transforms;
  if (path.IsNone()) throw KinetraBadArgument{std::string(texts::kPath)};
  // The path may be a list of points or a list of transforms. Transforms are sampled once here, so
  // moving them later does not bend the curve.
  if (!path.TryGet(nodes)) {
    if (!path.TryGet(transforms)) throw KinetraBadArgument{std::string(texts::kPath)};
    for (const auto& t : transforms) {
      if (!t.exists()) throw KinetraBadArgument{std::string(texts::kPath)};
      nodes.push_back(t->position());
    }
  }
  const bool moveToPath = ReadOr<bool>(a, texts::kMoveToPath, true);
  const std::optional<float> speed = ReadFiniteOptional(a, texts::kSpeed);
  // The count is tested before the current position may be added, so a path of one node is refused
  // even though adding that position would make two. The return leaves the slots and the spline
  // unset.
  if (nodes.size() < 2) {
    // One node is the path error; none has no first node to start from either.
    engine::Debug::LogError(texts::kShortPath, engine::RefTo(this));
    KinetraDispose();
    return;
  }
  const Vector3 here = transform_->position();
  // The object's position becomes the first node, unless it already equals that node within the
  // threshold or the table turns this off. From (0, 0, 0), nodes (1, 0, 0) and (2, 0, 0) become
  // three, which makes five control points.
  if (!KinetraVectorsEqual(here, nodes[0]) && moveToPath) nodes.insert(nodes.begin(), here);
  // For a path tween this vector holds the control points, not the start, end and current slots
  // that the other generators put there. Code that indexes it must know which kind of tween it
  // serves.
  vector3Targets_ = KinetraPathControlPoints(nodes);
  pathSpline_ = std::make_unique<KinetraSpline>(vector3Targets_);
  if (speed) {
    // The length through every control point, the two extended ends included.
    if (auto length = KinetraPathLength(vector3Targets_)) time_ = *length / *speed;
  }
}

void Kinetra::KinetraApplyMoveToPathTargets() {
  PhysicsBefore();
  // The easing acts on the fraction along the curve, not on positions. A curve that overshoots to
  // 1.1 or dips to -0.1 is clamped before the spline sees it, since the spline takes fractions
  // from 0 to 1.
  const float t = easing_(0.0f, 1.0f, percentage_);
  const Vector3 point = pathSpline_->PointAt(engine::Mathf::Clamp01(t));
  if (isLocal_) transform_->setLocalPosition(point);
  else transform_->setPosition(point);
  bool orient = false;
  if (arguments_->TryGet(texts::kOrientToPath, orient) && orient) {
    float ahead = KinetraDefaults::lookAhead;
    arguments_->TryGet(texts::kLookAhead, ahead);
    // The look target is the point a little further along the same eased curve. The sum is capped
    // before easing: at 0.95 with a look-ahead of 0.1 the easing receives 1, not 1.05.
    const float t2 = easing_(0.0f, 1.0f, engine::Mathf::Min(1.0f, percentage_ + ahead));
    arguments_->Set(texts::kLookTarget, Box::From(pathSpline_->PointAt(engine::Mathf::Clamp01(t2))));
  }
  PhysicsAfter();
}

}  // namespace ludomat::tween

namespace ludomat::tween {

namespace {

// The function pointer picks which property of a transform counts, such as its angles or its
// scale. A missing box or a value of another kind yields the fallback, so the caller's tween then
// stays at its start.
engine::Vector3 TransformOrVector(const Box* box, engine::Vector3 fallback,
                                  engine::Vector3 (*fromTransform)(const engine::Transform&)) {
  if (box == nullptr) return fallback;
  if (auto t = ExactTransform(*box)) return fromTransform(*t);
  if (auto v = ExactVector3(*box)) return *v;
  return fallback;
}

engine::Vector3 WorldAngles(const engine::Transform& t) { return t.eulerAngles(); }
engine::Vector3 LocalScale(const engine::Transform& t) { return t.localScale(); }

// Axes are written one at a time, so a bad y throws after x has changed. The callers pass a local
// copy, which keeps that partial change out of the slots.
void ReplaceAxes(const KinetraArgs& a, engine::Vector3& v) {
  if (auto x = ReadOptional<float>(a, texts::kX)) v.x = *x;
  if (auto y = ReadOptional<float>(a, texts::kY)) v.y = *y;
  if (auto z = ReadOptional<float>(a, texts::kZ)) v.z = *z;
}

// Asks the angle lerp for its value at fraction 1 on each axis. Appliers can then ease plainly
// from the start to the adjusted end without treating angles specially.
engine::Vector3 ShortestWay(const engine::Vector3& start, const engine::Vector3& end) {
  return {KinetraEaseAngleLerp(start.x, end.x, 1.0f), KinetraEaseAngleLerp(start.y, end.y, 1.0f),
          KinetraEaseAngleLerp(start.z, end.z, 1.0f)};
}

// Each axis is drawn on its own, within its amount scaled by d. An amount of (1, 0, 2) with d =
// 0.5 gives x in -0.5..0.5, y at 0 and z in -1..1.
engine::Vector3 RandomOffset(const engine::Vector3& amount, float d) {
  return {engine::Random::Range(-(d * amount.x), d * amount.x), engine::Random::Range(-(d * amount.y), d * amount.y),
          engine::Random::Range(-(d * amount.z), d * amount.z)};
}

// The curve is given a positive amount and the sign is put back afterwards, so an amount of -3
// mirrors the offsets of 3.
float PunchAxis(float amount, float p, float previous) {
  if (amount > 0.0f) return KinetraPunchCurve(amount, p);
  if (amount < 0.0f) return -KinetraPunchCurve(-amount, p);
  return previous;
}

// The punch offset per axis; an axis of no amount keeps its offset.
engine::Vector3 PunchOffset(const engine::Vector3& amount, float p, const engine::Vector3& previous) {
  return {PunchAxis(amount.x, p, previous.x), PunchAxis(amount.y, p, previous.y), PunchAxis(amount.z, p, previous.z)};
}

}  // namespace

// --- colour ------------------------------------------------------------------------------

void Kinetra::KinetraGenerateColorToTargets() {
  const KinetraArgs& a = *arguments_;
  const std::optional<Color> color = ReadOptional<Color>(a, texts::kColor);
  const std::optional<float> r = ReadOptional<float>(a, texts::kR), g = ReadOptional<float>(a, texts::kG),
                             b = ReadOptional<float>(a, texts::kB), al = ReadOptional<float>(a, texts::kA);
  const std::optional<float> amount = ReadOptional<float>(a, texts::kAmount);
  const std::optional<float> alpha = ReadOptional<float>(a, texts::kAlpha);
  std::vector<Color> starts;
  engine::GameObject& object = *gameObject();
  // The first component found decides what is tweened: GUI texture, GUI text, renderer, then
  // light. WriteColor searches in the same order, and the two must stay alike or the colours would
  // go to a different component than they came from.
  if (auto t = object.GetComponent<engine::GUITexture>()) {
    starts = {t->color()};
  } else if (auto text = object.GetComponent<engine::GUIText>()) {
    starts = {text->material()->color()};
  } else if (auto renderer = object.GetComponent<engine::Renderer>()) {
    const std::string_view property = kColorPropertyNames[static_cast<std::size_t>(colorProperty_)];
    // A null material still gets a row, so that row i keeps matching material i when the colours
    // are written back.
    for (const auto& m : renderer->materials()) starts.push_back(m ? m->GetColor(property) : Color());
    if (starts.empty()) starts = {Color()};
  } else if (auto light = object.GetComponent<engine::Light>()) {
    starts = {light->color()};
  } else {
    // With nothing to colour there is still one row, so colorTargets_ is never left empty here.
    // WriteColor finds no component either and writes nothing.
    starts = {Color(0, 0, 0, 0)};
  }
  colorTargets_.clear();
  for (const Color& start : starts) {
    Color end = start;
    if (color) {
      // A whole colour replaces all four channels and makes r, g, b and a irrelevant; otherwise
      // each given channel replaces its own and the rest keep the start.
      end = *color;
    } else {
      if (r) end.r = *r;
      if (g) end.g = *g;
      if (b) end.b = *b;
      if (al) end.a = *al;
    }
    // Applied last, so it overrides the alpha chosen above. A colour of (1, 0, 0, 1) with alpha
    // 0.5 ends at (1, 0, 0, 0.5); if amount is 0.2 as well, amount wins and the alpha is 0.2.
    if (amount) end.a = *amount;
    else if (alpha) end.a = *alpha;
    colorTargets_.push_back({start, end, start});
  }
}

// The column selects the slot to write: 1 for the end, 2 for the current value. Components are
// looked up on every call rather than kept, and those with a single colour use row 0, which
// generation guarantees.
void Kinetra::WriteColor(std::size_t column) {
  engine::GameObject& object = *gameObject();
  if (auto t = object.GetComponent<engine::GUITexture>()) {
    t->setColor(colorTargets_[0][column]);
  } else if (auto text = object.GetComponent<engine::GUIText>()) {
    text->material()->setColor(colorTargets_[0][column]);
  } else if (auto renderer = object.GetComponent<engine::Renderer>()) {
    const std::string_view property = kColorPropertyNames[static_cast<std::size_t>(colorProperty_)];
    const auto materials = renderer->materials();
    // The rows made at generation; materials added since keep their colour.
    for (std::size_t i = 0; i < colorTargets_.size() && i < materials.size(); ++i)
      if (materials[i]) materials[i]->SetColor(property, colorTargets_[i][column]);
  } else if (auto light = object.GetComponent<engine::Light>()) {
    light->setColor(colorTargets_[0][column]);
  }
}

void Kinetra::KinetraApplyColorToTargets() {
  for (auto& row : colorTargets_)
    row[2] = {Ease(row[0].r, row[1].r), Ease(row[0].g, row[1].g), Ease(row[0].b, row[1].b), Ease(row[0].a, row[1].a)};
  WriteColor(2);
  // A second pass writes the exact end colours once the tween is complete.
  if (percentage_ == 1.0f) WriteColor(1);
}

// --- audio and sound ---------------------------------------------------------------------

void Kinetra::KinetraGenerateAudioToTargets() {
  const KinetraArgs& a = *arguments_;
  const engine::Ref<engine::AudioSource> source = ReadAudioSource(a, *gameObject());
  const std::optional<float> volume = ReadOptional<float>(a, texts::kVolume);
  const std::optional<float> pitch = ReadOptional<float>(a, texts::kPitch);
  // Tested after the reads, so a table with a wrong volume or pitch is reported as a bad argument
  // before the missing source is.
  if (!source) {
    engine::Debug::LogError(texts::kNoAudioSource, engine::RefTo(this));
    KinetraDispose();
    return;
  }
  audioSource_ = source;
  const Vector2 start{source->volume(), source->pitch()};
  // Volume travels in x and pitch in y. A value that is not given ends where it starts, so that
  // half of the tween holds still.
  vector2Targets_ = {start, {volume.value_or(start.x), pitch.value_or(start.y)}, start};
}

void Kinetra::KinetraApplyAudioToTargets() {
  auto& v = vector2Targets_;
  v[2] = {Ease(v[0].x, v[1].x), Ease(v[0].y, v[1].y)};
  audioSource_->setVolume(v[2].x);
  audioSource_->setPitch(v[2].y);
  if (percentage_ == 1.0f) {
    audioSource_->setVolume(v[1].x);
    audioSource_->setPitch(v[1].y);
  }
}

void Kinetra::KinetraGenerateSoundTargets() {
  const KinetraArgs& a = *arguments_;
  engine::Ref<engine::AudioSource> source = ReadAudioSource(a, *gameObject());
  const engine::Ref<engine::AudioClip> clip = ReadOr<engine::Ref<engine::AudioClip>>(a, texts::kAudioClip, {});
  if (!clip) throw KinetraBadArgument{std::string(texts::kAudioClip)};
  const std::optional<float> pitch = ReadOptional<float>(a, texts::kPitch);
  const std::optional<float> volume = ReadOptional<float>(a, texts::kVolume);
  if (!source) {
    // Unlike the audio tween, a sound does not fail without a source: one is added to the object.
    // This happens after the arguments are read, so a bad table adds no component.
    source = gameObject()->AddComponent<engine::AudioSource>();
    source->setPlayOnAwake(false);
  }
  audioSource_ = source;
  source->setClip(clip);
  if (pitch) source->setPitch(*pitch);
  if (volume) source->setVolume(*volume);
  // The pitch is read back from the source, so one it already had counts when the table gives
  // none. A clip of 3 seconds at pitch 1.5 lasts 2 seconds.
  time_ = clip->length() / source->pitch();
}

// There is nothing to change per frame, since generation has already set the clip, pitch and
// volume.
void Kinetra::KinetraApplySoundTargets() {}

// --- move by / add -----------------------------------------------------------------------

void Kinetra::TranslateKeepingLook(const Vector3& by, const Vector3& startRotation) {
  // A look target turns the object while it moves, and a translation relative to the object's own
  // axes would turn with it. The starting rotation is put back for the move and the present one
  // restored afterwards, so the direction of travel stays fixed.
  if (arguments_->Contains(texts::kLookTarget)) {
    const Vector3 saved = transform_->eulerAngles();
    transform_->setEulerAngles(startRotation);
    transform_->Translate(by, space_);
    transform_->setEulerAngles(saved);
  } else {
    transform_->Translate(by, space_);
  }
}

void Kinetra::KinetraGenerateMoveByTargets() {
  const KinetraArgs& a = *arguments_;
  const Vector3 start = transform_->position();
  Vector3 end = start;
  if (auto amount = ReadOptional<Vector3>(a, texts::kAmount)) {
    end = start + *amount;
  } else {
    if (auto x = ReadOptional<float>(a, texts::kX)) end.x = start.x + *x;
    if (auto y = ReadOptional<float>(a, texts::kY)) end.y = start.y + *y;
    if (auto z = ReadOptional<float>(a, texts::kZ)) end.z = start.z + *z;
  }
  const bool orient = ReadOr<bool>(a, texts::kOrientToPath, false);
  const std::optional<float> speed = ReadFiniteOptional(a, texts::kSpeed);
  // Two slots beyond the usual three: 3 holds the value applied last, so that the applier can move
  // by differences, and 4 holds the starting rotation for TranslateKeepingLook.
  vector3Targets_ = {start, end, start, start, transform_->eulerAngles()};
  if (orient) arguments_->Set(texts::kLookTarget, Box::From(end));
  if (speed) time_ = Vector3::Distance(start, end) / *speed;
}

void Kinetra::KinetraApplyMoveByTargets() {
  auto& v = vector3Targets_;
  PhysicsBefore();
  v[2] = Ease(v[0], v[1]);
  // Moves by the change since the last frame, not to an absolute place, so other movement of the
  // object is kept. If the eased x was 2 and is now 5, the object moves by 3.
  TranslateKeepingLook(v[2] - v[3], v[4]);
  v[3] = v[2];
  PhysicsAfter();
}

// --- scale -------------------------------------------------------------------------------

Vector3 Kinetra::AmountOrAxes(Vector3 base, bool multiply) const {
  const KinetraArgs& a = *arguments_;
  // An amount settles all three axes and the single keys are not read. From a base of (2, 2, 2), x
  // = 3 alone gives (6, 2, 2) when multiplying and (5, 2, 2) when adding.
  if (auto amount = ReadOptional<Vector3>(a, texts::kAmount))
    return multiply ? Vector3(base.x * amount->x, base.y * amount->y, base.z * amount->z) : base + *amount;
  if (auto x = ReadOptional<float>(a, texts::kX)) base.x = multiply ? base.x * *x : base.x + *x;
  if (auto y = ReadOptional<float>(a, texts::kY)) base.y = multiply ? base.y * *y : base.y + *y;
  if (auto z = ReadOptional<float>(a, texts::kZ)) base.z = multiply ? base.z * *z : base.z + *z;
  return base;
}

void Kinetra::KinetraGenerateScaleToTargets() {
  const Vector3 start = transform_->localScale();
  Vector3 end = start;
  // When the scale key is present the single axes are ignored. A value that is neither a transform
  // nor a vector gives the start back, so the scale does not change.
  if (const Box* box = arguments_->Find(texts::kScale)) end = TransformOrVector(box, start, &LocalScale);
  else ReplaceAxes(*arguments_, end);
  vector3Targets_ = {start, end, start};
  ApplySpeed(Vector3::Distance(start, end));
}

void Kinetra::KinetraGenerateScaleByTargets() {
  const Vector3 start = transform_->localScale();
  vector3Targets_ = {start, AmountOrAxes(start, true), start};
  ApplySpeed(Vector3::Distance(start, vector3Targets_[1]));
}

void Kinetra::KinetraGenerateScaleAddTargets() {
  const Vector3 start = transform_->localScale();
  vector3Targets_ = {start, AmountOrAxes(start, false), start};
  ApplySpeed(Vector3::Distance(start, vector3Targets_[1]));
}

void Kinetra::KinetraApplyScaleTargets() {
  auto& v = vector3Targets_;
  v[2] = Ease(v[0], v[1]);
  transform_->setLocalScale(v[2]);
  if (percentage_ == 1.0f) transform_->setLocalScale(v[1]);
}

// --- rotate ------------------------------------------------------------------------------

void Kinetra::KinetraGenerateRotateToTargets() {
  const Vector3 start = isLocal_ ? transform_->localEulerAngles() : transform_->eulerAngles();
  Vector3 end = start;
  if (const Box* box = arguments_->Find(texts::kRotation)) end = TransformOrVector(box, start, &WorldAngles);
  else ReplaceAxes(*arguments_, end);
  // Must come before the slots and the distance are set, so that both the easing and ApplySpeed
  // work with the adjusted angles.
  end = ShortestWay(start, end);
  vector3Targets_ = {start, end, start};
  ApplySpeed(Vector3::Distance(start, end));
}

void Kinetra::KinetraGenerateRotateAddTargets() {
  const Vector3 start = transform_->eulerAngles();
  const Vector3 end = AmountOrAxes(start, false);
  // The fourth slot remembers the angles applied last and begins at the start, so the first
  // difference is measured from there. The end skips ShortestWay, because an added angle may be
  // meant as more than half a turn.
  vector3Targets_ = {start, end, start, start};
  ApplySpeed(Vector3::Distance(start, end));
}

void Kinetra::KinetraGenerateRotateByTargets() {
  const KinetraArgs& a = *arguments_;
  const Vector3 start = transform_->eulerAngles();
  Vector3 end = start;
  if (auto amount = ReadOptional<Vector3>(a, texts::kAmount)) {
    // Amounts are in whole turns. On an axis that starts at 10 degrees, 0.25 ends at 100 and 2
    // ends at 730, and the extra turns are kept.
    end = start + 360.0f * *amount;
  } else {
    if (auto x = ReadOptional<float>(a, texts::kX)) end.x += 360.0f * *x;
    if (auto y = ReadOptional<float>(a, texts::kY)) end.y += 360.0f * *y;
    if (auto z = ReadOptional<float>(a, texts::kZ)) end.z += 360.0f * *z;
  }
  vector3Targets_ = {start, end, start, start};
  ApplySpeed(Vector3::Distance(start, end));
}

void Kinetra::KinetraApplyRotateToTargets() {
  auto& v = vector3Targets_;
  TurnBefore();
  v[2] = Ease(v[0], v[1]);
  const auto write = [&](const Vector3& angles) {
    if (isLocal_) transform_->setLocalRotation(engine::Quaternion::Euler(angles));
    else transform_->setRotation(engine::Quaternion::Euler(angles));
  };
  write(v[2]);
  if (percentage_ == 1.0f) write(v[1]);
  TurnAfter();
}

void Kinetra::KinetraApplyRotateAddTargets() {
  auto& v = vector3Targets_;
  TurnBefore();
  v[2] = Ease(v[0], v[1]);
  // Turns by the difference since the last frame, in the space chosen for the tween. Slot 3 must
  // be updated afterwards, or the same angles would be applied again.
  transform_->Rotate(v[2] - v[3], space_);
  v[3] = v[2];
  TurnAfter();
}

// --- look --------------------------------------------------------------------------------

void Kinetra::KinetraGenerateLookToTargets() {
  const KinetraArgs& a = *arguments_;
  const Vector3 start = transform_->eulerAngles();
  const Box* look = a.Find(texts::kLookTarget);
  if (look == nullptr) {
    engine::Debug::LogError(texts::kNoLookTarget, engine::RefTo(this));
    KinetraDispose();
    return;
  }
  const Vector3 up = ReadOr<Vector3>(a, texts::kUp, KinetraDefaults::up);
  const std::optional<std::string> axis = ReadOptional<std::string>(a, texts::kAxis);
  const std::optional<float> speed = ReadFiniteOptional(a, texts::kSpeed);
  // LookAt is used as a calculator: the transform is turned, its angles are read, and the starting
  // angles are put back. Every argument is read before this, so a bad one cannot leave the object
  // turned.
  if (auto t = ExactTransform(*look)) transform_->LookAt(t, up);
  else if (auto p = ExactVector3(*look)) transform_->LookAt(*p, up);
  Vector3 end = transform_->eulerAngles();
  transform_->setEulerAngles(start);
  // Limits the turn to one axis by taking the others from the start. With y, an end of (20, 90, 5)
  // from a start of (0, 0, 0) becomes (0, 90, 0). A text that names none of the three leaves the
  // turn whole.
  if (axis) {
    if (*axis == texts::kX) end = {end.x, start.y, start.z};
    else if (*axis == texts::kY) end = {start.x, end.y, start.z};
    else if (*axis == texts::kZ) end = {start.x, start.y, end.z};
  }
  end = ShortestWay(start, end);
  vector3Targets_ = {start, end, start};
  if (speed) time_ = Vector3::Distance(start, end) / *speed;
}

void Kinetra::KinetraApplyLookToTargets() {
  auto& v = vector3Targets_;
  v[2] = Ease(v[0], v[1]);
  if (isLocal_) transform_->setLocalRotation(engine::Quaternion::Euler(v[2]));
  else transform_->setRotation(engine::Quaternion::Euler(v[2]));
}

// --- shake and punch ---------------------------------------------------------------------

void Kinetra::ShakeOrPunchAmount() {
  Vector3 amount;
  if (auto given = ReadOptional<Vector3>(*arguments_, texts::kAmount)) amount = *given;
  else ReplaceAxes(*arguments_, amount);
  // Resets all five slots to zero and then stores the amount, so the generators call this first
  // and fill in their start afterwards; the other order would wipe it. The zeros also serve as the
  // first offsets.
  vector3Targets_.assign(5, Vector3());
  vector3Targets_[1] = amount;
}

void Kinetra::KinetraGenerateShakePositionTargets() {
  ShakeOrPunchAmount();
  vector3Targets_[0] = transform_->position();
  // The starting rotation goes in slot 3 because a shake keeps no offset from the last frame.
  vector3Targets_[3] = transform_->eulerAngles();
}

void Kinetra::KinetraGenerateShakeScaleTargets() {
  ShakeOrPunchAmount();
  vector3Targets_[0] = transform_->localScale();
}

void Kinetra::KinetraGenerateShakeRotationTargets() {
  ShakeOrPunchAmount();
  vector3Targets_[0] = transform_->eulerAngles();
}

void Kinetra::KinetraGeneratePunchPositionTargets() {
  ShakeOrPunchAmount();
  vector3Targets_[0] = transform_->position();
  // Here the starting rotation is in slot 4, since a punch uses slot 3 for the offset applied
  // last.
  vector3Targets_[4] = transform_->eulerAngles();
}

void Kinetra::KinetraGeneratePunchRotationTargets() {
  ShakeOrPunchAmount();
  vector3Targets_[0] = transform_->eulerAngles();
}

void Kinetra::KinetraGeneratePunchScaleTargets() {
  ShakeOrPunchAmount();
  vector3Targets_[0] = transform_->localScale();
}

void Kinetra::KinetraApplyShakePositionTargets() {
  auto& v = vector3Targets_;
  PhysicsBefore();
  // Goes back to the start before each new offset, so the random steps do not add up and drift.
  transform_->setPosition(v[0]);
  // The range shrinks as the tween advances. An amount of 2 gives -1.5..1.5 at 0.25 and nothing at
  // 1, which leaves the object at its start.
  v[2] = RandomOffset(v[1], 1.0f - percentage_);
  TranslateKeepingLook(v[2], v[3]);
  PhysicsAfter();
}

void Kinetra::KinetraApplyShakeScaleTargets() {
  auto& v = vector3Targets_;
  transform_->setLocalScale(v[0]);
  v[2] = RandomOffset(v[1], 1.0f - percentage_);
  // The scale was reset two lines above, so this sum is the start plus the new offset.
  transform_->setLocalScale(transform_->localScale() + v[2]);
}

void Kinetra::KinetraApplyShakeRotationTargets() {
  auto& v = vector3Targets_;
  TurnBefore();
  // The same reset as for positions: without it each random turn would build on the one before.
  transform_->setEulerAngles(v[0]);
  v[2] = RandomOffset(v[1], 1.0f - percentage_);
  transform_->Rotate(v[2], space_);
  TurnAfter();
}

void Kinetra::KinetraApplyPunchPositionTargets() {
  auto& v = vector3Targets_;
  PhysicsBefore();
  v[2] = PunchOffset(v[1], percentage_, v[2]);
  // Applies just the change in offset. After 0.8 an offset of 0.5 moves the object by -0.3, and
  // the first frame is measured from the zero left in slot 3.
  TranslateKeepingLook(v[2] - v[3], v[4]);
  v[3] = v[2];
  PhysicsAfter();
}

void Kinetra::KinetraApplyPunchRotationTargets() {
  auto& v = vector3Targets_;
  TurnBefore();
  // The present offset is passed in so that an axis with no amount gets it back unchanged, which
  // makes its difference zero.
  v[2] = PunchOffset(v[1], percentage_, v[2]);
  transform_->Rotate(v[2] - v[3], space_);
  v[3] = v[2];
  TurnAfter();
}

void Kinetra::KinetraApplyPunchScaleTargets() {
  auto& v = vector3Targets_;
  v[2] = PunchOffset(v[1], percentage_, v[2]);
  // Set from the start scale each time, so no record of the last offset is needed and slot 3 stays
  // unused.
  transform_->setLocalScale(v[0] + v[2]);
}

}  // namespace ludomat::tween
