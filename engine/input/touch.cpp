/*
 * Maps a touch phase to a string literal, which the caller must not free; a value outside the
 * enumerators gives "?".
 */
#include "engine/input/touch.h"

namespace tov {

const char* TouchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

}  // namespace tov
