/*
 * Keeps one static list of tags in the order they were registered. Registering appends to it,
 * unregistering erases by pointer, and the lookups scan it from the front, so the earliest match
 * wins when ids or transforms repeat.
 */
#include "savekit/samples/UniqueIdTag.h"

#include <algorithm>

#include "engine/player/Engine.h"

namespace ludomat::savekit::samples {

namespace {
std::vector<engine::Ref<UniqueIdTag>>& Tags() {
  static std::vector<engine::Ref<UniqueIdTag>> tags;
  // An engine reset destroys objects without their messages: the list goes with them.
  static const int resetHook = engine::Engine::AddResetHook([] { tags.clear(); });
  (void)resetHook;
  return tags;
}
}  // namespace

const std::vector<engine::Ref<UniqueIdTag>>& UniqueIdTag::All() { return Tags(); }

void UniqueIdTag::Register() {
  // The id is taken before the push because NextId reads the last entry: with ids 0, 1 and 2
  // listed this tag gets 3. Once the tag holding 2 has left the list, the next one gets 2 again.
  id = NextId();
  Tags().push_back(engine::RefTo(this));
}

void UniqueIdTag::Unregister() {
  auto& tags = Tags();
  const auto it = std::find_if(tags.begin(), tags.end(), [this](const auto& t) { return t.ptr() == this; });
  if (it != tags.end()) tags.erase(it);
}

std::int32_t UniqueIdTag::NextId() {
  const auto& tags = Tags();
  return tags.empty() ? 0 : tags.back().ptr()->id + 1;
}

engine::Ref<UniqueIdTag> UniqueIdTag::FindByTransform(const engine::Ref<engine::Transform>& transform) {
  if (!transform.exists()) return {};
  for (const auto& tag : Tags())
    if (tag->transform() == transform) return tag;
  return {};
}

engine::Ref<engine::Transform> UniqueIdTag::FindTransformById(std::int32_t wanted) {
  for (const auto& tag : Tags())
    if (tag->id == wanted) return tag->transform();
  return {};
}

}  // namespace ludomat::savekit::samples
