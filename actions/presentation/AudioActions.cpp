/*
 * Implements the audio actions and registers them with their fields. Apart from the listener's
 * volume, each one resolves a target object or a position and plays on it or changes the
 * AudioSource found there; when the lookup finds nothing, the sound is left alone and a one-step
 * action still finishes. AudioPlay keeps the source it found and polls it on every update until
 * the sound ends. SetAudioPitch and SetAudioVolume run the same DoSet on entry and on update, and
 * the sounds at a position go through PlayAt. Reset also serves the constructors, so new and reset
 * actions hold the same parameters.
 */
#include "actions/presentation/AudioActions.h"

#include <string>

#include "actions/ActionTexts.h"
#include "actions/foundation/CompareHelpers.h"
#include "actions/foundation/EveryFrame.h"
#include "actions/world/WorldActionHelpers.h"
#include "engine/runtime/TypeBuilder.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hosting/ActionCategory.h"
#include "hosting/ActionUtil.h"
#include "hosting/DesignerAttributes.h"
#include "hosting/HostingTexts.h"

namespace ludomat::actions {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Ref;

namespace {

// The object parameter's value when it is an AudioClip.
Ref<AudioClip> ClipOf(const Var<FsmObject>& parameter) {
  // The parameter can hold any engine object, so the cast happens here, and callers test the
  // result with exists() before they play it.
  const Ref<engine::Object> value = ValueOf(parameter);
  return value.exists() ? value.as<AudioClip>() : Ref<AudioClip>();
}

// The target's source, looked up on every entry.
Ref<AudioSource> SourceOf(const FsmStateAction& action, const std::shared_ptr<FsmOwnerRef>& gameObject) {
  // Two lookups can fail, the target and its component; both end in an empty reference, so callers
  // need only one test.
  const Ref<GameObject> target = TargetOf(action, gameObject);
  return target.exists() ? target->GetComponent<AudioSource>() : Ref<AudioSource>();
}

// Plays the clip at the position parameter, or else at the target's position.
void PlayAt(const FsmStateAction& action, const Ref<AudioClip>& clip, const Var<FsmVector3>& position,
            const std::shared_ptr<FsmOwnerRef>& gameObject, const Var<FsmFloat>& volume) {
  engine::Vector3 at;
  // A given position wins outright: it is used as it stands, not as an offset from the target, and
  // the target is not even looked up.
  if (Given(position)) {
    at = position->Value;
  } else {
    const Ref<GameObject> target = TargetOf(action, gameObject);
    // With neither a position nor a target there is no place to play at, so the call ends
    // silently.
    if (!target.exists()) return;
    at = target->transformPtr()->position();
  }
  AudioSource::PlayClipAtPoint(clip, at, ValueOf(volume));
}

}  // namespace

// ---- sources ------------------------------------------------------------------------------

void AudioPlay::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  volume = 1.0f;
  // An object parameter that is present but holds nothing: ClipOf finds no clip in it, so a fresh
  // action plays the source's own clip.
  oneShotClip = Var<FsmObject>(std::make_shared<FsmObject>());
  finishedEvent = nullptr;
}

void AudioPlay::OnEnter() {
  // Kept in a field because OnUpdate has to watch the same source that was started here, even if
  // the target parameter changes meanwhile.
  source_ = SourceOf(*this, gameObject);
  if (!source_.exists()) {
    Finish();
    return;
  }
  const Ref<AudioClip> clip = ClipOf(oneShotClip);
  // Without a clip the source plays its own and takes the volume as its setting; with one, the
  // volume goes along with the one-shot call, as 1 when not given. Neither branch finishes the
  // action: OnUpdate does that.
  if (!clip.exists()) {
    source_->Play();
    if (Given(volume)) source_->setVolume(volume->Value);
  } else {
    source_->PlayOneShot(clip, Given(volume) ? volume->Value : 1.0f);
  }
}

void AudioPlay::OnUpdate() {
  // The source can be destroyed while it plays. The action then finishes without its finished
  // event, since the sound did not end by itself.
  if (!source_.exists()) {
    Finish();
    return;
  }
  if (source_->isPlaying()) {
    // A volume variable can fade the playing sound; a constant one is not rewritten.
    if (Given(volume) && volume->Value != source_->volume()) source_->setVolume(volume->Value);
    return;
  }
  // Reached on the first update that finds the source silent, so the event comes up to one frame
  // after the actual end.
  SendIfSet(*this, finishedEvent);
  Finish();
}

void AudioPause::Reset() { gameObject = std::make_shared<FsmOwnerRef>(); }
void AudioPause::OnEnter() {
  // A target without a source is no error here: nothing is paused and the action finishes all the
  // same.
  if (const auto source = SourceOf(*this, gameObject); source.exists()) source->Pause();
  Finish();
}

void AudioStop::Reset() { gameObject = std::make_shared<FsmOwnerRef>(); }
void AudioStop::OnEnter() {
  if (const auto source = SourceOf(*this, gameObject); source.exists()) source->Stop();
  Finish();
}

void AudioMute::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  mute = false;
}
void AudioMute::OnEnter() {
  if (const auto source = SourceOf(*this, gameObject); source.exists()) source->setMute(ValueOf(mute));
  Finish();
}

// ---- setters ------------------------------------------------------------------------------

void SetAudioClip::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  audioClip = Var<FsmObject>(std::make_shared<FsmObject>());
}
void SetAudioClip::OnEnter() {
  // UpdateCache has to succeed before GetAudioSource is used. A value that is not a clip reaches
  // setClip as an empty reference.
  if (UpdateCache(TargetOf(*this, gameObject))) GetAudioSource()->setClip(ClipOf(audioClip));
  Finish();
}

void SetAudioLoop::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  loop = false;
}
void SetAudioLoop::OnEnter() {
  if (UpdateCache(TargetOf(*this, gameObject))) GetAudioSource()->setLoop(ValueOf(loop));
  Finish();
}

void SetAudioPitch::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  pitch = 1.0f;
  everyFrame = false;
}
void SetAudioPitch::DoSet() {
  // The target is resolved on each call, so with everyFrame a changed target is followed. A pitch
  // that is not given leaves the source's own pitch untouched.
  if (UpdateCache(TargetOf(*this, gameObject)) && Given(pitch)) GetAudioSource()->setPitch(pitch->Value);
}
void SetAudioPitch::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoSet(); }); }
void SetAudioPitch::OnUpdate() { DoSet(); }

void SetAudioVolume::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  volume = 1.0f;
  everyFrame = false;
}
void SetAudioVolume::DoSet() {
  // Same order as in SetAudioPitch: the cache is refreshed first, and the source is written only
  // when there is a volume to write.
  if (UpdateCache(TargetOf(*this, gameObject)) && Given(volume)) GetAudioSource()->setVolume(volume->Value);
}
void SetAudioVolume::OnEnter() { EveryFrame::Enter(*this, everyFrame, [this] { DoSet(); }); }
void SetAudioVolume::OnUpdate() { DoSet(); }

void SetGameVolume::Reset() {
  volume = 1.0f;
  everyFrame = false;
}
void SetGameVolume::OnEnter() {
  // The listener's volume is global, so there is no target to resolve and no source to cache;
  // entry and update make the same call.
  EveryFrame::Enter(*this, everyFrame, [this] { engine::AudioListener::setVolume(ValueOf(volume)); });
}
void SetGameVolume::OnUpdate() { engine::AudioListener::setVolume(ValueOf(volume)); }

// ---- sounds at a position -----------------------------------------------------------------

void PlaySound::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  // Starts as none, not as zero: a zero vector would count as given and send every sound to the
  // world origin instead of the target.
  position = NoneVar<FsmVector3>();
  clip = Var<FsmObject>(std::make_shared<FsmObject>());
  volume = 1.0f;
}

void PlaySound::OnEnter() {
  const Ref<AudioClip> sound = ClipOf(clip);
  // The missing clip is the one case reported in the log; a missing target inside PlayAt passes
  // without a message. The action finishes either way.
  if (!sound.exists()) LogWarning(texts::kPlaySoundNoClip);
  else PlayAt(*this, sound, position, gameObject, volume);
  Finish();
}

void PlayRandomSound::Reset() {
  gameObject = std::make_shared<FsmOwnerRef>();
  position = NoneVar<FsmVector3>();
  // Three empty slots with three equal weights, so clips and weights start out the same length.
  audioClips.assign(3, Ref<AudioClip>());
  weights = {1.0f, 1.0f, 1.0f};
  volume = 1.0f;
}

void PlayRandomSound::OnEnter() {
  if (!audioClips.empty()) {
    // The draw looks at the weights alone and knows nothing of the clips. With 3 clips and 4
    // weights it can return 3, which fails the size test below.
    const int index = ActionUtil::GetRandomWeightedIndex(weights);
    // A weight beyond the clips (a longer weights list) plays nothing.
    if (index >= 0 && static_cast<std::size_t>(index) < audioClips.size()) {
      const Ref<AudioClip>& sound = audioClips[static_cast<std::size_t>(index)];
      // An empty slot can be drawn too; the action then stays silent for this entry and does not
      // draw again.
      if (sound.exists()) PlayAt(*this, sound, position, gameObject, volume);
    }
  }
  Finish();
}

// ---- registration -------------------------------------------------------------------------

void RegisterAudioActions(engine::rt::TypeRegistry& reg) {
  constexpr std::string_view ns = texts::kActionsNamespace;
  const auto category = ActionCategoryAttribute(ActionCategory::Audio);
  const auto required = ParamRequiredAttribute();
  // Tells the registry that an FsmObject field is meant for an AudioClip, which its C++ type does
  // not say. The audioClips list below goes without it, because its elements are already typed as
  // AudioClip references.
  const auto clipType = ParamObjectTypeAttribute(engine::rt::TypeRef::Of<AudioClip>());

  reg.type<AudioPlay>(ns, "AudioPlay")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &AudioPlay::gameObject, required)
      .field("volume", &AudioPlay::volume)
      .field("oneShotClip", &AudioPlay::oneShotClip, clipType)
      .field("finishedEvent", &AudioPlay::finishedEvent);
  reg.type<AudioPause>(ns, "AudioPause")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &AudioPause::gameObject, required);
  reg.type<AudioStop>(ns, "AudioStop")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &AudioStop::gameObject, required);
  reg.type<AudioMute>(ns, "AudioMute")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &AudioMute::gameObject, required)
      .field("mute", &AudioMute::mute, required);
  // The base given here has to match the C++ base: the setters that cache their source name
  // CachedComponentAction, the other actions FsmStateAction.
  reg.type<SetAudioClip>(ns, "SetAudioClip")
      .base<CachedComponentAction<AudioSource>>()
      .attributes(category)
      .field("gameObject", &SetAudioClip::gameObject, required)
      .field("audioClip", &SetAudioClip::audioClip, clipType);
  reg.type<SetAudioLoop>(ns, "SetAudioLoop")
      .base<CachedComponentAction<AudioSource>>()
      .attributes(category)
      .field("gameObject", &SetAudioLoop::gameObject, required)
      .field("loop", &SetAudioLoop::loop);
  reg.type<SetAudioPitch>(ns, "SetAudioPitch")
      .base<CachedComponentAction<AudioSource>>()
      .attributes(category)
      .field("gameObject", &SetAudioPitch::gameObject, required)
      .field("pitch", &SetAudioPitch::pitch)
      .field("everyFrame", &SetAudioPitch::everyFrame);
  reg.type<SetAudioVolume>(ns, "SetAudioVolume")
      .base<CachedComponentAction<AudioSource>>()
      .attributes(category)
      .field("gameObject", &SetAudioVolume::gameObject, required)
      .field("volume", &SetAudioVolume::volume)
      .field("everyFrame", &SetAudioVolume::everyFrame);
  reg.type<SetGameVolume>(ns, "SetGameVolume")
      .base<FsmStateAction>()
      .attributes(category)
      .field("volume", &SetGameVolume::volume, required)
      .field("everyFrame", &SetGameVolume::everyFrame);
  reg.type<PlaySound>(ns, "PlaySound")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &PlaySound::gameObject)
      .field("position", &PlaySound::position)
      .field("clip", &PlaySound::clip, required, clipType)
      .field("volume", &PlaySound::volume);
  reg.type<PlayRandomSound>(ns, "PlayRandomSound")
      .base<FsmStateAction>()
      .attributes(category)
      .field("gameObject", &PlayRandomSound::gameObject)
      .field("position", &PlayRandomSound::position)
      .field("audioClips", &PlayRandomSound::audioClips, required)
      .field("weights", &PlayRandomSound::weights)
      .field("volume", &PlayRandomSound::volume);
}

}  // namespace ludomat::actions
