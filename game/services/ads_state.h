#pragma once
#include "engine/core/field_codec.h"

namespace tov {

// Build mode of the service hub. UnlockAll turns advertisements off for
// testing: rewards are granted at once, interstitials are never shown.
enum class AdsState { AdsProduction = 0, AdsTest = 1, UnlockAll = 2 };

}  // namespace tov

TOV_ENUM_NAMES(tov::AdsState, {tov::AdsState::AdsProduction, "AdsProduction"},
               {tov::AdsState::AdsTest, "AdsTest"}, {tov::AdsState::UnlockAll, "UnlockAll"})
