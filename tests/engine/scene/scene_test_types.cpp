/*
 * Scene test components append to one process-wide trace as they wake and are destroyed, so a test
 * can check the order of callbacks across objects. The probe also copies what its references yield
 * during Awake, and both types list their fields by name for reflection.
 */
#include "tests/engine/scene/scene_test_types.h"

namespace tov::scene_test {

std::vector<std::string>& Trace() {
  static std::vector<std::string> t;
  // Nothing here empties the list, so entries pile up until a caller clears it.
  return t;
}

void SceneProbe::Awake() {
  // An unset target is recorded as "null" and an unset link as -1.
  awakeTarget = target ? target->name : "null";
  awakeLinkId = link ? link->id : -1;
  Trace().push_back("Awake:" + gameObject()->name);
}
void SceneProbe::OnDestroy() {
  Trace().push_back("OnDestroy:" + gameObject()->name);
}

void SceneProbe::Reflect(TypeBuilder<SceneProbe>& t) {
  t.Field("count", &SceneProbe::count)
      .Field("speed", &SceneProbe::speed)
      .Field("flag", &SceneProbe::flag)
      .Field("label", &SceneProbe::label)
      .Field("offset", &SceneProbe::offset)
      .Field("turn", &SceneProbe::turn)
      .Field("numbers", &SceneProbe::numbers)
      .Field("kind", &SceneProbe::kind)
      .Field("target", &SceneProbe::target)
      .Field("anchor", &SceneProbe::anchor)
      .Field("link", &SceneProbe::link)
      .Field("targets", &SceneProbe::targets);
}

void SceneLink::Awake() {
  Trace().push_back("Awake:" + gameObject()->name);
}
void SceneLink::OnDestroy() {
  Trace().push_back("OnDestroy:" + gameObject()->name);
}

void SceneLink::Reflect(TypeBuilder<SceneLink>& t) {
  t.Field("id", &SceneLink::id).Field("probe", &SceneLink::probe);
}

TOV_REGISTER_COMPONENT(SceneProbe)
TOV_REGISTER_COMPONENT(SceneLink)

}  // namespace tov::scene_test
