// Tween control: stop, pause, resume and count the tweens of an object (with its
// descendants), of a type, of a name, or of the whole scene.

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/player/Debug.h"
#include "engine/runtime/BoxTraits.h"
#include "engine/runtime/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tween/Kinetra.h"
#include "tween/KinetraRegistry.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

using engine::rt::Box;
using GameObjectRef = Kinetra::GameObjectRef;

namespace {

// Gives the calls that name an object an error for a missing target, instead of a silent no-op.
bool Present(const GameObjectRef& target) {
  if (target.exists()) return true;
  engine::Debug::LogError(texts::kNoTarget);
  return false;
}

// The objects of the registered tables, in registry order (one entry per table).
std::vector<GameObjectRef> RegisteredTargets() {
  // The list is built completely before a caller acts on it, so steps that change the registry do
  // not disturb the caller's loop. An object named by two tables appears twice.
  std::vector<GameObjectRef> out;
  for (const ArgsPtr& table : KinetraRegistry::Snapshot()) {
    GameObjectRef target;
    // Skips tables whose target is absent, of another type or already destroyed.
    if (const Box* box = table->Find(texts::kTarget); box != nullptr && box->TryGet(target) && target.exists())
      out.push_back(target);
  }
  return out;
}

// Runs `step` on every tween of the object that `matches`, then (children) on every
// descendant, depth first in child order.
template <class Match, class Step>
void ForTweens(const GameObjectRef& target, bool children, Match matches, Step step) {
  // Checked again here because a step run earlier in the same walk may have destroyed the object.
  if (!target.exists()) return;
  // The exists() test covers tweens that an earlier step in this loop removed.
  for (const auto& tween : target->GetComponents<Kinetra>())
    if (tween.exists() && matches(*tween)) step(*tween);
  if (!children) return;
  const engine::Ref<engine::Transform> transform = target->transform();
  // The children are collected before the recursion, so a step that changes the hierarchy cannot
  // shift the child indices still to be read.
  std::vector<GameObjectRef> kids;
  for (int i = 0; i < transform->childCount(); ++i) kids.push_back(transform->GetChild(i)->gameObject());
  for (const auto& kid : kids) ForTweens(kid, true, matches, step);
}

auto All() {
  return [](const Kinetra&) { return true; };
}
// Holds a view of the text, so the predicate must not outlive the caller's string. Here it is used
// up within the call that builds it.
auto OfType(std::string_view type) {
  return [type](const Kinetra& k) { return Kinetra::KinetraTypeMatches(k.type(), k.method(), type); };
}
// An absent name selects the tweens that have no name; it is not a wildcard. The name is captured
// by reference, so the predicate must not outlive it.
auto Named(const std::optional<std::string>& name) {
  return [&name](const Kinetra& k) { return name ? k.hasName() && k.name() == *name : !k.hasName(); };
}
void Dispose(Kinetra& k) { k.KinetraDispose(); }
void Pause(Kinetra& k) { k.KinetraPauseTween(); }
void Resume(Kinetra& k) { k.KinetraResumeTween(); }

}  // namespace

// A case-insensitive prefix test on type and method joined. With type "move" and method "to", the
// texts "Move", "moveto" and "mo" match, "moveby" differs, and "movefrom" is rejected for being
// longer than "moveto". An empty text matches everything.
bool Kinetra::KinetraTypeMatches(std::string_view type, std::string_view method, std::string_view text) {
  const std::string joined = std::string(type) + std::string(method);
  if (text.size() > joined.size()) return false;
  return engine::rt::ToLowerInvariant(std::string_view(joined).substr(0, text.size())) ==
         engine::rt::ToLowerInvariant(text);
}

// Descendants are not walked, since the registry lists the objects that have tables. The final
// Clear also drops tables that RegisteredTargets skipped, such as those whose target is gone.
void Kinetra::KinetraStop() {
  for (const auto& target : RegisteredTargets()) ForTweens(target, false, All(), Dispose);
  KinetraRegistry::Clear();
}

void Kinetra::KinetraStop(const GameObjectRef& target, bool children) {
  if (Present(target)) ForTweens(target, children, All(), Dispose);
}

void Kinetra::KinetraStopByType(std::string_view type) {
  for (const auto& target : RegisteredTargets()) ForTweens(target, false, OfType(type), Dispose);
}

void Kinetra::KinetraStopByType(const GameObjectRef& target, std::string_view type, bool children) {
  if (Present(target)) ForTweens(target, children, OfType(type), Dispose);
}

// Passing no name stops the unnamed tweens of the registered objects and leaves the named ones
// running.
void Kinetra::KinetraStopByName(const std::optional<std::string>& name) {
  for (const auto& target : RegisteredTargets()) ForTweens(target, false, Named(name), Dispose);
}

void Kinetra::KinetraStopByName(const GameObjectRef& target, const std::optional<std::string>& name, bool children) {
  if (Present(target)) ForTweens(target, children, Named(name), Dispose);
}

void Kinetra::KinetraPause() {
  // Each object once, so each tween is paused once however many tables name its object.
  std::unordered_set<const engine::GameObject*> seen;
  // insert().second is true just for the first sighting of an object, which filters the duplicates
  // in the list.
  for (const auto& target : RegisteredTargets())
    if (seen.insert(target.get()).second) ForTweens(target, false, All(), Pause);
}

void Kinetra::KinetraPause(const GameObjectRef& target, bool children) {
  if (Present(target)) ForTweens(target, children, All(), Pause);
}

void Kinetra::KinetraPauseByType(const GameObjectRef& target, std::string_view type, bool children) {
  if (Present(target)) ForTweens(target, children, OfType(type), Pause);
}

void Kinetra::KinetraPauseByType(std::string_view type) {
  for (const auto& target : RegisteredTargets()) ForTweens(target, false, OfType(type), Pause);
}

void Kinetra::KinetraResume() {
  for (const auto& target : RegisteredTargets()) ForTweens(target, false, All(), Resume);
}

void Kinetra::KinetraResume(const GameObjectRef& target, bool children) {
  if (Present(target)) ForTweens(target, children, All(), Resume);
}

void Kinetra::KinetraResumeByType(const GameObjectRef& target, std::string_view type, bool children) {
  if (Present(target)) ForTweens(target, children, OfType(type), Resume);
}

void Kinetra::KinetraResumeByType(std::string_view type) {
  for (const auto& target : RegisteredTargets()) ForTweens(target, false, OfType(type), Resume);
}

// Counts registered tables, while the overloads that take an object count the tween components
// found on it.
std::int32_t Kinetra::KinetraCount() { return KinetraRegistry::Count(); }

// Matches on the words stored in the tables, so no component is looked up and a table counts even
// if its target is gone.
std::int32_t Kinetra::KinetraCountByType(std::string_view type) {
  std::int32_t n = 0;
  for (const ArgsPtr& table : KinetraRegistry::Snapshot()) {
    const Box t = table->Get(texts::kType);
    const Box m = table->Get(texts::kMethod);
    // A missing or non-string word becomes empty text. A table with no type but the method "to" is
    // then matched as "to".
    const std::string typeWord = t.Kind() == engine::rt::BoxKind::String ? t.AsString() : std::string();
    const std::string methodWord = m.Kind() == engine::rt::BoxKind::String ? m.AsString() : std::string();
    if (KinetraTypeMatches(typeWord, methodWord, type)) ++n;
  }
  return n;
}

// Looks at the object itself and not at its descendants. A missing target logs an error and counts
// as 0.
std::int32_t Kinetra::KinetraCount(const GameObjectRef& target) {
  if (!Present(target)) return 0;
  return static_cast<std::int32_t>(target->GetComponents<Kinetra>().size());
}

// Uses the same prefix rule as the stop and pause calls, so an empty type counts every existing
// tween on the object.
std::int32_t Kinetra::KinetraCount(const GameObjectRef& target, std::string_view type) {
  if (!Present(target)) return 0;
  std::int32_t n = 0;
  for (const auto& tween : target->GetComponents<Kinetra>())
    if (tween.exists() && KinetraTypeMatches(tween->type(), tween->method(), type)) ++n;
  return n;
}

}  // namespace ludomat::tween
