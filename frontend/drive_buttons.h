#pragma once
// The buttons a player could press on the current frame, found by the name
// a script gives them.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tov {
class Button;
class GameObject;
class World;
}  // namespace tov

namespace tov::frontend {

struct VisibleButton {
  Button* button = nullptr;
  std::string name;        // the object's name
  std::string path;        // object names from the scene root down, joined by '/'
  glm::vec2 centre{0.0f};  // screen pixels, origin bottom left
};

// "Canvas/Panels/MessagePanel/Frame/OkButton": the object's name under its ancestors' names.
std::string ObjectPathOf(const GameObject* go);

// Buttons that are active, interactable and enabled, whose centre lies on
// the screen and is not covered: a tap there presses them. In the order
// of the scene.
std::vector<VisibleButton> VisibleButtons(World& world);

struct ButtonLookup {
  VisibleButton found;
  std::string error;  // why nothing can be tapped under that name; empty when found
  bool ok() const { return error.empty(); }
};

// The visible button whose object name is `name`, or whose path is `name`
// or ends with "/" + `name` ("Frame/OkButton"). When there is none, or several,
// the error says why (a button of that name that is hidden, not
// interactable or covered) and lists the visible buttons.
ButtonLookup FindVisibleButton(World& world, std::string_view name);

}  // namespace tov::frontend
