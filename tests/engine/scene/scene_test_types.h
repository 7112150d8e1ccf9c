#pragma once
// Components used by the scene tests, registered under names no game type uses.
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace tov::scene_test {

enum class ProbeKind { Plain, Fancy, Odd };

}  // namespace tov::scene_test

TOV_ENUM_NAMES(tov::scene_test::ProbeKind, {tov::scene_test::ProbeKind::Plain, "Plain"},
               {tov::scene_test::ProbeKind::Fancy, "Fancy"},
               {tov::scene_test::ProbeKind::Odd, "Odd"})

namespace tov::scene_test {

// Every Awake and OnDestroy of the types below, as "Awake:<object>" / "OnDestroy:<object>".
std::vector<std::string>& Trace();

struct SceneLink;

struct SceneProbe : Component {
  int count = 0;
  float speed = 1.0f;
  bool flag = false;
  std::string label;
  glm::vec3 offset{0.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<int> numbers;
  ProbeKind kind = ProbeKind::Plain;
  Ref<GameObject> target;
  TransformRef anchor;
  Ref<SceneLink> link;
  std::vector<Ref<GameObject>> targets;

  // What the references read in Awake.
  std::string awakeTarget;
  int awakeLinkId = -1;

  void Awake() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<SceneProbe>& t);
};

struct SceneLink : Component {
  int id = 0;
  Ref<SceneProbe> probe;

  void Awake() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<SceneLink>& t);
};

}  // namespace tov::scene_test
