/*
 * Fills the function pointers from the TOV_GL_FUNCTIONS list, stopping at the first name the
 * loader cannot find.
 */
#include "platform/gl/gl_api.h"

namespace tov::gl {

bool GlApi::Load(GetProcAddressFn getProcAddress, std::string& error) {
  if (getProcAddress == nullptr) {
    error = "no OpenGL loader function given";
    return false;
  }
// Expanded once per listed function; on failure, pointers loaded earlier stay set, so callers must
// check the result.
#define TOV_GL_LOAD(type, name)                                             \
  name = reinterpret_cast<type>(getProcAddress("gl" #name));                \
  if (name == nullptr) {                                                    \
    error = "OpenGL function gl" #name " is not available in this context"; \
    return false;                                                           \
  }
  TOV_GL_FUNCTIONS(TOV_GL_LOAD)
#undef TOV_GL_LOAD
  return true;
}

}  // namespace tov::gl
