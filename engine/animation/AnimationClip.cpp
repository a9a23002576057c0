#include "engine/animation/AnimationClip.h"

#include <memory>
#include <utility>

#include "engine/scene/ObjectRegistry.h"

namespace engine {

Ref<AnimationClip> AnimationClip::Create(std::string name, float length, WrapMode wrapMode) {
  auto clip = std::make_shared<AnimationClip>();
  clip->setName(std::move(name));
  clip->SetLength(length);
  clip->setWrapMode(wrapMode);
  clip->SetCloner(Object::ClonerFor<AnimationClip>());
  ObjectRegistry::Add(clip);
  return Ref<AnimationClip>(clip);
}

}  // namespace engine
