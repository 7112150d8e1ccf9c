#pragma once
#include <string>
#include <vector>

#include "tools/sound_maker/synth.h"

namespace soundmaker {

// One synthesised effect: its file name under content/sounds (without
// ".ogg") and its recipe.
struct Effect {
  std::string name;
  Buffer (*make)();
};

const std::vector<Effect>& Effects();

}  // namespace soundmaker
