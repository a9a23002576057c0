/*
 * Finds the handler for a runtime type, by the type itself, by a hash of its full name or by a
 * one-byte code. The handlers sit in one process-wide table, reached through S(), which discards
 * it when the engine's type registry has been rebuilt. Lookups and Add go through EnsureTable,
 * which starts the kit if there is no table, and lookups try the last handler found before
 * scanning. CreateTable has to run before handlers can be added.
 */
#include "savekit/SK7Type.h"

#include <optional>

#include "engine/player/Debug.h"
#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"
#include "savekit/SK7Api.h"
#include "savekit/SK7KitState.h"
#include "savekit/SK7ValueTypes.h"
#include "savekit/SaveKitTexts.h"

namespace ludomat::savekit {

namespace {

// UTF-8 to UTF-16 code units (an invalid byte counts as one unit of its own value).
std::vector<std::uint16_t> CodeUnits(std::string_view text) {
  std::vector<std::uint16_t> units;
  units.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = c;
    std::size_t n = 1;
    if (c >= 0xF0) {
      n = 4;
      cp = c & 0x07u;
    } else if (c >= 0xE0) {
      n = 3;
      cp = c & 0x0Fu;
    } else if (c >= 0xC0) {
      n = 2;
      cp = c & 0x1Fu;
    }
    // A sequence cut off by the end of the text is not decoded: its lead byte stands alone, so a
    // final 0xC3 becomes the unit 0x00C3.
    if (n > 1 && i + n <= text.size()) {
      for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    } else {
      n = 1;
      cp = c;
    }
    // Code points above 16 bits become a surrogate pair. 0x1F600 less 0x10000 is 0xF600, whose
    // upper bits give 0xD83D and whose low ten bits give 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(cp));
    }
    i += n;
  }
  return units;
}

struct RegistryState {
  // The table in entry order; absent until the kit starts.
  std::optional<std::vector<SK7TypePtr>> table;
  std::uint64_t generation = 0;  // of the type registry the table's types belong to
  SK7TypePtr lastHit;
};

RegistryState& S() {
  static RegistryState state;
  EnsureKitResetHook();
  // Types of a type registry that was rebuilt since are gone: so is the table.
  if (state.table && state.generation != engine::rt::TypeRegistry::Generation()) {
    state.table.reset();
    state.lastHit.reset();
  }
  return state;
}

bool EnsureTable() {
  if (!S().table) SK7Api::Initialize();
  // Asked again after Initialize, as the table may still be absent; lookups then return null and
  // Add does nothing.
  return S().table.has_value();
}

template <class Field>
SK7TypePtr Walk(Field field) {
  if (!EnsureTable()) return nullptr;
  RegistryState& s = S();
  if (s.lastHit && field(*s.lastHit)) return s.lastHit;
  for (const auto& handler : *s.table)
    if (field(*handler)) return s.lastHit = handler;
  return nullptr;
}

}  // namespace

// Hashes UTF-16 units, not UTF-8 bytes, in pairs, starting from the unit count; an odd last unit
// is mixed in separately. For "A", h starts at 1, becomes 66, then 135234 after the shift by 11
// and 135235 after the shift by 17, before the final mixing. Unsigned arithmetic makes overflow
// wrap as intended. Changing any step changes the hashes, and values obtained earlier would no
// longer find their handler.
std::int32_t SK7SuperFastHash(std::string_view text) {
  if (text.empty()) return 0;
  const std::vector<std::uint16_t> units = CodeUnits(text);
  const auto n = static_cast<std::uint32_t>(units.size());
  std::uint32_t h = n;
  for (std::uint32_t i = 0; i + 1 < n; i += 2) {
    h += units[i];
    const std::uint32_t t = (static_cast<std::uint32_t>(units[i + 1]) << 11) ^ h;
    h = (h << 16) ^ t;
    h += h >> 11;
  }
  if (n % 2 == 1) {
    h += units[n - 1];
    h ^= h << 11;
    h += h >> 17;
  }
  h ^= h << 3;
  h += h >> 5;
  h ^= h << 4;
  h += h >> 17;
  h ^= h << 25;
  h += h >> 6;
  return static_cast<std::int32_t>(h);
}

std::int32_t SK7TypeHashOf(const engine::rt::Type& type) { return SK7SuperFastHash(type.FullName()); }

// Keeps a pointer to the type without owning it, so the type must outlive the handler.
SK7Type::SK7Type(const engine::rt::Type& handledType)
    : typeHash_(SK7TypeHashOf(handledType)), handledType_(&handledType) {}

const std::string& SK7Type::typeText() const { return handledType_->FullName(); }

// Reached by handlers that do not override it: logs an error and returns an empty box instead of
// throwing.
engine::rt::Box SK7Type::Read(SK7Reader&) {
  engine::Debug::LogError(std::string(texts::kTypeReadBefore) + typeText() + std::string(texts::kTypeReadAfter));
  return {};
}

void SK7Type::ReadInto(SK7Reader&, const engine::rt::Box&) {
  engine::Debug::LogError(std::string(texts::kTypeReadIntoBefore) + typeText() +
                          std::string(texts::kTypeReadIntoAfter));
}

SK7TypePtr SK7TypeRegistry::Get(const engine::rt::Type& type) {
  if (!EnsureTable()) return nullptr;
  RegistryState& s = S();
  // Types are compared by address, not by name.
  if (s.lastHit && &s.lastHit->handledType() == &type) return s.lastHit;
  s.lastHit.reset();
  for (const auto& handler : *s.table)
    if (&handler->handledType() == &type) return s.lastHit = handler;
  // An enum without a handler of its own gets a new general one on each call, which is neither
  // added to the table nor remembered.
  if (type.IsEnum()) return std::make_shared<SK7EnumType>();
  return nullptr;
}

SK7TypePtr SK7TypeRegistry::GetByHash(std::int32_t hash) {
  return Walk([hash](const SK7Type& h) { return h.typeHash() == hash; });
}

SK7TypePtr SK7TypeRegistry::GetByCode(std::uint8_t code) {
  return Walk([code](const SK7Type& h) { return h.legacyCode() == code; });
}

void SK7TypeRegistry::Add(SK7TypePtr handler) {
  if (!handler || !EnsureTable()) return;
  for (auto& existing : *S().table)
    if (&existing->handledType() == &handler->handledType()) {
      // A handler for the same type takes over the old one's place, so table order stays as it
      // was.
      existing = std::move(handler);
      return;
    }
  S().table->push_back(std::move(handler));
}

void SK7TypeRegistry::CreateTable() {
  RegistryState& s = S();
  s.table.emplace();
  // Recorded along with the table, since S() would otherwise drop the new table at its next call.
  s.generation = engine::rt::TypeRegistry::Generation();
}

bool SK7TypeRegistry::HasTable() { return S().table.has_value(); }

// Returns a copy, and an empty list when there is no table; unlike the lookups, it does not start
// the kit.
std::vector<SK7TypePtr> SK7TypeRegistry::Handlers() {
  const RegistryState& s = S();
  return s.table ? *s.table : std::vector<SK7TypePtr>{};
}

void SK7TypeRegistry::Reset() {
  RegistryState& s = S();
  s.table.reset();
  s.lastHit.reset();
}

}  // namespace ludomat::savekit
