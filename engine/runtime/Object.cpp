#include "engine/runtime/Object.h"

#include "engine/runtime/Type.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine::rt {

namespace {
std::int32_t nextHashCode = 0;
}  // namespace

const Type& Object::GetType() const { return TypeRegistry::Instance().TypeOfObject(*this); }

std::int32_t Object::GetHashCode() const {
  if (hashCode_ == 0) {
    // A fixed odd step spreads consecutive objects over the hash range; 0 stays free to
    // mean "not drawn yet".
    do nextHashCode = static_cast<std::int32_t>(static_cast<std::uint32_t>(nextHashCode) + 0x9E3779B1u);
    while (nextHashCode == 0);
    hashCode_ = nextHashCode;
  }
  return hashCode_;
}

std::string Object::ToString() const { return GetType().FullName(); }

}  // namespace engine::rt
