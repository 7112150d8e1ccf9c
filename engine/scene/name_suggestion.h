#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tov {

// The candidate that a mistyped word most likely meant (a few edits away,
// ignoring case), or "" when none is close.
std::string ClosestName(std::string_view word, const std::vector<std::string>& candidates);

// " (did you mean "x"?)" or "".
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace tov
