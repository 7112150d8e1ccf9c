#pragma once
#include "engine/core/clipboard.h"

namespace tov::sdl {

// The desktop clipboard through SDL; needs SDL's video subsystem (the
// window) to be up.
class SdlClipboard : public IClipboard {
 public:
  bool SetText(const std::string& text) override;
};

}  // namespace tov::sdl
