#pragma once
// A code module of the running program (the runtime's assembly): a name, the full name
// the runtime prints ("UnityEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null")
// and the types it defines, in registration order.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::rt {

class Type;

class Module {
 public:
  Module(std::string name, std::string fullName) : name_(std::move(name)), fullName_(std::move(fullName)) {}

  const std::string& Name() const noexcept { return name_; }
  const std::string& FullName() const noexcept { return fullName_; }
  // Types defined here, in registration order (array types are not listed).
  const std::vector<const Type*>& GetTypes() const noexcept { return types_; }
  // A type defined here by exact full name, or null.
  const Type* FindType(std::string_view fullName) const;
  const std::string& ToString() const noexcept { return fullName_; }

 private:
  friend class TypeRegistry;
  std::string name_;
  std::string fullName_;
  std::vector<const Type*> types_;
  std::map<std::string, const Type*, std::less<>> byName_;
};

}  // namespace engine::rt
