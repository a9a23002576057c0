/*
 * Carries out the one-shot actions that pause, resume or stop tweens on state entry, and registers
 * them. An OnEnter tests its cases in a fixed order, makes at most one call into Kinetra and then
 * finishes. Nothing is kept between runs, so the parameters as they stand on entry decide the
 * outcome.
 */
#include "tween/actions/TweenControlActions.h"

#include <optional>
#include <string>

#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "hosting/HostingTexts.h"
#include "tween/Kinetra.h"
#include "tween/TweenTexts.h"
#include "tween/actions/TweenActionFields.h"

namespace ludomat::tween {

template <TweenControl Control>
void TweenPauseOrResume<Control>::Reset() {
  kind = TweenKindFilter::All;
  includeChildren = false;
  inScene = false;
}

// The game object is resolved only in the last branch, so a missing one matters only for a single
// kind with inScene off; then nothing is paused or resumed.
template <TweenControl Control>
void TweenPauseOrResume<Control>::OnEnter() {
  constexpr bool pause = Control == TweenControl::Pause;
  if (kind == TweenKindFilter::All) {
    if constexpr (pause) Kinetra::KinetraPause();
    else Kinetra::KinetraResume();
  } else if (inScene) {
    if constexpr (pause) Kinetra::KinetraPauseByType(KindText(kind));
    else Kinetra::KinetraResumeByType(KindText(kind));
  } else if (const auto target = ResolveTarget(*this, gameObject)) {
    if constexpr (pause) Kinetra::KinetraPauseByType(target, KindText(kind), includeChildren);
    else Kinetra::KinetraResumeByType(target, KindText(kind), includeChildren);
  }
  // Reached on every path, so a missing target doesn't keep the action running.
  Finish();
}

// The member bodies are defined here and not in the header, so other files link against these two
// instantiations.
template class TweenPauseOrResume<TweenControl::Pause>;
template class TweenPauseOrResume<TweenControl::Resume>;

void TweenStop::Reset() {
  id = NoneParameter<FsmString>();
  kind = TweenKindFilter::All;
  includeChildren = false;
  inScene = false;
}

void TweenStop::OnEnter() {
  // A given id wins over the rest: id "a" with kind All stops by the name "a", not everything.
  if (IsGiven(id)) Kinetra::KinetraStopByName(id->Value);
  else if (kind == TweenKindFilter::All) Kinetra::KinetraStop();
  else if (inScene) Kinetra::KinetraStopByType(KindText(kind));
  else if (const auto target = ResolveTarget(*this, gameObject))
    Kinetra::KinetraStopByType(target, KindText(kind), includeChildren);
  Finish();
}

namespace {

template <class T>
auto Begin(engine::rt::TypeRegistry& reg, std::string_view name, std::string_view classTip) {
  auto builder = BeginTweenAction<T, FsmStateAction>(reg, name, classTip);
  builder.field("gameObject", &T::gameObject);
  // Only TweenStop has an id; for the other two the test fails and the field is left out.
  if constexpr (requires { &T::id; }) builder.field("id", &T::id);
  builder.field("kind", &T::kind).field("includeChildren", &T::includeChildren).field("inScene", &T::inScene);
  return builder;
}

}  // namespace

void RegisterTweenControlActions(engine::rt::TypeRegistry& reg) {
  Begin<TweenPause>(reg, "TweenPause", "Pause an Kinetra action.");
  Begin<TweenResume>(reg, "TweenResume", "Resume an Kinetra action.");
  Begin<TweenStop>(reg, "TweenStop", "Stop an Kinetra action.");
}

}  // namespace ludomat::tween
