/*
 * Brings an object's colour, sound, rotation, scale, position or facing one step nearer to a goal
 * per call, so a caller repeats the call each frame. The overloads with plain values pack them
 * into a table and call the table overloads, which go through Follow: check the target, clean the
 * table, read it, then apply. The current value is read from the object again on every call and no
 * velocity is stored, so a goal may change between calls. Step sizes come from Time::deltaTime.
 */
#include "tween/KinetraFollow.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/player/Debug.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tween/KinetraColorHolder.h"
#include "tween/KinetraRead.h"
#include "tween/KinetraTypes.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::rt::Box;

// Covers the share speed * deltaTime of the remaining distance: from 0 to 10 with speed 5 and a
// frame of 0.02 s the result is 1. Keep that product at or below 1, since a larger one passes the
// target.
float KinetraFloatUpdate(float current, float target, float speed) {
  return current + (target - current) * speed * engine::Time::deltaTime();
}

Vector2 KinetraVector2Update(const Vector2& current, const Vector2& target, float speed) {
  return {KinetraFloatUpdate(current.x, target.x, speed), KinetraFloatUpdate(current.y, target.y, speed)};
}

Vector3 KinetraVector3Update(const Vector3& current, const Vector3& target, float speed) {
  return {KinetraFloatUpdate(current.x, target.x, speed), KinetraFloatUpdate(current.y, target.y, speed),
          KinetraFloatUpdate(current.z, target.z, speed)};
}

// Position and size are followed independently, so the rectangle can change its proportions on the
// way.
Rect KinetraRectUpdate(const Rect& current, const Rect& target, float speed) {
  return {KinetraFloatUpdate(current.x, target.x, speed), KinetraFloatUpdate(current.y, target.y, speed),
          KinetraFloatUpdate(current.width, target.width, speed),
          KinetraFloatUpdate(current.height, target.height, speed)};
}

// Damped smoothing that starts from zero velocity each time. With smoothTime 0.1 and deltaTime
// 0.02, x is 0.4 and k about 0.670, so 1.4 * 0.670 = 0.938 of the distance remains and 0 to 10
// gives about 0.62. A deltaTime of 0 returns current, and for positive ones the result does not
// pass the target.
float KinetraSmoothStep(float current, float target, float smoothTime, float deltaTime) noexcept {
  // The floor keeps the division below defined for a zero or negative time; such a time then
  // nearly jumps to the target.
  const float s = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / s;
  const float x = omega * deltaTime;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  return target + (current - target) * (1.0f + x) * k;
}

// Repeat brings the difference into 0..360 and the subtraction picks the shorter way: 350 to 10
// gives +20, and 10 to 350 gives 340 - 360 = -20. The result is not wrapped, so it may lie outside
// 0..360.
float KinetraSmoothStepAngle(float current, float target, float smoothTime, float deltaTime) noexcept {
  float d = engine::Mathf::Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return KinetraSmoothStep(current, current + d, smoothTime, deltaTime);
}

namespace {

using engine::GameObject;
using engine::Transform;

// Cleans the caller's table; none (error logged) when cleaning fails or there is no table.
ArgsPtr Clean(const ArgsPtr& args) {
  if (!args) {
    engine::Debug::LogError(std::string(texts::kBadArgument) + "(no table)");
    return nullptr;
  }
  return KinetraCleanArgs(args);
}

bool CheckTarget(const GameObjectRef& target) {
  if (target.exists()) return true;
  engine::Debug::LogError(texts::kNoTarget);
  return false;
}

// A given time is scaled by updateTimePercentage, while the default updateTime is used as it
// stands.
float SmoothTime(const KinetraArgs& args) {
  const std::optional<float> time = ReadFiniteOptional(args, texts::kTime);
  return time ? *time * KinetraDefaults::updateTimePercentage : KinetraDefaults::updateTime;
}

Vector3 SmoothVector(const Vector3& c, const Vector3& t, float s, bool angles) {
  // Read once so that the three axes step by the same frame time.
  const float dt = engine::Time::deltaTime();
  auto step = angles ? &KinetraSmoothStepAngle : &KinetraSmoothStep;
  return {step(c.x, t.x, s, dt), step(c.y, t.y, s, dt), step(c.z, t.z, s, dt)};
}

// Reads a Transform-or-Vector3 key: a transform gives `fromTransform` of it, a vector
// itself, anything else (or absence) none.
template <class F>
std::optional<Vector3> TransformOrVector(const KinetraArgs& args, std::string_view key, F fromTransform) {
  const Box* box = args.Find(key);
  if (box == nullptr) return std::nullopt;
  if (auto t = ExactTransform(*box)) return fromTransform(*t);
  return ExactVector3(*box);
}

std::optional<float> OptFloat(const KinetraArgs& args, std::string_view key) { return ReadOptional<float>(args, key); }

// Axes that the table does not name keep the value already in v, which the callers set to the
// current one.
void ReplaceAxes(const KinetraArgs& args, Vector3& v) {
  if (auto x = OptFloat(args, texts::kX)) v.x = *x;
  if (auto y = OptFloat(args, texts::kY)) v.y = *y;
  if (auto z = OptFloat(args, texts::kZ)) v.z = *z;
}

// --- colour -------------------------------------------------------------------------

struct ColorPlan {
  // Holds the values read from the table once, so the whole recursion over the children uses the
  // same goal and smoothing time.
  float s = 0.0f;
  bool includeChildren = true;
  std::optional<Color> color;
  std::optional<float> r, g, b, a;
};

ColorPlan ReadColorPlan(const KinetraArgs& args) {
  ColorPlan plan;
  plan.s = SmoothTime(args);
  plan.includeChildren = ReadOr<bool>(args, texts::kIncludeChildren, true);
  plan.color = ReadOptional<Color>(args, texts::kColor);
  plan.r = OptFloat(args, texts::kR);
  plan.g = OptFloat(args, texts::kG);
  plan.b = OptFloat(args, texts::kB);
  plan.a = OptFloat(args, texts::kA);
  return plan;
}

// Handles the children before the object itself. An object without a colour holder is skipped, but
// its descendants have been handled by then.
void ApplyColor(GameObject& object, const ColorPlan& plan) {
  if (plan.includeChildren) {
    const Transform& t = *object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
      auto child = t.GetChild(i);
      if (child) ApplyColor(*child->gameObject(), plan);
    }
  }
  const std::optional<Color> current = KinetraReadMainColor(object);
  if (!current) return;
  // Starting from the current colour makes channels without a goal stand still. A whole colour
  // takes precedence over single channels.
  Color target = *current;
  if (plan.color) {
    target = *plan.color;
  } else {
    if (plan.r) target.r = *plan.r;
    if (plan.g) target.g = *plan.g;
    if (plan.b) target.b = *plan.b;
    if (plan.a) target.a = *plan.a;
  }
  const float dt = engine::Time::deltaTime();
  const Color next{KinetraSmoothStep(current->r, target.r, plan.s, dt), KinetraSmoothStep(current->g, target.g, plan.s, dt),
                   KinetraSmoothStep(current->b, target.b, plan.s, dt), KinetraSmoothStep(current->a, target.a, plan.s, dt)};
  KinetraWriteMainColor(object, next);
}

// --- look ---------------------------------------------------------------------------

struct LookPlan {
  // At most one of transform and point is set. Both stay empty when the look target has another
  // type, and ApplyLook then aims at the current angles.
  float s = 0.0f;
  Vector3 up = KinetraDefaults::up;
  engine::Ref<Transform> transform;
  std::optional<Vector3> point;
  std::optional<std::string> axis;
};

// None when the table has no look target (error logged).
std::optional<LookPlan> ReadLookPlan(const KinetraArgs& args) {
  LookPlan plan;
  const std::optional<float> lookTime = ReadFiniteOptional(args, texts::kLookTime);
  const std::optional<float> time = ReadFiniteOptional(args, texts::kTime);
  // An own look time comes first. Otherwise 0.15 of the general time is used, so time 2 acts like
  // a look time of 0.3. With neither, updateTime applies unscaled.
  plan.s = lookTime ? *lookTime * KinetraDefaults::updateTimePercentage
                    : (time ? *time * 0.15f * KinetraDefaults::updateTimePercentage : KinetraDefaults::updateTime);
  const Box* look = args.Find(texts::kLookTarget);
  if (look == nullptr) {
    engine::Debug::LogError(texts::kNoLookTarget);
    return std::nullopt;
  }
  plan.up = ReadOr<Vector3>(args, texts::kUp, KinetraDefaults::up);
  // The transform is tried first, and the value is read as a point just when it is not one.
  plan.transform = ExactTransform(*look);
  if (!plan.transform) plan.point = ExactVector3(*look);
  plan.axis = ReadOptional<std::string>(args, texts::kAxis);
  return plan;
}

// Uses the transform itself to find the goal: LookAt turns it at once, the resulting angles are
// read, and the old rotation is put back before the smoothed step. Without putting it back, the
// object would be left in a temporary pose if the step failed.
void ApplyLook(Transform& t, const LookPlan& plan) {
  const Vector3 current = t.eulerAngles();
  if (plan.transform) t.LookAt(plan.transform, plan.up);
  else if (plan.point) t.LookAt(*plan.point, plan.up);
  const Vector3 target = t.eulerAngles();
  t.setEulerAngles(current);
  t.setEulerAngles(SmoothVector(current, target, plan.s, true));
  // The two axes not named get their old angles back, so the turn is limited to the named one.
  // Another word restores nothing.
  if (plan.axis) {
    Vector3 v = t.eulerAngles();
    if (*plan.axis == texts::kX) {
      v.y = current.y;
      v.z = current.z;
    } else if (*plan.axis == texts::kY) {
      v.x = current.x;
      v.z = current.z;
    } else if (*plan.axis == texts::kZ) {
      v.x = current.x;
      v.y = current.y;
    }
    t.setEulerAngles(v);
  }
}

// Runs one follow: cleans, reads (a bad value logs and ends it), then applies.
template <class F>
void Follow(const GameObjectRef& target, const ArgsPtr& args, F body) {
  // The target is checked first, so a missing one is reported before the table is examined. Just
  // KinetraBadArgument is caught here; other exceptions pass on to the caller.
  if (!CheckTarget(target)) return;
  const ArgsPtr cleaned = Clean(args);
  if (!cleaned) return;
  try {
    body(*target, *cleaned);
  } catch (const KinetraBadArgument& bad) {
    LogBadArgument(bad);
  }
}

ArgsPtr Pairs(std::initializer_list<std::pair<std::string_view, Box>> entries) { return KinetraArgs::Make(entries); }

}  // namespace

void KinetraColorUpdate(const GameObjectRef& target, const ArgsPtr& args) {
  Follow(target, args, [](GameObject& object, KinetraArgs& a) {
    // The whole plan is read before the first object changes, so a bad value cannot leave some of
    // the children recoloured.
    const ColorPlan plan = ReadColorPlan(a);
    ApplyColor(object, plan);
  });
}

void KinetraColorUpdate(const GameObjectRef& target, const Color& color, float time) {
  KinetraColorUpdate(target, Pairs({{texts::kColor, Box::From(color)}, {texts::kTime, Box(time)}}));
}

// Translates the alpha key into the alpha channel of a colour follow. This writes into the
// caller's own table, before it is cleaned. The other channels stay still unless the table also
// names them.
void KinetraFadeUpdate(const GameObjectRef& target, const ArgsPtr& args) {
  if (!CheckTarget(target)) return;
  if (!args || !args->Contains(texts::kAlpha)) {
    engine::Debug::LogError(std::string(texts::kBadArgument) + std::string(texts::kAlpha));
    return;
  }
  args->Set(texts::kA, args->Get(texts::kAlpha));
  KinetraColorUpdate(target, args);
}

void KinetraFadeUpdate(const GameObjectRef& target, float alpha, float time) {
  KinetraFadeUpdate(target, Pairs({{texts::kAlpha, Box(alpha)}, {texts::kTime, Box(time)}}));
}

// A volume or pitch that is not given takes its current value as the goal, so it does not move.
void KinetraAudioUpdate(const GameObjectRef& target, const ArgsPtr& args) {
  Follow(target, args, [](GameObject& object, KinetraArgs& a) {
    const float s = SmoothTime(a);
    const engine::Ref<engine::AudioSource> source = ReadAudioSource(a, object);
    const std::optional<float> volume = OptFloat(a, texts::kVolume);
    const std::optional<float> pitch = OptFloat(a, texts::kPitch);
    if (!source) {
      engine::Debug::LogError(texts::kNoAudioSource);
      return;
    }
    // Both new values are computed before either is set, from one reading of the frame time.
    const float dt = engine::Time::deltaTime();
    const Vector2 current{source->volume(), source->pitch()};
    const Vector2 goal{volume.value_or(current.x), pitch.value_or(current.y)};
    const float nextVolume = KinetraSmoothStepAngle(current.x, goal.x, s, dt);
    const float nextPitch = KinetraSmoothStepAngle(current.y, goal.y, s, dt);
    source->setVolume(nextVolume);
    source->setPitch(nextPitch);
  });
}

void KinetraAudioUpdate(const GameObjectRef& target, float volume, float pitch, float time) {
  KinetraAudioUpdate(target, Pairs({{texts::kVolume, Box(volume)}, {texts::kPitch, Box(pitch)}, {texts::kTime, Box(time)}}));
}

// Without a usable rotation the goal is the zero rotation, whereas the scale and move follows then
// hold the current value.
void KinetraRotateUpdate(const GameObjectRef& target, const ArgsPtr& args) {
  Follow(target, args, [](GameObject& object, KinetraArgs& a) {
    const float s = SmoothTime(a);
    const bool local = ReadOr<bool>(a, texts::kIsLocal, KinetraDefaults::isLocal);
    const Vector3 goal =
        TransformOrVector(a, texts::kRotation, [](const Transform& t) { return t.eulerAngles(); }).value_or(Vector3());
    Transform& t = *object.transform();
    // The world angles are kept even for a local follow, because the Rigidbody branch has to
    // restore them.
    const Vector3 pre = t.eulerAngles();
    const Vector3 current = local ? t.localEulerAngles() : pre;
    const Vector3 next = SmoothVector(current, goal, s, true);
    if (local) t.setLocalEulerAngles(next);
    else t.setEulerAngles(next);
    if (auto body = object.GetComponent<engine::Rigidbody>()) {
      // With a Rigidbody the transform serves to compute the world angles. It is then put back and
      // the body is asked to make the turn, so the change goes through physics.
      const Vector3 post = t.eulerAngles();
      t.setEulerAngles(pre);
      body->MoveRotation(engine::Quaternion::Euler(post));
    }
  });
}

void KinetraRotateUpdate(const GameObjectRef& target, const Vector3& rotation, float time) {
  KinetraRotateUpdate(target, Pairs({{texts::kRotation, Box::From(rotation)}, {texts::kTime, Box(time)}}));
}

// The scale key takes precedence over single axes: once it is present, x, y and z are not read. A
// value that is neither a transform nor a vector leaves the goal at the current scale.
void KinetraScaleUpdate(const GameObjectRef& target, const ArgsPtr& args) {
  Follow(target, args, [](GameObject& object, KinetraArgs& a) {
    const float s = SmoothTime(a);
    Transform& t = *object.transform();
    const Vector3 current = t.localScale();
    Vector3 goal = current;
    if (const Box* box = a.Find(texts::kScale)) {
      if (auto other = ExactTransform(*box)) goal = other->localScale();
      else if (auto v = ExactVector3(*box)) goal = *v;
    } else {
      ReplaceAxes(a, goal);
    }
    t.setLocalScale(SmoothVector(current, goal, s, false));
  });
}

void KinetraScaleUpdate(const GameObjectRef& target, const Vector3& scale, float time) {
  KinetraScaleUpdate(target, Pairs({{texts::kScale, Box::From(scale)}, {texts::kTime, Box(time)}}));
}

// Reads position and look settings first and changes the object last, so a bad value leaves it
// where it was. As with scale, a position key makes the single axes unread.
void KinetraMoveUpdate(const GameObjectRef& target, const ArgsPtr& args) {
  Follow(target, args, [](GameObject& object, KinetraArgs& a) {
    const float s = SmoothTime(a);
    const bool local = ReadOr<bool>(a, texts::kIsLocal, KinetraDefaults::isLocal);
    const bool orient = ReadOr<bool>(a, texts::kOrientToPath, false);
    Transform& t = *object.transform();
    const Vector3 pre = t.position();
    const Vector3 current = local ? t.localPosition() : pre;
    Vector3 goal = current;
    if (const Box* box = a.Find(texts::kPosition)) {
      if (auto other = ExactTransform(*box)) goal = other->position();
      else if (auto v = ExactVector3(*box)) goal = *v;
    } else {
      ReplaceAxes(a, goal);
    }
    const Vector3 next = SmoothVector(current, goal, s, false);
    // Orienting to the path means looking at the point this step moves to, so it replaces a look
    // target already in the cleaned table.
    if (orient) a.Set(texts::kLookTarget, Box::From(next));
    std::optional<LookPlan> look;
    // The test avoids the missing look target error that ReadLookPlan logs, since looking is
    // optional in a move.
    if (a.Contains(texts::kLookTarget)) look = ReadLookPlan(a);
    // Everything is read: from here on the object changes.
    if (look) ApplyLook(t, *look);
    if (local) t.setLocalPosition(next);
    else t.setPosition(next);
    if (auto body = object.GetComponent<engine::Rigidbody>()) {
      // Reading the world position after the set also converts a local step to world space, which
      // is what the body receives. The transform returns to its old place first, so the body makes
      // the move.
      const Vector3 post = t.position();
      t.setPosition(pre);
      body->MovePosition(post);
    }
  });
}

void KinetraMoveUpdate(const GameObjectRef& target, const Vector3& position, float time) {
  KinetraMoveUpdate(target, Pairs({{texts::kPosition, Box::From(position)}, {texts::kTime, Box(time)}}));
}

// A table without a look target logs its error in ReadLookPlan, and the object keeps its rotation.
void KinetraLookUpdate(const GameObjectRef& target, const ArgsPtr& args) {
  Follow(target, args, [](GameObject& object, KinetraArgs& a) {
    if (const std::optional<LookPlan> plan = ReadLookPlan(a)) ApplyLook(*object.transform(), *plan);
  });
}

// Passes the duration under the general time key, so 0.15 of it counts as the look time.
void KinetraLookUpdate(const GameObjectRef& target, const Vector3& lookTarget, float time) {
  KinetraLookUpdate(target, Pairs({{texts::kLookTarget, Box::From(lookTarget)}, {texts::kTime, Box(time)}}));
}

}  // namespace ludomat::tween
