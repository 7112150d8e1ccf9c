#pragma once
// The rules a loaded level tree must meet before anyone plays it. The level
// catalogue applies them when it loads a map, `tovarin levels check` reports
// them and `tovarin sim` refuses or warns with them, so all three say the
// same thing about the same file.
//
// A rule is checked on the tree as the loader leaves it: fields set,
// references bound, nothing awake yet.
#include <string>
#include <vector>

namespace tov {

class GameObject;

struct LevelIssue {
  enum class Severity {
    Error,    // the piece cannot work as written (or the level can never end): refused
    Warning,  // something is lost (a coin never picked up), but the run plays to its end
  };
  Severity severity = Severity::Error;
  // About the level as a whole rather than one piece: it has no crowd, no
  // group that ends it, no staircase.
  bool wholeLevel = false;
  std::string object;  // path from the file's top object, "/Level/Template/Dynamic/Gate 1"
  std::string field;   // "GateOption.value", "transform", "" when the rule is about the object
  std::string what;

  bool error() const { return severity == Severity::Error; }
  // "<file>: <object>: <field>: <what>", the form every level message takes.
  std::string Line(const std::string& file) const;
};

class LevelValidation {
 public:
  // Every rule, in a stable order: layout, crowd, gates, groups, hazards,
  // callbacks, finish, poses.
  static std::vector<LevelIssue> Check(GameObject& root);

  // How far from the origin an object may stand, and how large its world
  // scale may be: far beyond any track, and well inside the range where the
  // physics' sums stay finite and exact enough to play.
  static constexpr float kMaxWorldCoordinate = 100000.0f;
  static constexpr float kMaxWorldScale = 100000.0f;
};

}  // namespace tov
