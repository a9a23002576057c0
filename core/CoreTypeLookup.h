#pragma once
// Type lookups shared by the variable classes (internal to the kit).

#include <memory>
#include <string_view>

#include "engine/runtime/Box.h"

namespace engine {
class Object;
}
namespace engine::rt {
class Type;
}

namespace ludomat::detail {

// The kit-wide lookup of a type by its stored full name (none when nothing matches).
const engine::rt::Type* GlobalType(std::string_view fullName);
// UnityEngine.Object, UnityEngine.GameObject, UnityEngine.Material, UnityEngine.Texture
// and the placeholder enumeration; none while not registered.
const engine::rt::Type* EngineObjectType();
const engine::rt::Type* GameObjectType();
const engine::rt::Type* MaterialType();
const engine::rt::Type* TextureType();
const engine::rt::Type* PlaceholderEnumType();

// The engine object in a box (a destroyed one too); none for anything else.
std::shared_ptr<engine::Object> AsEngineObject(const engine::rt::Box& value);
// The object's class is `type` or derives from it.
bool IsInstanceOf(const engine::Object* object, const engine::rt::Type* type);

// The runtime's Convert.ToInt32 of a boxed value: numbers round half to even and
// saturate (NaN gives 0), enumeration values give their number, texts are parsed, none
// gives 0; anything else raises InvalidCastException.
std::int32_t ConvertToInt32(const engine::rt::Box& value);

[[noreturn]] void ThrowInvalidCast();

}  // namespace ludomat::detail
