/*
 * Turns a type's mangled name into its bare class name, keeping the mangled form when demangling
 * fails.
 */
#include "engine/scene/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ClassNameOf(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string full = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
  // Drop template arguments, then every namespace or enclosing-class qualifier.
  if (auto angle = full.find('<'); angle != std::string::npos) full.erase(angle);
  // The arguments had to go first, as they may hold "::" themselves: a::Box<b::Item> becomes
  // a::Box, then Box.
  if (auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
  return full;
}

}  // namespace engine
