// The target generators and appliers of the tween component: each generator runs once,
// at the first start, and fills the target slots (0 start, 1 end, 2 current); its
// applier turns the percentage into the current value every frame.

#include <optional>

#include "engine/math/Mathf.h"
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

template <class T>
T Required(const KinetraArgs& args, std::string_view key) {
  std::optional<T> value = ReadOptional<T>(args, key);
  if (!value) throw KinetraBadArgument{std::string(key)};
  return *value;
}

}  // namespace

// --- value tweens ------------------------------------------------------------------------

void Kinetra::KinetraGenerateFloatTargets() {
  const float from = Required<float>(*arguments_, texts::kFrom);
  const float to = Required<float>(*arguments_, texts::kTo);
  floatTargets_ = {from, to, from};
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
  colorTargets_ = {{from, to, from}};
}

void Kinetra::KinetraGenerateRectTargets() {
  const Rect from = Required<Rect>(*arguments_, texts::kFrom);
  const Rect to = Required<Rect>(*arguments_, texts::kTo);
  rectTargets_ = {from, to, from};
}

void Kinetra::KinetraApplyFloatTargets() {
  floatTargets_[2] = Ease(floatTargets_[0], floatTargets_[1]);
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
  if (const Box* position = a.Find(texts::kPosition)) {
    if (auto t = ExactTransform(*position)) end = t->position();
    else if (auto v = ExactVector3(*position)) end = *v;
  } else {
    if (auto x = ReadOptional<float>(a, texts::kX)) end.x = *x;
    if (auto y = ReadOptional<float>(a, texts::kY)) end.y = *y;
    if (auto z = ReadOptional<float>(a, texts::kZ)) end.z = *z;
  }
  const bool orient = ReadOr<bool>(a, texts::kOrientToPath, false);
  const std::optional<float> speed = ReadFiniteOptional(a, texts::kSpeed);
  // Everything is read: now the slots and the table change.
  vector3Targets_ = {start, end, start};
  if (orient) arguments_->Set(texts::kLookTarget, Box::From(end));
  if (speed) time_ = Vector3::Distance(start, end) / *speed;
}

void Kinetra::KinetraApplyMoveToTargets() {
  auto& v = vector3Targets_;
  PhysicsBefore();
  v[2] = Ease(v[0], v[1]);
  if (isLocal_) transform_->setLocalPosition(v[2]);
  else transform_->setPosition(v[2]);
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
  if (!path.TryGet(nodes)) {
    if (!path.TryGet(transforms)) throw KinetraBadArgument{std::string(texts::kPath)};
    for (const auto& t : transforms) {
      if (!t.exists()) throw KinetraBadArgument{std::string(texts::kPath)};
      nodes.push_back(t->position());
    }
  }
  const bool moveToPath = ReadOr<bool>(a, texts::kMoveToPath, true);
  const std::optional<float> speed = ReadFiniteOptional(a, texts::kSpeed);
  if (nodes.size() < 2) {
    // One node is the path error; none has no first node to start from either.
    engine::Debug::LogError(texts::kShortPath, engine::RefTo(this));
    KinetraDispose();
    return;
  }
  const Vector3 here = transform_->position();
  if (!KinetraVectorsEqual(here, nodes[0]) && moveToPath) nodes.insert(nodes.begin(), here);
  vector3Targets_ = KinetraPathControlPoints(nodes);
  pathSpline_ = std::make_unique<KinetraSpline>(vector3Targets_);
  if (speed) {
    // The length through every control point, the two extended ends included.
    if (auto length = KinetraPathLength(vector3Targets_)) time_ = *length / *speed;
  }
}

void Kinetra::KinetraApplyMoveToPathTargets() {
  PhysicsBefore();
  const float t = easing_(0.0f, 1.0f, percentage_);
  const Vector3 point = pathSpline_->PointAt(engine::Mathf::Clamp01(t));
  if (isLocal_) transform_->setLocalPosition(point);
  else transform_->setPosition(point);
  bool orient = false;
  if (arguments_->TryGet(texts::kOrientToPath, orient) && orient) {
    float ahead = KinetraDefaults::lookAhead;
    arguments_->TryGet(texts::kLookAhead, ahead);
    const float t2 = easing_(0.0f, 1.0f, engine::Mathf::Min(1.0f, percentage_ + ahead));
    arguments_->Set(texts::kLookTarget, Box::From(pathSpline_->PointAt(engine::Mathf::Clamp01(t2))));
  }
  PhysicsAfter();
}

}  // namespace ludomat::tween
