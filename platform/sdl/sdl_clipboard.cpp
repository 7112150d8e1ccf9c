/*
 * Puts text on the desktop clipboard through SDL; a failure is logged as a warning and returned as
 * false.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace tov::sdl {

bool SdlClipboard::SetText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  Log::Warning(std::string("clipboard: ") + SDL_GetError(), "SdlClipboard");
  return false;
}

}  // namespace tov::sdl
