/*
 * Keeps the records in a vector, for their order, and finds them through a map from tag to vector
 * index. Entries are replaced but not removed, so an index stays right once given. A missing tag
 * is logged and gives an empty result.
 */
#include "savekit/SK7Data.h"

#include "engine/player/Debug.h"
#include "engine/runtime/Exceptions.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

void SK7Data::Set(const std::string& tag, engine::rt::Box value) {
  if (const auto it = positions_.find(tag); it != positions_.end()) {
    values_[it->second].second = std::move(value);
    return;
  }
  // The size before the append is the new entry's index, so this line comes first: with two
  // records held, the third tag maps to 2.
  positions_.emplace(tag, values_.size());
  values_.emplace_back(tag, std::move(value));
}

std::vector<std::string> SK7Data::GetTags() const {
  std::vector<std::string> tags;
  tags.reserve(values_.size());
  for (const auto& [tag, value] : values_) tags.push_back(tag);
  return tags;
}

engine::rt::Box SK7Data::LoadBoxed(const std::string& tag) const {
  const auto it = positions_.find(tag);
  if (it == positions_.end()) {
    engine::Debug::LogError(texts::kDataTagMissing);
    return {};
  }
  return values_[it->second].second;
}

const SK7Collection* SK7Data::LoadCollection(const std::string& tag, SK7Shape shape) const {
  const auto it = positions_.find(tag);
  if (it == positions_.end()) {
    engine::Debug::LogError(texts::kDataTagMissing);
    return nullptr;
  }
  const engine::rt::Box& value = values_[it->second].second;
  const auto* boxed =
      value.Kind() == engine::rt::BoxKind::Object ? dynamic_cast<const SK7BoxedCollection*>(value.AsObject().get()) : nullptr;
  if (!boxed || boxed->collection().shape != shape)
    throw engine::rt::InvalidCastException("Specified cast is not valid.");
  // Points into the stored value, so do not keep it across a Set of the same tag.
  return &boxed->collection();
}

}  // namespace ludomat::savekit
