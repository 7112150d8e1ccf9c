#pragma once

namespace tov {

// A value that a copied component does not take over: Instantiate copies a
// collider's or body's settings, never its registration or pending moves.
template <class T>
struct Fresh {
  T value{};
  Fresh() = default;
  Fresh(const Fresh&) {}
  Fresh& operator=(const Fresh&) { return *this; }
};

}  // namespace tov
