#pragma once
// The class name of a C++ type without its namespaces ("GameObject" for
// engine::GameObject), as the engine's error texts name classes.

#include <string>
#include <typeinfo>

namespace engine {

std::string ClassNameOf(const std::type_info& type);

}  // namespace engine
