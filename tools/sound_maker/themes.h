#pragma once
#include <vector>

#include "tools/sound_maker/score.h"

namespace soundmaker {

// The music and jingles written as note data: the run theme, the menu
// theme, and the win and lose jingles.
std::vector<Score> Themes();

}  // namespace soundmaker
