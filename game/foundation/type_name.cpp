/*
 * Demangles a type's name through the C++ ABI and, for the short form, cuts off what stands before
 * the last "::".
 */
#include "game/foundation/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tov {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, so free has to release it.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // A failed demangling falls back to the raw name.
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
  std::string full = FullTypeName(type);
  size_t pos = full.rfind("::");
  return pos == std::string::npos ? full : full.substr(pos + 2);
}

}  // namespace tov
