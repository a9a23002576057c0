#pragma once
// Value-type handlers: one stateless object per handled type that writes a value's data
// through a writer and reads it back through a reader; and the process-wide registry
// that finds the handler of a type, of a type hash (as record headers name types) or of
// an older header layout's one-byte legacy code.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Box.h"

namespace engine::rt {
class Type;
}

namespace ludomat::savekit {

class SK7Reader;
class SK7Writer;

// The SuperFastHash of a text's UTF-16 code units, starting from their count; 0 for the
// empty text. Stored in every record header, so it is part of the format.
std::int32_t SK7SuperFastHash(std::string_view text);
// The hash of a type's text form ("System.Int32").
std::int32_t SK7TypeHashOf(const engine::rt::Type& type);

class SK7Type {
 public:
  explicit SK7Type(const engine::rt::Type& handledType);
  virtual ~SK7Type() = default;

  // Writes the data of `value`, a value of the handled type.
  virtual void Write(const engine::rt::Box& value, SK7Writer& writer) = 0;
  // Reads one value's data as a new object. Default: an error naming the type, none.
  virtual engine::rt::Box Read(SK7Reader& reader);
  // Reads one value's data into an existing object. Default: an error, nothing changes.
  virtual void ReadInto(SK7Reader& reader, const engine::rt::Box& target);
  virtual void ReadIntoComponent(SK7Reader& reader, const engine::rt::Box& target) { ReadInto(reader, target); }

  std::uint8_t legacyCode() const { return legacyCode_; }
  std::int32_t typeHash() const { return typeHash_; }
  const engine::rt::Type& handledType() const { return *handledType_; }
  // The handled type's text form.
  const std::string& typeText() const;

 protected:
  std::uint8_t legacyCode_ = 255;

 private:
  std::int32_t typeHash_;
  const engine::rt::Type* handledType_;
};

using SK7TypePtr = std::shared_ptr<SK7Type>;

// Declares a handler class that writes values and reads new ones; the component form
// also reads into an existing object.
#define LUDOMAT_SK7_HANDLER_CLASS(Name, ...)                               \
  class Name final : public SK7Type {                                      \
   public:                                                                 \
    Name();                                                                \
    void Write(const engine::rt::Box& value, SK7Writer& writer) override;  \
    engine::rt::Box Read(SK7Reader& reader) override;                      \
    __VA_ARGS__                                                            \
  };
#define LUDOMAT_SK7_DECLARE_HANDLER(Name) LUDOMAT_SK7_HANDLER_CLASS(Name)
#define LUDOMAT_SK7_DECLARE_COMPONENT_HANDLER(Name) \
  LUDOMAT_SK7_HANDLER_CLASS(Name, void ReadInto(SK7Reader& reader, const engine::rt::Box& target) override;)

class SK7TypeRegistry {
 public:
  // The handler of exactly that type (a new enumeration handler for an enumeration type
  // without one of its own); null when none. The first lookup starts the kit.
  static SK7TypePtr Get(const engine::rt::Type& type);
  static SK7TypePtr GetByHash(std::int32_t hash);
  static SK7TypePtr GetByCode(std::uint8_t code);
  // Enters a handler under its type (replacing one of that type in its place). Before the
  // table exists (the kit not started) it starts the kit first.
  static void Add(SK7TypePtr handler);
  // A new, empty table in place of the old one; the last hit stays.
  static void CreateTable();
  static bool HasTable();
  // The handlers in entry order; empty without a table.
  static std::vector<SK7TypePtr> Handlers();
  static void Reset();
};

}  // namespace ludomat::savekit
