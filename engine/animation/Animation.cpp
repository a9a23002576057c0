/*
 * Plays clips by name and writes their blended result into the animated objects once a frame.
 * Play, CrossFade and Blend only change a state's enabled flag, weight and fade; Step later
 * advances the enabled states, applies the pose, stops the ended ones and then starts queued
 * plays. ApplyPose binds each state's curves to a channel list shared by the component, sums the
 * weighted values per channel and hands the totals to the pose. A state's bindings are indexes
 * into that list, so they mean nothing to another component.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/player/Engine.h"
#include "engine/player/Player.h"
#include "engine/player/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// A Once clip counts as ended within this much of its length (sums of frame times are
// not exact).
constexpr float kEndTolerance = 1e-5f;

// Zero means that no hook is installed. The reset callback is registered once, when the static is
// first initialized, and it makes the next EnsureHook add the hook again.
int& HookId() {
  static int id = [] {
    Engine::AddResetHook([] { HookId() = 0; });
    return 0;
  }();
  return id;
}

void EnsureHook() {
  if (HookId() == 0) HookId() = Player::AddHook(PlayerPhase::Animation, [] { Animation::StepAll(); });
}

bool StopsAtEnd(WrapMode mode) { return mode == WrapMode::Default || mode == WrapMode::Once; }

// The curve's keys between `from` and `to` seconds, moved to start at 0, with the values
// at both ends.
AnimationCurve Trim(const AnimationCurve& curve, float from, float to, bool addLoopFrame, float frame) {
  std::vector<Keyframe> keys;
  // The ends are evaluated rather than copied, because a cut rarely falls on a key. The strict
  // comparisons below leave out keys lying exactly on an end, which would otherwise appear twice.
  keys.emplace_back(0.0f, curve.Evaluate(from));
  for (const auto& k : curve.keys())
    if (k.time > from && k.time < to) keys.push_back(Keyframe(k.time - from, k.value, k.inTangent, k.outTangent));
  if (to > from) keys.emplace_back(to - from, curve.Evaluate(to));
  if (addLoopFrame) keys.emplace_back(to - from + frame, curve.Evaluate(from));
  AnimationCurve out(std::move(keys));
  out.setPreWrapMode(curve.preWrapMode());
  out.setPostWrapMode(curve.postWrapMode());
  return out;
}

}  // namespace

Animation::Animation(const Animation& other)
    : Behaviour(other),
      wrapMode_(other.wrapMode_),
      clip_(other.clip_),
      animations_(other.animations_),
      playAutomatically_(other.playAutomatically_) {
  states_.reserve(other.states_.size());
  for (const auto& state : other.states_) {
    auto copy = std::make_shared<AnimationState>(*state);
    // The bindings index the source's channels, which are not copied, so the copy must bind again
    // against its own object. The queue and the autoplay flag are not copied either.
    copy->bound = false;
    states_.push_back(std::move(copy));
  }
}

void Animation::EngineAwake() {
  // A name that already has a state is skipped, so the default clip wins over a listed clip of the
  // same name, and states added before waking are kept.
  if (clip_.exists() && !(*this)[clip_->name()]) AddClip(clip_, clip_->name());
  for (const auto& c : animations_)
    if (c.exists() && !(*this)[c->name()]) AddClip(c, c->name());
}

void Animation::EngineEnable() {
  EnsureHook();
  // The flag limits automatic play to the first enable with a default clip; disabling and enabling
  // again does not restart it.
  if (playAutomatically_ && !autoPlayed_ && clip_.exists()) {
    autoPlayed_ = true;
    Play();
  }
}

void Animation::AddClip(const Ref<AnimationClip>& clip, const std::string& newName) {
  if (!clip.exists()) return;
  const WrapMode mode = clip->wrapMode() != WrapMode::Default ? clip->wrapMode() : wrapMode_;
  auto state = std::make_shared<AnimationState>(clip, newName, mode);
  auto found = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name() == newName; });
  // Replacing in place keeps the list order and the uniqueness of names that lookup relies on.
  // Queued plays hold names, so they will find the new state.
  if (found != states_.end())
    *found = std::move(state);
  else
    states_.push_back(std::move(state));
}

void Animation::AddClip(const Ref<AnimationClip>& clip, const std::string& newName, int firstFrame, int lastFrame,
                        bool addLoopFrame) {
  if (!clip.exists()) return;
  const float rate = clip->frameRate() > 0.0f ? clip->frameRate() : 60.0f;
  // At 10 frames per second, frames 5..15 are cut from 0.5 to 1.5 seconds. The new clip is 1.0
  // second long, or 1.1 with the loop frame, and a key at 0.8 moves to 0.3.
  const float from = static_cast<float>(std::max(0, firstFrame)) / rate;
  const float to = static_cast<float>(std::max(firstFrame, lastFrame)) / rate;
  const float frame = 1.0f / rate;
  auto part = AnimationClip::Create(newName, to - from + (addLoopFrame ? frame : 0.0f), clip->wrapMode());
  part->setFrameRate(rate);
  for (const auto& c : clip->curves())
    part->SetCurve(c.path, c.type, c.propertyName, Trim(c.curve, from, to, addLoopFrame, frame));
  AddClip(part, newName);
}

void Animation::RemoveClip(const Ref<AnimationClip>& clip) {
  // Removes each state on this clip, whatever its name. States made from a frame range hold a clip
  // of their own, so removing the source clip leaves them.
  std::erase_if(states_, [&](const auto& s) { return s->clip() == clip; });
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [&](const auto& s) { return s->name() == name; });
}

Ref<AnimationClip> Animation::GetClip(std::string_view name) const {
  const auto state = (*this)[name];
  return state ? state->clip() : Ref<AnimationClip>();
}

std::shared_ptr<AnimationState> Animation::operator[](std::string_view name) const {
  for (const auto& state : states_)
    if (state->name() == name) return state;
  return nullptr;
}

std::string Animation::DefaultClipName() const { return clip_.exists() ? clip_->name() : std::string(); }

void Animation::Start(AnimationState& state, float weight) {
  // A state already playing keeps its time and weight, so a cross-fade to it does not first drop
  // it to 0. For a new start, justStarted makes the next Step show the start time before
  // advancing.
  if (!state.enabled()) {
    state.setEnabled(true);
    state.justStarted = true;
    state.setWeight(weight);
  }
  EnsureHook();
}

void Animation::StopOthers(const AnimationState& keep, PlayMode mode, float fadeLength) {
  for (const auto& s : states_) {
    if (s.get() == &keep || !s->enabled()) continue;
    if (mode != PlayMode::StopAll && s->layer() != keep.layer()) continue;
    if (fadeLength > 0.0f) {
      // A state fading out stays enabled meanwhile, so it still blends and still holds back queued
      // plays.
      s->FadeTo(0.0f, fadeLength, true);
    } else {
      s->setEnabled(false);
      s->setTime(0.0f);
    }
  }
}

bool Animation::Play(std::string_view name, PlayMode mode) {
  const auto state = (*this)[name];
  if (!state) return false;
  StopOthers(*state, mode, 0.0f);
  Start(*state, 1.0f);
  // Start leaves the weight of an already enabled state alone; without this line a state caught in
  // mid-fade at 0.4 would not jump to full weight.
  state->setWeight(1.0f);
  return true;
}

bool Animation::Play(PlayMode mode) { return Play(DefaultClipName(), mode); }

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
  const auto state = (*this)[name];
  if (!state) return;
  if (fadeLength <= 0.0f) {
    Play(name, mode);
    return;
  }
  StopOthers(*state, mode, fadeLength);
  Start(*state, 0.0f);
  state->FadeTo(1.0f, fadeLength, false);
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
  const auto state = (*this)[name];
  if (!state) return;
  Start(*state, 0.0f);
  state->FadeTo(targetWeight, fadeLength, false);
}

void Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
  if (queue == QueueMode::PlayNow) {
    Play(name, mode);
    return;
  }
  // The name is not checked here; RunQueue looks it up at each step and drops the entry if no
  // state has it by then.
  queue_.push_back({std::string(name), queue, mode, false, 0.0f});
  EnsureHook();
}

void Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue, PlayMode mode) {
  if (queue == QueueMode::PlayNow) {
    CrossFade(name, fadeLength, mode);
    return;
  }
  queue_.push_back({std::string(name), queue, mode, true, fadeLength});
  EnsureHook();
}

void Animation::Stop() {
  // Only this overload clears the queue; stopping a single name leaves the queued plays waiting.
  queue_.clear();
  for (const auto& s : states_) Stop(s->name());
}

void Animation::Stop(std::string_view name) {
  const auto state = (*this)[name];
  if (!state) return;
  state->setEnabled(false);
  state->setTime(0.0f);
  state->justStarted = false;
  if (state->fading()) state->setWeight(state->weight());
}

void Animation::Rewind() {
  for (const auto& s : states_) s->setTime(0.0f);
}

void Animation::Rewind(std::string_view name) {
  if (const auto state = (*this)[name]) state->setTime(0.0f);
}

bool Animation::IsPlaying(std::string_view name) const {
  const auto state = (*this)[name];
  // Enabled is all that counts: a state at weight 0 is still playing.
  return state && state->enabled();
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled(); });
}

void Animation::Sample() { ApplyPose(); }

// An entry that must wait does not block later ones, which may start first on another layer.
// Starting an entry enables its state at once, so with A and B queued on one idle layer, A starts
// and B then sees it and waits.
void Animation::RunQueue() {
  for (std::size_t i = 0; i < queue_.size();) {
    const auto state = (*this)[queue_[i].name];
    if (!state) {
      queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const bool othersDone = std::none_of(states_.begin(), states_.end(), [&](const auto& s) {
      return s.get() != state.get() && s->enabled() &&
             (queue_[i].mode == PlayMode::StopAll || s->layer() == state->layer());
    });
    if (!othersDone) {
      ++i;
      continue;
    }
    // Copied before the erase, which would leave a reference into the vector dangling. The rewind
    // below is needed because Play continues from the state's current time.
    const Queued q = queue_[i];
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
    state->setTime(0.0f);
    if (q.crossFade) CrossFade(q.name, q.fadeLength, q.mode);
    else Play(q.name, q.mode);
  }
}

void Animation::Step(float dt) {
  ending_.clear();
  for (const auto& s : states_) {
    if (!s->enabled()) continue;
    s->StepFade(dt);
    // Checked again because the fade step may just have disabled the state.
    if (!s->enabled()) continue;
    if (s->justStarted) {
      s->justStarted = false;
    } else {
      s->setTime(s->time() + dt * s->speed());
    }
    if (StopsAtEnd(s->wrapMode())) {
      const float len = s->length();
      // Forward play ends at the length less the tolerance, so a 1 second clip ends at 0.99999;
      // backward play ends at 0.
      const bool pastEnd = s->speed() >= 0.0f ? s->time() >= len - kEndTolerance : s->time() <= 0.0f;
      if (pastEnd && (len > 0.0f || s->speed() >= 0.0f)) ending_.push_back(s.get());
    }
  }
  // An ending state shows its end pose, then stops and rewinds.
  for (AnimationState* s : ending_) s->setTime(s->speed() >= 0.0f ? s->length() : 0.0f);
  // The pose must be applied before the ended states are disabled, since ApplyPose skips disabled
  // ones. The queue runs last, so a play waiting on those states starts in this step and is first
  // shown in the next.
  ApplyPose();
  for (AnimationState* s : ending_) {
    s->setEnabled(false);
    s->setTime(0.0f);
  }
  RunQueue();
}

void Animation::StepAll() {
  const float dt = Time::deltaTime();
  Object::ForEachObjectOfType<Animation>([dt](Animation& a) {
    if (a.isLive()) a.Step(dt);
    return true;
  });
}

void Animation::Bind(AnimationState& state) {
  const AnimationClip* clip = state.clip().exists() ? state.clip().get() : nullptr;
  // Bindings are reused until the clip's curve version changes, which avoids looking up objects
  // and fields every frame.
  if (state.bound && clip != nullptr && state.boundVersion == clip->curveVersion()) return;
  state.bindings.clear();
  state.bound = true;
  if (clip == nullptr || owner() == nullptr) return;
  state.boundVersion = clip->curveVersion();
  for (const auto& c : clip->curves()) {
    BoundProperty p = BindProperty(*owner(), c);
    if (!p.bound() || !state.Animates(*p.transform)) {
      // The -1 keeps bindings parallel to the clip's curves; ApplyPose pairs the two by index and
      // skips negative entries.
      state.bindings.push_back(-1);
      continue;
    }
    int index = -1;
    for (std::size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].SameAs(p)) index = static_cast<int>(i);
    if (index < 0) {
      index = static_cast<int>(channels_.size());
      // Read before this component first writes the property. rest_ and channels_ grow together
      // and only at the end, so indexes held by other states stay valid.
      rest_.push_back(p.Read());
      channels_.push_back(std::move(p));
    }
    state.bindings.push_back(index);
  }
}

void Animation::ApplyPose() {
  order_.clear();
  for (const auto& s : states_) {
    if (!s->enabled() || !s->clip().exists()) continue;
    Bind(*s);
    order_.push_back(s.get());
  }
  if (order_.empty()) return;
  // Sized only after the loop above, because binding can add channels.
  sums_.assign(channels_.size(), ChannelSum{});
  // Highest layer first; equal layers keep their order (an insertion sort: the list is
  // short, and stable_sort would allocate a buffer every frame).
  for (std::size_t i = 1; i < order_.size(); ++i) {
    AnimationState* s = order_[i];
    std::size_t j = i;
    for (; j > 0 && order_[j - 1]->layer() < s->layer(); --j) order_[j] = order_[j - 1];
    order_[j] = s;
  }
  // Folds one layer into the total. If the upper layer has value 10 at weight 0.3 and the lower 20
  // at weight 1, the first takes 0.3 and adds 3, the second takes the remaining 0.7 and adds 14,
  // giving 17.
  auto closeGroup = [this] {
    for (auto& sum : sums_) {
      if (sum.groupWeight <= 0.0f) continue;
      const float take = std::min(sum.remaining, sum.groupWeight);
      sum.value += sum.groupValue / sum.groupWeight * take;
      sum.remaining -= take;
      sum.groupWeight = 0.0f;
      sum.groupValue = 0.0f;
    }
  };
  for (std::size_t i = 0; i < order_.size(); ++i) {
    AnimationState& s = *order_[i];
    if (i > 0 && order_[i - 1]->layer() != s.layer()) closeGroup();
    const float w = s.weight();
    // Skipped before touching a channel, so a property reached only by states of weight 0 is not
    // written.
    if (w <= 0.0f) continue;
    const auto& curves = s.clip()->curves();
    const float t = s.SampleTime();
    for (std::size_t c = 0; c < curves.size() && c < s.bindings.size(); ++c) {
      const int ch = s.bindings[c];
      if (ch < 0) continue;
      const float v = curves[c].curve.Evaluate(t);
      ChannelSum& sum = sums_[static_cast<std::size_t>(ch)];
      sum.touched = true;
      if (s.blendMode() == AnimationBlendMode::Additive) {
        sum.additive += (v - curves[c].curve.Evaluate(0.0f)) * w;
      } else {
        sum.groupWeight += w;
        sum.groupValue += v * w;
      }
    }
  }
  // The loop closes a layer only when the next one begins, so the last is closed here.
  closeGroup();
  pose_.Clear();
  for (std::size_t ch = 0; ch < sums_.size(); ++ch) {
    const ChannelSum& sum = sums_[ch];
    if (!sum.touched) continue;
    const float used = 1.0f - sum.remaining;
    // With only additive states nothing was used, and the base is the value read at binding.
    // Taking the property's current value instead would pile the offset up frame after frame.
    const float base = used > 0.0f ? sum.value / used : rest_[ch];
    pose_.Set(channels_[ch], base + sum.additive);
  }
  pose_.Apply();
}

}  // namespace engine
