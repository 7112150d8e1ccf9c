/*
 * Fills numbered placeholders in one pass: "{0} of {1}" with 3 and 5 gives "3 of 5". Inserted text
 * is not searched for further placeholders.
 */
#include "game/foundation/my_debug.h"

namespace tov {

std::string MyDebug::Format(std::string_view format, const std::string* args, size_t count) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      size_t close = format.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view num = format.substr(i + 1, close - i - 1);
        size_t idx = 0;
        bool digits = !num.empty();
        for (char ch : num) {
          if (ch < '0' || ch > '9')
            digits = false;
          else
            idx = idx * 10 + static_cast<size_t>(ch - '0');
        }
        // A placeholder without a matching argument is copied as it stands, such as {2} when there
        // are two arguments.
        if (digits && idx < count) {
          out += args[idx];
          i = close;
          continue;
        }
      }
    }
    out += format[i];
  }
  return out;
}

}  // namespace tov
