/*
 * Maps keys to names and back through one table indexed by the numeric value of Key. The table is
 * built on first use and kept until exit, so the views KeyName returns stay valid.
 */
#include "engine/input/key.h"

#include <array>
#include <string>

namespace tov {
namespace {

const std::array<std::string, kKeyCount>& Names() {
  static const std::array<std::string, kKeyCount> names = [] {
    // Entries start out empty, so a key added to the enum needs its name set here.
    std::array<std::string, kKeyCount> n;
    n[static_cast<int>(Key::None)] = "None";
    n[static_cast<int>(Key::Escape)] = "Escape";
    n[static_cast<int>(Key::Return)] = "Return";
    n[static_cast<int>(Key::Space)] = "Space";
    n[static_cast<int>(Key::Backspace)] = "Backspace";
    n[static_cast<int>(Key::Tab)] = "Tab";
    n[static_cast<int>(Key::LeftShift)] = "LeftShift";
    n[static_cast<int>(Key::LeftControl)] = "LeftControl";
    n[static_cast<int>(Key::UpArrow)] = "UpArrow";
    n[static_cast<int>(Key::DownArrow)] = "DownArrow";
    n[static_cast<int>(Key::LeftArrow)] = "LeftArrow";
    n[static_cast<int>(Key::RightArrow)] = "RightArrow";
    static const char* const kF[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                     "F7", "F8", "F9", "F10", "F11", "F12"};
    // These loops rely on F1 to F12, Alpha0 to Alpha9 and A to Z each being consecutive in Key:
    // Alpha0 + 3 gets "Alpha3".
    for (int i = 0; i < 12; ++i) n[static_cast<int>(Key::F1) + i] = kF[i];
    for (int i = 0; i < 10; ++i) {
      std::string a = "Alpha";
      a.push_back(static_cast<char>('0' + i));
      n[static_cast<int>(Key::Alpha0) + i] = a;
    }
    for (int i = 0; i < 26; ++i)
      n[static_cast<int>(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
    return n;
  }();
  return names;
}

}  // namespace

std::string_view KeyName(Key k) {
  const int i = static_cast<int>(k);
  if (i < 0 || i >= kKeyCount) return "None";
  return Names()[i];
}

Key KeyFromName(std::string_view name) {
  const auto& n = Names();
  // Skips None, which the fallback returns anyway. The match is exact, so "escape" is unknown.
  for (int i = 1; i < kKeyCount; ++i)
    if (n[i] == name) return static_cast<Key>(i);
  return Key::None;
}

}  // namespace tov
