#pragma once
// Typed reads of argument-table values for the tween engine's own operations. A value of
// the wrong kind under a key raises KinetraBadArgument, which every public operation
// catches at its boundary and writes to the engine log; the operations read everything
// they need before they change anything, so a bad table changes nothing.

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/player/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/runtime/Text.h"
#include "tween/KinetraArgs.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

struct KinetraBadArgument {
  std::string key;
};

inline void LogBadArgument(const KinetraBadArgument& bad) {
  engine::Debug::LogError(std::string(texts::kBadArgument) + bad.key);
}

// The value under the key unboxed exactly as T; none when absent; KinetraBadArgument when
// present with another kind.
template <class T>
std::optional<T> ReadOptional(const KinetraArgs& args, std::string_view key) {
  const engine::rt::Box* box = args.Find(key);
  if (box == nullptr) return std::nullopt;
  T value{};
  if (!box->TryGet(value)) throw KinetraBadArgument{std::string(key)};
  return value;
}

template <class T>
T ReadOr(const KinetraArgs& args, std::string_view key, T fallback) {
  std::optional<T> value = ReadOptional<T>(args, key);
  return value ? *value : fallback;
}

// A number that must be finite (a time, a delay).
inline std::optional<float> ReadFiniteOptional(const KinetraArgs& args, std::string_view key) {
  std::optional<float> value = ReadOptional<float>(args, key);
  if (value && !std::isfinite(*value)) throw KinetraBadArgument{std::string(key)};
  return value;
}

// Whether the box holds an object whose run-time class is exactly engine::Transform (a
// derived class counts as neither a transform nor a point).
inline engine::Ref<engine::Transform> ExactTransform(const engine::rt::Box& box) {
  if (box.Kind() != engine::rt::BoxKind::Object) return {};
  const engine::rt::Object& object = *box.AsObject();
  if (typeid(object) != typeid(engine::Transform)) return {};
  engine::Ref<engine::Transform> t;
  box.TryGet(t);
  return t;
}

inline std::optional<engine::Vector3> ExactVector3(const engine::rt::Box& box) {
  engine::Vector3 v;
  if (box.Kind() == engine::rt::BoxKind::Value && box.TryGet(v)) return v;
  return std::nullopt;
}

// A game object value (none when absent); KinetraBadArgument for another kind.
inline engine::Ref<engine::GameObject> ReadGameObject(const KinetraArgs& args, std::string_view key) {
  return ReadOr<engine::Ref<engine::GameObject>>(args, key, {});
}

// The AudioSource given under `audiosource` (present with another kind or a destroyed
// source: KinetraBadArgument), else the object's own (none when it has none).
inline engine::Ref<engine::AudioSource> ReadAudioSource(const KinetraArgs& args, engine::GameObject& object) {
  if (!args.Contains(texts::kAudioSource)) return object.GetComponent<engine::AudioSource>();
  auto source = ReadOr<engine::Ref<engine::AudioSource>>(args, texts::kAudioSource, {});
  if (!source) throw KinetraBadArgument{std::string(texts::kAudioSource)};
  return source;
}

// An enumeration argument: a value of the enumeration, a member name as text (letter case
// ignored) or an integral number; anything else is a bad argument.
template <class E>
inline E ReadEnum(const KinetraArgs& args, std::string_view key, std::span<const std::string_view> names, E fallback) {
  const engine::rt::Box* box = args.Find(key);
  if (box == nullptr) return fallback;
  E value{};
  if (box->TryGet(value)) return value;
  if (box->Kind() == engine::rt::BoxKind::String) {
    const std::string lower = engine::rt::ToLowerInvariant(box->AsString());
    for (std::size_t i = 0; i < names.size(); ++i)
      if (engine::rt::ToLowerInvariant(names[i]) == lower) return static_cast<E>(i);
  } else if (box->IsInteger()) {
    return static_cast<E>(static_cast<std::int32_t>(box->RawSigned()));
  } else if (box->Kind() == engine::rt::BoxKind::Single || box->Kind() == engine::rt::BoxKind::Double) {
    const double d = box->Kind() == engine::rt::BoxKind::Single ? box->AsSingle() : box->AsDouble();
    if (std::floor(d) == d && std::fabs(d) < 2147483648.0) return static_cast<E>(static_cast<std::int32_t>(d));
  }
  throw KinetraBadArgument{std::string(key)};
}

}  // namespace ludomat::tween
