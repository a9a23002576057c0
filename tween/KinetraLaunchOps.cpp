// The launch operations: each cleans the caller's table (numbers become floats there; the
// launched table is a new one), prepares it (from operations put the object at the start
// value at once; colour operations start one tween per descendant first), writes its type
// and method words and launches.

#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/GUIElement.h"
#include "engine/player/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tween/Kinetra.h"
#include "tween/KinetraColorHolder.h"
#include "tween/KinetraPath.h"
#include "tween/KinetraRead.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

using engine::Color;
using engine::Vector3;
using engine::rt::Box;
using GameObjectRef = Kinetra::GameObjectRef;

namespace {

// Ease that colour, audio and value tweens get when the table names none, boxed as a 32-bit
// integer in the same way as Punch boxes its own.
constexpr std::int32_t kDefaultValueEase = static_cast<std::int32_t>(EaseKind::Linear);

// Cleans, runs `prepare` (which may throw a bad argument), writes the words and launches.
template <class F>
void LaunchWith(const GameObjectRef& target, const ArgsPtr& args, std::string_view type, std::string_view method,
                F prepare) {
  // Tested before cleaning, so a missing object leaves the caller's table untouched and `prepare`
  // can use the target without testing it again.
  if (!target.exists()) {
    engine::Debug::LogError(texts::kNoTarget);
    return;
  }
  // All later writes go to this cleaned table, so the type and method words do not show up in the
  // caller's. An empty result ends the call without a launch.
  const ArgsPtr a = KinetraCleanArgs(args);
  if (!a) return;
  // A bad argument is logged and stops the launch, but anything `prepare` has already done to the
  // object stays done. The preparations below therefore read whatever can throw before they move,
  // turn or change the object.
  try {
    // False means that `prepare` has logged its own error, as KinetraLookFrom and KinetraAudioFrom
    // do.
    if (!prepare(*a)) return;
  } catch (const KinetraBadArgument& bad) {
    LogBadArgument(bad);
    return;
  }
  // Written after `prepare`, so these words replace type or method entries that came from the
  // caller.
  a->Set(texts::kType, Box(std::string(type)));
  if (!method.empty()) a->Set(texts::kMethod, Box(std::string(method)));
  Kinetra::KinetraLaunch(target, a);
}

void Plain(const GameObjectRef& target, const ArgsPtr& args, std::string_view type, std::string_view method) {
  LaunchWith(target, args, type, method, [](KinetraArgs&) { return true; });
}

// Only the presence of the key counts: an ease given by the caller stays, whatever its value.
void DefaultEase(KinetraArgs& a) {
  if (!a.Contains(texts::kEaseType)) a.Set(texts::kEaseType, Box(kDefaultValueEase));
}

ArgsPtr Pairs(std::string_view key, Box value, float time) {
  return KinetraArgs::Make({{key, std::move(value)}, {texts::kTime, Box(time)}});
}

// A transform under the main key: its state is copied in as vectors, read now.
void CopyTransformState(KinetraArgs& a, std::string_view mainKey, bool withScale) {
  const Box* box = a.Find(mainKey);
  if (box == nullptr) return;
  // `t` is a reference of its own, so it still holds when Set below replaces the entry that `box`
  // points to. A value that is not a transform leaves the table as it was.
  const engine::Ref<engine::Transform> t = ExactTransform(*box);
  if (!t) return;
  // Position and rotation are world values, scale is local. Where the main key is one of these
  // three, the vector replaces the transform there. KinetraLookTo's key is none of them, so its
  // transform stays and the vectors are added beside it.
  a.Set(texts::kPosition, Box::From(t->position()));
  a.Set(texts::kRotation, Box::From(t->eulerAngles()));
  if (withScale) a.Set(texts::kScale, Box::From(t->localScale()));
}

// The start of a from operation: the main key's transform (by `fromTransform`) or vector,
// else the current value with x, y, z replaced where given.
template <class F>
Vector3 FromStart(const KinetraArgs& a, std::string_view key, Vector3 current, F fromTransform) {
  // A main key that is present settles the result: if it holds neither a transform nor a vector,
  // the current value is returned and x, y and z are not looked at.
  if (const Box* box = a.Find(key)) {
    if (auto t = ExactTransform(*box)) return fromTransform(*t);
    if (auto v = ExactVector3(*box)) return *v;
    return current;
  }
  // With a current value of (1, 2, 3) and only y = 5 in the table, the start is (1, 5, 3).
  if (auto x = ReadOptional<float>(a, texts::kX)) current.x = *x;
  if (auto y = ReadOptional<float>(a, texts::kY)) current.y = *y;
  if (auto z = ReadOptional<float>(a, texts::kZ)) current.z = *z;
  return current;
}

// The renderer colour property a colour tween of this table animates.
std::string_view PropertyOf(const KinetraArgs& a) {
  const ColorProperty p = ReadEnum(a, texts::kColorProperty, std::span(kColorPropertyNames), KinetraDefaults::colorProperty);
  const auto i = static_cast<std::size_t>(p);
  // A number outside the names falls back to the first name instead of indexing past the array.
  // The result does not point into the table, so it stays valid while the table is changed.
  return i < std::size(kColorPropertyNames) ? kColorPropertyNames[i] : kColorPropertyNames[0];
}

// The object's colour as the tween will animate it: renderers through the table's colour
// property, the other holders through their main colour.
std::optional<Color> ReadAnimatedColor(engine::GameObject& object, std::string_view property) {
  // A GUI texture or text takes precedence over a renderer on the same object. WriteAnimatedColor
  // must make the same choice, or a colour read from one holder would be written to another.
  if (!object.GetComponent<engine::GUITexture>() && !object.GetComponent<engine::GUIText>()) {
    if (auto renderer = object.GetComponent<engine::Renderer>()) {
      auto m = renderer->material();
      return m ? m->GetColor(property) : Color();
    }
  }
  return KinetraReadMainColor(object);
}

void WriteAnimatedColor(engine::GameObject& object, std::string_view property, const Color& color) {
  if (!object.GetComponent<engine::GUITexture>() && !object.GetComponent<engine::GUIText>()) {
    if (auto renderer = object.GetComponent<engine::Renderer>()) {
      // Reading uses one material but writing covers each one that is set, so a from operation
      // gives them all the same start colour.
      for (const auto& m : renderer->materials())
        if (m) m->SetColor(property, color);
      return;
    }
  }
  KinetraWriteMainColor(object, color);
}

// Declared ahead because ColorChildren and ColorOperation call each other to walk down the
// hierarchy.
void ColorOperation(const GameObjectRef& target, const ArgsPtr& args, bool from, bool cleaned);

void ColorChildren(const GameObjectRef& target, const KinetraArgs& a, bool from) {
  if (!ReadOr<bool>(a, texts::kIncludeChildren, true)) return;
  const auto transform = target->transform();
  std::vector<GameObjectRef> kids;
  // The children are listed before the first launch, so nothing a launch does to the hierarchy can
  // shift the indexes of this loop.
  for (int i = 0; i < transform->childCount(); ++i) kids.push_back(transform->GetChild(i)->gameObject());
  for (const auto& kid : kids) {
    // Each child needs its own table, because ColorOperation writes the ease and the colour into
    // it and may remove entries.
    auto copy = std::make_shared<KinetraArgs>(a);
    copy->Set(texts::kIsChild, Box(true));
    // The last argument skips cleaning, so this very copy is launched. The call handles the
    // child's own children first: an object with one child and one grandchild launches the
    // grandchild, then the child, then itself.
    ColorOperation(kid, copy, from, true);
  }
}

void ColorOperation(const GameObjectRef& target, const ArgsPtr& args, bool from, bool cleaned) {
  if (!target.exists()) {
    engine::Debug::LogError(texts::kNoTarget);
    return;
  }
  const ArgsPtr a = cleaned ? args : KinetraCleanArgs(args);
  if (!a) return;
  try {
    // Children go first, while the table still holds the caller's values. Further down, a from
    // operation replaces the colour with this object's own and may remove the alpha, so copies
    // taken later would give the children a wrong start.
    ColorChildren(target, *a, from);
    DefaultEase(*a);
    if (from) {
      const std::string_view property = PropertyOf(*a);
      // An object without a readable colour counts as transparent black, both as the base of the
      // start and as the end of the tween.
      const Color previous = ReadAnimatedColor(*target, property).value_or(Color(0, 0, 0, 0));
      Color start = previous;
      // A whole colour wins over single channels. Without one, a previous (0.2, 0.4, 0.6, 1) with
      // only r = 1 given starts at (1, 0.4, 0.6, 1).
      if (auto color = ReadOptional<Color>(*a, texts::kColor)) {
        start = *color;
      } else {
        if (auto r = ReadOptional<float>(*a, texts::kR)) start.r = *r;
        if (auto g = ReadOptional<float>(*a, texts::kG)) start.g = *g;
        if (auto b = ReadOptional<float>(*a, texts::kB)) start.b = *b;
        if (auto al = ReadOptional<float>(*a, texts::kA)) start.a = *al;
      }
      // The amount is tried before the alpha, and the one used replaces the alpha found above. It
      // is then removed, because it describes the start and would otherwise be launched beside the
      // end colour.
      if (auto amount = ReadOptional<float>(*a, texts::kAmount)) {
        start.a = *amount;
        a->Remove(texts::kAmount);
      } else if (auto alpha = ReadOptional<float>(*a, texts::kAlpha)) {
        start.a = *alpha;
        a->Remove(texts::kAlpha);
      }
      // This swap makes the from operation: the object takes the start colour now and the table
      // receives the old one. A fade from 0 on an object with alpha 1 writes alpha 0 and launches
      // a tween back to 1.
      WriteAnimatedColor(*target, property, start);
      a->Set(texts::kColor, Box::From(previous));
    }
  } catch (const KinetraBadArgument& bad) {
    LogBadArgument(bad);
    return;
  }
  a->Set(texts::kType, Box(std::string(texts::kTypeColor)));
  a->Set(texts::kMethod, Box(std::string(texts::kMethodTo)));
  Kinetra::KinetraLaunch(target, a);
}

}  // namespace

// --- move ----------------------------------------------------------------------------------

void Kinetra::KinetraMoveTo(const GameObjectRef& target, const ArgsPtr& args) {
  LaunchWith(target, args, texts::kTypeMove, texts::kMethodTo, [](KinetraArgs& a) {
    // A transform given as the position also brings its rotation and scale into the table.
    CopyTransformState(a, texts::kPosition, true);
    return true;
  });
}

void Kinetra::KinetraMoveFrom(const GameObjectRef& target, const ArgsPtr& args) {
  // Capturing by reference works because LaunchWith runs the lambda before it returns.
  LaunchWith(target, args, texts::kTypeMove, texts::kMethodTo, [&](KinetraArgs& a) {
    const bool local = ReadOr<bool>(a, texts::kIsLocal, KinetraDefaults::isLocal);
    engine::Transform& t = *target->transform();
    // A path takes precedence: this branch returns before the position or x, y and z are read.
    if (const Box* path = a.Find(texts::kPath)) {
      std::vector<Vector3> points;
      std::vector<engine::Ref<engine::Transform>> transforms;
      if (path->IsNone()) throw KinetraBadArgument{std::string(texts::kPath)};
      // Points may be vectors or transforms. Any other kind, a transform that no longer exists or
      // an empty list throws before the object has moved.
      if (!path->TryGet(points)) {
        if (!path->TryGet(transforms)) throw KinetraBadArgument{std::string(texts::kPath)};
        for (const auto& p : transforms) {
          if (!p.exists()) throw KinetraBadArgument{std::string(texts::kPath)};
          points.push_back(p->position());
        }
      }
      if (points.empty()) throw KinetraBadArgument{std::string(texts::kPath)};
      const Vector3 here = local ? t.localPosition() : t.position();
      // The old place becomes the end of the path unless the path already ends there. In world
      // space, an object at (9, 0, 0) with points (0, 0, 0) and (5, 0, 0) gets (9, 0, 0) as third
      // point and jumps to (0, 0, 0).
      if (!KinetraVectorsEqual(points.back(), t.position())) points.push_back(here);
      if (local) t.setLocalPosition(points.front());
      else t.setPosition(points.front());
      a.Set(texts::kPath, Box::From(points));
      return true;
    }
    // Must be read before the object moves, since it becomes the end of the tween. An object at
    // the origin with only x = 5 given jumps to (5, 0, 0), and the table's position becomes (0, 0,
    // 0).
    const Vector3 previous = local ? t.localPosition() : t.position();
    const Vector3 start = FromStart(a, texts::kPosition, previous, [](const engine::Transform& o) { return o.position(); });
    if (local) t.setLocalPosition(start);
    else t.setPosition(start);
    a.Set(texts::kPosition, Box::From(previous));
    return true;
  });
}

void Kinetra::KinetraMoveAdd(const GameObjectRef& target, const ArgsPtr& args) {
  // Add and By differ here only in the method word; neither touches the object before the launch.
  Plain(target, args, texts::kTypeMove, texts::kMethodAdd);
}
void Kinetra::KinetraMoveBy(const GameObjectRef& target, const ArgsPtr& args) {
  Plain(target, args, texts::kTypeMove, texts::kMethodBy);
}

// --- scale ---------------------------------------------------------------------------------

void Kinetra::KinetraScaleTo(const GameObjectRef& target, const ArgsPtr& args) {
  LaunchWith(target, args, texts::kTypeScale, texts::kMethodTo, [](KinetraArgs& a) {
    CopyTransformState(a, texts::kScale, true);
    return true;
  });
}

void Kinetra::KinetraScaleFrom(const GameObjectRef& target, const ArgsPtr& args) {
  LaunchWith(target, args, texts::kTypeScale, texts::kMethodTo, [&](KinetraArgs& a) {
    engine::Transform& t = *target->transform();
    const Vector3 previous = t.localScale();
    // FromStart finishes before the setter runs, so a bad x, y or z throws with the scale
    // unchanged.
    t.setLocalScale(FromStart(a, texts::kScale, previous, [](const engine::Transform& o) { return o.localScale(); }));
    a.Set(texts::kScale, Box::From(previous));
    return true;
  });
}

void Kinetra::KinetraScaleAdd(const GameObjectRef& target, const ArgsPtr& args) {
  Plain(target, args, texts::kTypeScale, texts::kMethodAdd);
}
void Kinetra::KinetraScaleBy(const GameObjectRef& target, const ArgsPtr& args) {
  Plain(target, args, texts::kTypeScale, texts::kMethodBy);
}

// --- rotate and look -----------------------------------------------------------------------

void Kinetra::KinetraRotateTo(const GameObjectRef& target, const ArgsPtr& args) {
  LaunchWith(target, args, texts::kTypeRotate, texts::kMethodTo, [](KinetraArgs& a) {
    CopyTransformState(a, texts::kRotation, true);
    return true;
  });
}

void Kinetra::KinetraRotateFrom(const GameObjectRef& target, const ArgsPtr& args) {
  LaunchWith(target, args, texts::kTypeRotate, texts::kMethodTo, [&](KinetraArgs& a) {
    const bool local = ReadOr<bool>(a, texts::kIsLocal, KinetraDefaults::isLocal);
    engine::Transform& t = *target->transform();
    // The old angles are read in the same space in which the start is written. Mixing the two
    // would give a different end rotation under a rotated parent.
    const Vector3 previous = local ? t.localEulerAngles() : t.eulerAngles();
    const Vector3 start =
        FromStart(a, texts::kRotation, previous, [](const engine::Transform& o) { return o.eulerAngles(); });
    if (local) t.setLocalEulerAngles(start);
    else t.setEulerAngles(start);
    a.Set(texts::kRotation, Box::From(previous));
    return true;
  });
}

void Kinetra::KinetraRotateAdd(const GameObjectRef& target, const ArgsPtr& args) {
  Plain(target, args, texts::kTypeRotate, texts::kMethodAdd);
}
void Kinetra::KinetraRotateBy(const GameObjectRef& target, const ArgsPtr& args) {
  Plain(target, args, texts::kTypeRotate, texts::kMethodBy);
}

void Kinetra::KinetraLookTo(const GameObjectRef& target, const ArgsPtr& args) {
  LaunchWith(target, args, texts::kTypeLook, texts::kMethodTo, [](KinetraArgs& a) {
    CopyTransformState(a, texts::kLookTarget, false);
    return true;
  });
}

void Kinetra::KinetraLookFrom(const GameObjectRef& target, const ArgsPtr& args) {
  // Launched as a rotation, not a look: the end is the fixed set of old angles, and the look
  // target only serves to find the start.
  LaunchWith(target, args, texts::kTypeRotate, texts::kMethodTo, [&](KinetraArgs& a) {
    engine::Transform& t = *target->transform();
    const Vector3 previous = t.eulerAngles();
    const Box* look = a.Find(texts::kLookTarget);
    if (look == nullptr) {
      engine::Debug::LogError(texts::kNoLookTarget);
      return false;
    }
    const Vector3 up = ReadOr<Vector3>(a, texts::kUp, KinetraDefaults::up);
    const std::optional<std::string> axis = ReadOptional<std::string>(a, texts::kAxis);
    // A look target that is neither transform nor vector does not turn the object, so the start
    // equals the old rotation.
    if (auto other = ExactTransform(*look)) t.LookAt(other, up);
    else if (auto point = ExactVector3(*look)) t.LookAt(*point, up);
    // LookAt is used to work out the angles, then an axis puts the other two back. Old angles (10,
    // 20, 30), looking angles (40, 50, 0) and the y axis give (10, 50, 30). An unknown axis name
    // keeps all three looking angles.
    Vector3 v = t.eulerAngles();
    if (axis) {
      if (*axis == texts::kX) v = {v.x, previous.y, previous.z};
      else if (*axis == texts::kY) v = {previous.x, v.y, previous.z};
      else if (*axis == texts::kZ) v = {previous.x, previous.y, v.z};
    }
    t.setEulerAngles(v);
    a.Set(texts::kRotation, Box::From(previous));
    return true;
  });
}

// --- shake and punch -----------------------------------------------------------------------

void Kinetra::KinetraShakePosition(const GameObjectRef& target, const ArgsPtr& args) {
  Plain(target, args, texts::kTypeShake, texts::kMethodPosition);
}
void Kinetra::KinetraShakeScale(const GameObjectRef& target, const ArgsPtr& args) {
  Plain(target, args, texts::kTypeShake, texts::kMethodScale);
}
void Kinetra::KinetraShakeRotation(const GameObjectRef& target, const ArgsPtr& args) {
  Plain(target, args, texts::kTypeShake, texts::kMethodRotation);
}

namespace {
void Punch(const GameObjectRef& target, const ArgsPtr& args, std::string_view method) {
  LaunchWith(target, args, texts::kTypePunch, method, [](KinetraArgs& a) {
    // Set without a test, so unlike DefaultEase this replaces an ease given by the caller.
    a.Set(texts::kEaseType, Box(static_cast<std::int32_t>(EaseKind::Punch)));
    return true;
  });
}
}  // namespace

void Kinetra::KinetraPunchPosition(const GameObjectRef& target, const ArgsPtr& args) {
  Punch(target, args, texts::kMethodPosition);
}
void Kinetra::KinetraPunchRotation(const GameObjectRef& target, const ArgsPtr& args) {
  Punch(target, args, texts::kMethodRotation);
}
void Kinetra::KinetraPunchScale(const GameObjectRef& target, const ArgsPtr& args) {
  Punch(target, args, texts::kMethodScale);
}

// --- colour, fade, audio, sound, value -------------------------------------------------------

void Kinetra::KinetraColorTo(const GameObjectRef& target, const ArgsPtr& args) { ColorOperation(target, args, false, false); }
void Kinetra::KinetraColorFrom(const GameObjectRef& target, const ArgsPtr& args) { ColorOperation(target, args, true, false); }
// Fades are colour operations whose table carries an alpha, so they reach the children too and are
// launched under the colour type.
void Kinetra::KinetraFadeTo(const GameObjectRef& target, const ArgsPtr& args) { KinetraColorTo(target, args); }
void Kinetra::KinetraFadeFrom(const GameObjectRef& target, const ArgsPtr& args) { KinetraColorFrom(target, args); }

void Kinetra::KinetraAudioTo(const GameObjectRef& target, const ArgsPtr& args) {
  LaunchWith(target, args, texts::kTypeAudio, texts::kMethodTo, [](KinetraArgs& a) {
    DefaultEase(a);
    return true;
  });
}

void Kinetra::KinetraAudioFrom(const GameObjectRef& target, const ArgsPtr& args) {
  LaunchWith(target, args, texts::kTypeAudio, texts::kMethodTo, [&](KinetraArgs& a) {
    const engine::Ref<engine::AudioSource> source = ReadAudioSource(a, *target);
    // Both values are read before the source is tested or changed, so a bad one is logged as a bad
    // argument and the source keeps its settings.
    const std::optional<float> volume = ReadOptional<float>(a, texts::kVolume);
    const std::optional<float> pitch = ReadOptional<float>(a, texts::kPitch);
    if (!source) {
      engine::Debug::LogError(texts::kNoAudioSource);
      return false;
    }
    const float previousVolume = source->volume();
    const float previousPitch = source->pitch();
    // The given values become the start and the old ones the end. A source at volume 1 with only
    // volume 0 given drops to 0 and is tweened back to 1, while its pitch has the same start and
    // end.
    source->setVolume(volume.value_or(previousVolume));
    source->setPitch(pitch.value_or(previousPitch));
    a.Set(texts::kVolume, Box(previousVolume));
    a.Set(texts::kPitch, Box(previousPitch));
    DefaultEase(a);
    return true;
  });
}

void Kinetra::KinetraPlaySoundOnce(const GameObjectRef& target, const ArgsPtr& args) {
  // The empty method makes LaunchWith write the type word alone.
  Plain(target, args, texts::kTypeSound, {});
}

void Kinetra::KinetraValueTo(const GameObjectRef& target, const ArgsPtr& args) {
  // LaunchWith does not fit here, because the method word depends on what the table holds under
  // the from key.
  const ArgsPtr a = KinetraCleanArgs(args);
  if (!a) return;
  if (!a->Contains(texts::kOnUpdate) || !a->Contains(texts::kFrom) || !a->Contains(texts::kTo)) {
    engine::Debug::LogError(texts::kValueArguments);
    return;
  }
  const Box& from = *a->Find(texts::kFrom);
  std::string_view method;
  // Cleaning has already turned numbers into floats, so an integer 3 arrives as 3.0 and selects
  // the float method. The other kinds must match a boxed sample's type exactly; no match leaves
  // `method` empty, which is reported below.
  if (from.Kind() == engine::rt::BoxKind::Single) method = texts::kMethodFloat;
  else if (Box::From(engine::Vector2()).GetType() == from.GetType()) method = texts::kMethodVector2;
  else if (Box::From(Vector3()).GetType() == from.GetType()) method = texts::kMethodVector3;
  else if (Box::From(engine::Rect()).GetType() == from.GetType()) method = texts::kMethodRect;
  else if (Box::From(Color()).GetType() == from.GetType()) method = texts::kMethodColor;
  if (method.empty() || from.IsNone()) {
    engine::Debug::LogError(texts::kValueType);
    return;
  }
  a->Set(texts::kType, Box(std::string(texts::kTypeValue)));
  a->Set(texts::kMethod, Box(std::string(method)));
  DefaultEase(*a);
  KinetraLaunch(target, a);
}

// Runs a complete launch through the table form with a zero amount and zero time, so the object is
// asked to move nowhere.
void Kinetra::KinetraWarmUp(const GameObjectRef& target) { KinetraMoveBy(target, Vector3(), 0.0f); }

// --- short forms ---------------------------------------------------------------------------

#define KINETRA_SHORT_VECTOR(Op, key)                                                        \
  void Kinetra::Kinetra##Op(const GameObjectRef& target, const Vector3& value, float time) { \
    Kinetra##Op(target, Pairs(key, Box::From(value), time));                                 \
  }
// Each line defines an overload that packs its value and time into a table and calls the table
// form of the same name. To and From use the operation's own key; Add, By, Shake and Punch use the
// amount.
KINETRA_SHORT_VECTOR(MoveTo, texts::kPosition)
KINETRA_SHORT_VECTOR(MoveFrom, texts::kPosition)
KINETRA_SHORT_VECTOR(MoveAdd, texts::kAmount)
KINETRA_SHORT_VECTOR(MoveBy, texts::kAmount)
KINETRA_SHORT_VECTOR(ScaleTo, texts::kScale)
KINETRA_SHORT_VECTOR(ScaleFrom, texts::kScale)
KINETRA_SHORT_VECTOR(ScaleAdd, texts::kAmount)
KINETRA_SHORT_VECTOR(ScaleBy, texts::kAmount)
KINETRA_SHORT_VECTOR(RotateTo, texts::kRotation)
KINETRA_SHORT_VECTOR(RotateFrom, texts::kRotation)
KINETRA_SHORT_VECTOR(RotateAdd, texts::kAmount)
KINETRA_SHORT_VECTOR(RotateBy, texts::kAmount)
KINETRA_SHORT_VECTOR(LookTo, texts::kLookTarget)
KINETRA_SHORT_VECTOR(LookFrom, texts::kLookTarget)
KINETRA_SHORT_VECTOR(ShakePosition, texts::kAmount)
KINETRA_SHORT_VECTOR(ShakeScale, texts::kAmount)
KINETRA_SHORT_VECTOR(ShakeRotation, texts::kAmount)
KINETRA_SHORT_VECTOR(PunchPosition, texts::kAmount)
KINETRA_SHORT_VECTOR(PunchRotation, texts::kAmount)
KINETRA_SHORT_VECTOR(PunchScale, texts::kAmount)
#undef KINETRA_SHORT_VECTOR

void Kinetra::KinetraColorTo(const GameObjectRef& target, const Color& color, float time) {
  KinetraColorTo(target, Pairs(texts::kColor, Box::From(color), time));
}
void Kinetra::KinetraColorFrom(const GameObjectRef& target, const Color& color, float time) {
  KinetraColorFrom(target, Pairs(texts::kColor, Box::From(color), time));
}
void Kinetra::KinetraFadeTo(const GameObjectRef& target, float alpha, float time) {
  KinetraFadeTo(target, Pairs(texts::kAlpha, Box(alpha), time));
}
void Kinetra::KinetraFadeFrom(const GameObjectRef& target, float alpha, float time) {
  KinetraFadeFrom(target, Pairs(texts::kAlpha, Box(alpha), time));
}
void Kinetra::KinetraAudioTo(const GameObjectRef& target, float volume, float pitch, float time) {
  // Volume and pitch are both always written, so this form cannot leave one of them out as a
  // caller's table can.
  KinetraAudioTo(target, KinetraArgs::Make({{texts::kVolume, Box(volume)}, {texts::kPitch, Box(pitch)}, {texts::kTime, Box(time)}}));
}
void Kinetra::KinetraAudioFrom(const GameObjectRef& target, float volume, float pitch, float time) {
  KinetraAudioFrom(target,
                   KinetraArgs::Make({{texts::kVolume, Box(volume)}, {texts::kPitch, Box(pitch)}, {texts::kTime, Box(time)}}));
}
void Kinetra::KinetraPlaySoundOnce(const GameObjectRef& target, const engine::Ref<engine::AudioClip>& clip, float delay) {
  // The number here is a delay, not a duration, so Pairs, which writes the time key, is not used.
  KinetraPlaySoundOnce(target, KinetraArgs::Make({{texts::kAudioClip, Box::From(clip)}, {texts::kDelay, Box(delay)}}));
}

}  // namespace ludomat::tween
