/*
 * Reads, writes and calls C++ members through boxed values. An operation checks the accessor's
 * abilities and the argument count where these apply, turns the target box into a raw object
 * pointer, and hands that pointer to the accessor. The accessor reports a value that does not fit
 * through a flag or a bool, which the raising forms turn into an exception and the Try forms into
 * false. Declared types are resolved on first use and cached in the member, so describing a member
 * does not need its types to be resolved yet.
 */
#include "engine/runtime/Member.h"

#include "engine/runtime/Exceptions.h"
#include "engine/runtime/TypeRegistry.h"

namespace engine::rt {

namespace {

const char* KindWord(MemberKind kind) {
  switch (kind) {
    case MemberKind::Field: return "Field";
    case MemberKind::Property: return "Property";
    case MemberKind::Method: return "Method";
    case MemberKind::Event: return "Event";
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return "Member";
}

std::string TypeNameOf(const Box& value) {
  // A box without a type, such as a none value, is named "null" in the messages.
  const Type* t = value.GetType();
  return t != nullptr ? t->FullName() : std::string("null");
}

[[noreturn]] void ThrowDoesNotFit(const Box& value, const Type& expected) {
  throw ArgumentException("Object of type '" + TypeNameOf(value) + "' cannot be converted to type '" +
                          expected.FullName() + "'.");
}

// The match is exact, with no optional arguments: two given for three expected raises. Accessors
// read their span by position and count on this check having run first.
void CheckCount(std::size_t given, std::size_t expected) {
  if (given != expected) throw TargetParameterCountException("Parameter count mismatch.");
}

}  // namespace

// Only the address of the declaring type is kept, so that Type must outlive the member.
MemberInfo::MemberInfo(MemberKind kind, std::string name, const Type& declaringType, bool isStatic)
    : kind_(kind), name_(std::move(name)), declaringType_(&declaringType), static_(isStatic) {}

MemberInfo::~MemberInfo() = default;

// Success is told by the return value and not by the pointer, because a static member succeeds
// with a null object. A value type needs a box of exactly the declaring type; a class accepts an
// object that casts to it.
bool MemberInfo::TryTargetPointer(const Box& target, void*& object) const noexcept {
  object = nullptr;
  if (static_) return true;
  const Type& declaring = *declaringType_;
  if (declaring.IsValueType()) {
    if (target.Kind() != BoxKind::Value || target.GetType() != &declaring) return false;
    // Points into the box's own storage, so a setter or method that writes through it changes the
    // caller's box and no other copy. The const is dropped because reading and writing share this
    // path.
    object = const_cast<void*>(target.ValuePtr());
    return true;
  }
  if (target.Kind() != BoxKind::Object) return false;
  // The cast gives null for an object of another class. The result is a plain pointer that owns
  // nothing, so the target box has to stay alive through the accessor call.
  object = declaring.CastFromObject(target.AsObject().get());
  return object != nullptr;
}

void* MemberInfo::TargetPointer(const Box& target) const {
  void* object = nullptr;
  if (TryTargetPointer(target, object)) return object;
  // Tested only after the lookup has failed, so a static member accepts a none target. It
  // separates a missing target from one of the wrong type, and the two raise different exceptions.
  if (target.IsNone()) throw TargetException(std::string("Non-static ") + KindWord(kind_) + " requires a target.");
  throw ArgumentException(std::string(KindWord(kind_)) + " '" + name_ + "' defined on type '" +
                          declaringType_->FullName() + "' is not a member of the target object, which is of type '" +
                          TypeNameOf(target) + "'.");
}

// The cache refers to the calling member's own pointer and is filled only on success. An
// unresolved type gives System.Object for this call, and the next call tries again.
const Type& MemberInfo::ResolvedOrObject(const Type*& cache, const Type* resolved) const {
  if (resolved != nullptr) {
    cache = resolved;
    return *resolved;
  }
  return *TypeRegistry::Instance().Core().Object;
}

// --- fields --------------------------------------------------------------------------------

FieldInfo::FieldInfo(std::string name, const Type& declaringType, bool isStatic, std::unique_ptr<FieldAccess> access)
    : MemberInfo(MemberKind::Field, std::move(name), declaringType, isStatic), access_(std::move(access)) {}

const Type& FieldInfo::FieldType() const {
  if (type_ != nullptr) return *type_;
  return ResolvedOrObject(type_, access_->ResolveType());
}

Box FieldInfo::GetValue(const Box& target) const { return access_->Get(TargetPointer(target)); }

void FieldInfo::SetValue(Box& target, const Box& value) const {
  void* object = TargetPointer(target);
  // The field's type is needed only for the message, so it is not resolved on a successful write.
  if (!access_->Set(object, value)) ThrowDoesNotFit(value, FieldType());
}

// The function is noexcept, so an exception from the accessor has to be caught here or it would
// end the program. When the target does not match, the output box is left as it was.
bool FieldInfo::TryGetValue(const Box& target, Box& value) const noexcept {
  void* object = nullptr;
  if (!TryTargetPointer(target, object)) return false;
  try {
    value = access_->Get(object);
    return true;
  } catch (...) {
    return false;
  }
}

bool FieldInfo::TrySetValue(Box& target, const Box& value) const noexcept {
  void* object = nullptr;
  if (!TryTargetPointer(target, object)) return false;
  try {
    // False covers both a value that does not fit and an accessor that threw; the caller cannot
    // tell them apart.
    return access_->Set(object, value);
  } catch (...) {
    return false;
  }
}

// --- properties ----------------------------------------------------------------------------

PropertyInfo::PropertyInfo(std::string name, const Type& declaringType, bool isStatic,
                           std::unique_ptr<PropertyAccess> access)
    : MemberInfo(MemberKind::Property, std::move(name), declaringType, isStatic), access_(std::move(access)) {}

const Type& PropertyInfo::PropertyType() const {
  if (type_ != nullptr) return *type_;
  return ResolvedOrObject(type_, access_->ResolveType());
}

std::vector<const Type*> PropertyInfo::GetIndexParameters() const {
  std::vector<const Type*> out;
  // Entries are passed on as the accessor resolves them, without the System.Object fallback that
  // PropertyType has.
  for (std::size_t i = 0; i < access_->IndexCount(); ++i) out.push_back(access_->ResolveIndexType(i));
  return out;
}

Box PropertyInfo::GetValue(const Box& target, std::span<const Box> index) const {
  // Checked in this order: getter, index count, target. A write-only property therefore reports
  // its missing getter even when the target is none as well.
  if (!CanRead()) throw ArgumentException("Property get method not found.");
  CheckCount(index.size(), access_->IndexCount());
  void* object = TargetPointer(target);
  // Starts true because the accessor only ever clears it. When it is cleared, the returned box is
  // dropped and the call raises.
  bool fits = true;
  Box value = access_->Get(object, index, fits);
  if (!fits) throw ArgumentException("An index of property '" + Name() + "' does not fit its type.");
  return value;
}

void PropertyInfo::SetValue(Box& target, const Box& value, std::span<const Box> index) const {
  if (!CanWrite()) throw ArgumentException("Property set method not found.");
  CheckCount(index.size(), access_->IndexCount());
  void* object = TargetPointer(target);
  bool fits = true;
  access_->Set(object, index, value, fits);
  // One flag covers the index entries and the value alike.
  if (!fits) ThrowDoesNotFit(value, PropertyType());
}

// --- methods -------------------------------------------------------------------------------

MethodInfo::MethodInfo(std::string name, const Type& declaringType, bool isStatic, std::unique_ptr<MethodAccess> access)
    : MemberInfo(MemberKind::Method, std::move(name), declaringType, isStatic), access_(std::move(access)) {}

const Type& MethodInfo::ReturnType() const {
  if (returnType_ != nullptr) return *returnType_;
  return ResolvedOrObject(returnType_, access_->ResolveReturnType());
}

std::vector<const Type*> MethodInfo::GetParameterTypes() const {
  std::vector<const Type*> out;
  for (std::size_t i = 0; i < access_->ParameterCount(); ++i) out.push_back(access_->ResolveParameterType(i));
  return out;
}

Box MethodInfo::Invoke(Box& target, std::span<const Box> args) const {
  // Comes before the target check, so a call with both a wrong count and a none target raises
  // TargetParameterCountException.
  CheckCount(args.size(), access_->ParameterCount());
  void* object = TargetPointer(target);
  bool fits = true;
  Box result = access_->Invoke(object, args, fits);
  if (!fits) throw ArgumentException("An argument of method '" + Name() + "' does not fit its parameter type.");
  return result;
}

Box MethodInfo::Invoke(std::span<const Box> args) const {
  // A named box is needed because the other overload takes a non-const reference. Static methods
  // ignore it; an instance method called this way fails in TargetPointer.
  Box none;
  return Invoke(none, args);
}

// --- events --------------------------------------------------------------------------------

EventInfo::EventInfo(std::string name, const Type& declaringType, bool isStatic, const Type* (*resolveHandler)())
    : MemberInfo(MemberKind::Event, std::move(name), declaringType, isStatic), resolveHandler_(resolveHandler) {}

const Type& EventInfo::EventHandlerType() const {
  if (handlerType_ != nullptr) return *handlerType_;
  // The handler function is called again on each request until it returns a type, which is then
  // kept.
  return ResolvedOrObject(handlerType_, resolveHandler_());
}

}  // namespace engine::rt
