/*
 * Walks an object tree recursively and turns it into JSON, leaving out values that equal their
 * defaults. Component fields are written through the type registry, and reference fields are then
 * rewritten as paths that start at the written root. What cannot be expressed adds a warning and
 * the walk goes on, so a result can be incomplete without the call failing.
 */
#include "engine/scene/scene_writer.h"

#include <cmath>
#include <functional>
#include <set>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/type_registry.h"

namespace tov {
namespace {

using nlohmann::json;

class Writer {
 public:
  Writer(GameObject* root, std::vector<std::string>* warnings) : root_(root), warnings_(warnings) {}

  json Object(GameObject* go, const std::string& path) {
    json o = json::object();
    o["name"] = go->name;
    if (go->name.find('/') != std::string::npos)
      Warn(path + ": the name contains '/', so references cannot name this object");
    if (go->tag != "Untagged") o["tag"] = go->tag;
    // Layer 0 is the default and is left out; a layer without a name is written as its number.
    if (go->layer() != 0) {
      std::string layerName = LayerMask::LayerToName(go->layer());
      o["layer"] = layerName.empty() ? json(go->layer()) : json(layerName);
    }
    if (!go->activeSelf()) o["active"] = false;
    json t = TransformOf(go->transform());
    if (!t.empty()) o["transform"] = t;

    json comps = json::array();
    for (auto& c : go->components()) {
      if (!c->IsAlive()) continue;
      const ComponentTypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
      if (!info) {
        Warn(path + ": component " + c->TypeName() + " is not registered and was left out");
        continue;
      }
      json e = {{"type", info->name}};
      if (!c->enabled()) e["enabled"] = false;
      json fields = json::object();
      // The walk goes from the component's own type to its bases, so when both have a field of one
      // name the derived one is written and the base one skipped.
      std::set<std::string> seen;
      for (const ComponentTypeInfo* i = info; i;) {
        for (const FieldInfo& f : i->fields)
          if (seen.insert(f.name).second)
            fields[f.name] = Field(*c, f, path + ": " + info->name + "." + f.name);
        const ComponentTypeInfo* b = TypeRegistry::Get().Find(i->baseType);
        // A type found as its own base would loop for ever, so it ends the walk.
        i = b == i ? nullptr : b;
      }
      if (!fields.empty()) e["fields"] = std::move(fields);
      comps.push_back(std::move(e));
    }
    if (!comps.empty()) o["components"] = std::move(comps);

    json children = json::array();
    for (Transform* child : go->transform()->children())
      if (child->gameObject()->IsAlive() && !child->gameObject()->destroyRequested())
        children.push_back(Object(child->gameObject(), path + "/" + child->gameObject()->name));
    if (!children.empty()) o["children"] = std::move(children);
    return o;
  }

 private:
  void Warn(std::string w) {
    if (warnings_) warnings_->push_back(std::move(w));
  }

  static json TransformOf(const Transform* t) {
    json o = json::object();
    if (t->localPosition() != glm::vec3(0.0f))
      o["position"] = FieldCodec<glm::vec3>::Write(t->localPosition());
    // For a unit quaternion, w near 1 or -1 means no turn, since q and -q are the same rotation;
    // hence the absolute value. A turn of 1 degree has w of about 0.99996 and is written.
    const glm::quat& q = t->localRotation();
    if (std::abs(q.w) < 1.0f - 1e-7f) o["rotation"] = FieldCodec<glm::quat>::Write(q);
    if (t->localScale() != glm::vec3(1.0f))
      o["scale"] = FieldCodec<glm::vec3>::Write(t->localScale());
    return o;
  }

  json Field(Component& c, const FieldInfo& f, const std::string& label) {
    json value = f.write(c);
    if (!f.remap) return value;
    // The field's codec writes only names; ask it which objects it points at
    // (in the order it writes them) and write their paths instead.
    struct Target {
      GameObject* object;
      Component* component;
    };
    std::vector<Target> targets;
    RefRemapper probe;
    probe.mapObject = [&](GameObject* g) -> GameObject* {
      targets.push_back({g, nullptr});
      return nullptr;
    };
    probe.mapComponent = [&](Component* k) -> Component* {
      targets.push_back({k->gameObject(), k});
      return nullptr;
    };
    f.remap(c, probe);
    size_t next = 0;
    bool mismatch = false;
    // Pairs the non-null leaves of the written value with the targets by position. For ["A", null,
    // "B"] the null uses up no target, so "B" takes targets[1].
    std::function<void(json&)> walk = [&](json& v) {
      if (v.is_array()) {
        for (auto& e : v) walk(e);
      } else if (!v.is_null()) {
        if (next >= targets.size()) {
          mismatch = true;
          return;
        }
        v = PathOf(targets[next++], label);
      }
    };
    walk(value);
    // Too few targets set mismatch, and too many leave next short of the end; in both cases the
    // pairing cannot be relied on.
    if (mismatch || next != targets.size())
      Warn(label + ": could not match the written references to their objects");
    return value;
  }

  template <class T>
  json PathOf(const T& target, const std::string& label) {
    GameObject* go = target.object;
    std::string path;
    GameObject* g = go;
    // Climbs from the target and puts each name in front: "/Wheel" becomes "/Car/Wheel" when Car
    // is the root. Running out of parents before meeting the root leaves g null, which means the
    // target lies outside the tree.
    for (; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
      path = "/" + g->name + path;
      // A path is looked up by name, so an earlier sibling of the same name would be found
      // instead. The root is exempt because its siblings are not written.
      if (Transform* p = g->transform()->parent(); p && p->gameObject() != nullptr && g != root_)
        for (Transform* sib : p->children()) {
          if (sib == g->transform()) break;
          if (sib->gameObject()->name == g->name) {
            Warn(label + ": " + path + " is ambiguous: an earlier sibling has the same name");
            break;
          }
        }
      if (g == root_) break;
    }
    if (!g) {
      Warn(label + ": refers to " + go->name + " outside the written tree; written as null");
      return nullptr;
    }
    if (target.component) {
      // The path names only the object, so a reference to its second component of the same exact
      // type cannot be told from one to the first.
      for (auto& c : go->components())
        if (typeid(*c) == typeid(*target.component)) {
          if (c.get() != target.component)
            Warn(label + ": refers to a later " + target.component->TypeName() + " on " + path +
                 "; a path names the first one");
          break;
        }
    }
    return path;
  }

  GameObject* root_;
  std::vector<std::string>* warnings_;
};

}  // namespace

nlohmann::json SceneWriter::Write(GameObject* root, std::vector<std::string>* warnings) {
  if (!root) return nullptr;
  Writer w(root, warnings);
  return w.Object(root, "/" + root->name);
}

}  // namespace tov
