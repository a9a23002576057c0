/*
 * Stores a tween's named arguments as a flat list searched key by key, so keys match exactly,
 * letter case included, and enumeration follows insertion. Both table builders go through Add,
 * whose refusal of a present key is how they detect duplicates. Cleaning changes the caller's
 * numbers first, then copies the entries into a separate table. Ids are drawn from one generator
 * shared by the whole process.
 */
#include "tween/KinetraArgs.h"

#include <random>

#include "engine/player/Debug.h"
#include "engine/player/Engine.h"
#include "engine/runtime/Text.h"
#include "tween/TweenTexts.h"

namespace ludomat::tween {

using engine::rt::Box;
using engine::rt::BoxKind;

ArgsPtr KinetraArgs::Make(std::initializer_list<std::pair<std::string_view, Box>> entries) {
  auto table = std::make_shared<KinetraArgs>(entries.size());
  for (const auto& [key, value] : entries) table->Set(key, value);
  return table;
}

// The pointer leads into the entry vector, so adding or removing an entry can invalidate it.
const Box* KinetraArgs::Find(std::string_view key) const noexcept {
  for (const Entry& e : entries_)
    if (e.key == key) return &e.value;
  return nullptr;
}

Box* KinetraArgs::Find(std::string_view key) noexcept {
  for (Entry& e : entries_)
    if (e.key == key) return &e.value;
  return nullptr;
}

Box KinetraArgs::Get(std::string_view key) const {
  const Box* box = Find(key);
  return box != nullptr ? *box : Box();
}

bool KinetraArgs::Add(std::string key, Box value) {
  if (Find(key) != nullptr) return false;
  entries_.push_back({std::move(key), std::move(value)});
  return true;
}

void KinetraArgs::Set(std::string_view key, Box value) {
  // Replacing keeps the entry's original place in the enumeration order.
  if (Box* box = Find(key)) {
    *box = std::move(value);
    return;
  }
  entries_.push_back({std::string(key), std::move(value)});
}

bool KinetraArgs::Remove(std::string_view key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->key == key) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

ArgsPtr KinetraArgsFromPairs(const std::vector<Box>& pairs) {
  if (pairs.size() % 2 != 0) {
    engine::Debug::LogError(texts::kOddPairs);
    return nullptr;
  }
  auto table = std::make_shared<KinetraArgs>(pairs.size() / 2);
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i].Kind() != BoxKind::String) {
      engine::Debug::LogError(texts::kPairKeyNotText);
      return nullptr;
    }
    // Keys are compared as written here, so "Time" and "time" both get in; they collide only in
    // KinetraCleanArgs.
    if (!table->Add(pairs[i].AsString(), pairs[i + 1])) {
      engine::Debug::LogError(std::string(texts::kDuplicateKey) + pairs[i].AsString());
      return nullptr;
    }
  }
  return table;
}

ArgsPtr KinetraCleanArgs(const ArgsPtr& args) {
  if (!args) return nullptr;
  for (const KinetraArgs::Entry& e : args->Entries()) {
    // Entries() is not changed in shape by replacing a value in place.
    Box& value = *args->Find(e.key);
    // TryGet unboxes by exact kind, so an Int32 2 must become 2.0f before a float read can find
    // it.
    if (value.Kind() == BoxKind::Int32) value = Box(static_cast<float>(value.AsInt32()));
    else if (value.Kind() == BoxKind::Double) value = Box(static_cast<float>(value.AsDouble()));
  }
  auto cleaned = std::make_shared<KinetraArgs>(args->Entries().size());
  for (const KinetraArgs::Entry& e : args->Entries()) {
    std::string key = engine::rt::ToLowerInvariant(e.key);
    if (!cleaned->Add(key, e.value)) {
      engine::Debug::LogError(std::string(texts::kDuplicateKey) + key);
      return nullptr;
    }
  }
  return cleaned;
}

namespace {
std::mt19937& IdSequence() {
  // The initializer runs once, on first use, so the reset hook is registered a single time.
  // Reseeding with default_seed restores the state of a newly constructed generator.
  static std::mt19937 sequence = [] {
    engine::Engine::AddResetHook([] { IdSequence().seed(std::mt19937::default_seed); });
    return std::mt19937();
  }();
  return sequence;
}
}  // namespace

std::string KinetraGenerateId() {
  // Both bounds are inclusive: 61 characters give indices 0 to 60.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(kIdAlphabet.size()) - 1);
  std::string id;
  id.reserve(kIdLength);
  for (std::size_t i = 0; i < kIdLength; ++i) id.push_back(kIdAlphabet[static_cast<std::size_t>(pick(IdSequence()))]);
  return id;
}

}  // namespace ludomat::tween
