#pragma once
#include <string>
#include <typeinfo>

namespace tov {

// Readable C++ names of a type: "tov::GameLogic" (full) and "GameLogic"
// (short, without namespaces), used to name objects made on demand.
std::string FullTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

}  // namespace tov
