#pragma once
#include <string_view>

namespace tov {

// Keys the game and the developer front end read. The device's back button
// arrives as Escape.
enum class Key : int {
  None = 0,
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  LeftShift,
  LeftControl,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Count
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

// "Escape", "F1", "A", "Alpha3", "UpArrow"...; "None" for anything out of range.
std::string_view KeyName(Key k);
// Key::None when the name is unknown.
Key KeyFromName(std::string_view name);

}  // namespace tov
