/*
 * Builds object trees from parsed JSON, checking values as it goes and collecting errors instead
 * of stopping at the first. AddRoot recurses through Build, BuildInstance and ApplyBody, which
 * create objects and read their fields, while references are only queued in the Scope of the file
 * that wrote them. A prefab's Scope is resolved once its own tree exists, the loaded file's Scope
 * in Finish. Finish also checks the world poses, then wakes the roots or discards them all, so
 * callers add their roots first, call Finish and only then use the objects.
 */
#include "engine/scene/tree_builder.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/scene/name_suggestion.h"
#include "engine/scene/object_path.h"
#include "engine/scene/resources.h"

namespace tov {
namespace {

using nlohmann::json;

// Later errors are only counted, and Finish adds one line for them: 130 errors give 100 messages
// and "and 30 more errors".
constexpr size_t kMaxErrors = 100;
// Bounds chains of different prefabs, which the check for a prefab containing itself does not
// catch.
constexpr size_t kMaxPrefabDepth = 32;

// CheckKeys reports what is not listed, so a new key has to be added here as well as read in
// ApplyBody. "comment" is accepted and read by nothing.
const std::initializer_list<const char*> kObjectKeys = {
    "name", "tag", "layer", "active", "transform", "components", "children", "comment"};
const std::initializer_list<const char*> kInstanceKeys = {
    "prefab",    "name",       "tag",      "layer",     "active",
    "transform", "components", "children", "overrides", "comment"};
// Copying an initializer_list copies no elements; both names share one array. An override takes
// neither "prefab" nor "overrides", so it cannot swap the prefab or nest further overrides.
const std::initializer_list<const char*> kOverrideKeys = kObjectKeys;
const std::initializer_list<const char*> kComponentKeys = {"type", "enabled", "fields", "comment"};
const std::initializer_list<const char*> kTransformKeys = {"position", "rotation", "scale"};

std::string Quote(std::string_view s) {
  return json(std::string(s)).dump();
}

std::string Describe(const json& j) {
  std::string d = j.dump();
  // 57 characters and the three dots make 60, so a long value cannot swamp a message.
  if (d.size() > 60) d = d.substr(0, 57) + "...";
  return d;
}

std::vector<std::string> FieldNames(const ComponentTypeInfo* info) {
  std::vector<std::string> names;
  // Lists the type's own fields first, then those of its bases. The guard stops after 16 types, so
  // even base types that form a ring end the walk.
  for (int guard = 0; info && guard < 16; ++guard) {
    for (auto& f : info->fields) names.push_back(f.name);
    const ComponentTypeInfo* b = TypeRegistry::Get().Find(info->baseType);
    info = b == info ? nullptr : b;
  }
  return names;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
  return out;
}

std::vector<std::string> LayerNames() {
  std::vector<std::string> names;
  for (int i = 0; i < 32; ++i)
    if (std::string n = LayerMask::LayerToName(i); !n.empty()) names.push_back(n);
  return names;
}

// A reference read from a field, bound once its file's tree is complete.
struct PendingRef {
  // These raw pointers have to stay valid until ResolveScope has run.
  Component* component;
  std::string field;
  GameObject* from;
  json value;
  // Does the actual binding to the object found, and returns an error text, empty on success.
  std::function<std::string(GameObject*)> bind;
  std::string path;   // object path of `from` in its file
  std::string label;  // "Type.field"
};

// One file's part of the tree: the loaded file itself, or one prefab instance.
struct Scope {
  std::string file;
  std::string prefab;      // empty for the loaded file
  // Grows with each nesting: an inner prefab's site names its place in the outer prefab and ends
  // with the outer one's site.
  std::string site;        // appended to messages: where this prefab was instanced
  ObjectPath::Tops roots;  // by the name the file gives them
  std::vector<PendingRef> refs;
};

}  // namespace

struct TreeBuilder::Impl {
  World& world;
  Transform* parent;
  SceneLoadOptions options;
  Scope top;
  // Held as Ref because objects can go before the builder does; the loops over this list test
  // get() for null.
  std::vector<Ref<GameObject>> roots;
  std::vector<std::string> errors;
  size_t suppressed = 0;
  std::vector<std::string> prefabStack;
  bool finished = false;

  Impl(World& w, std::string f, Transform* p, SceneLoadOptions o)
      : world(w), parent(p), options(std::move(o)) {
    top.file = std::move(f);
    // Used only when the caller gave no prefab source of its own.
    if (!options.prefabs)
      options.prefabs = [](std::string_view n) { return Resources::LoadPrefab(n); };
  }

  void Error(const Scope& s, const std::string& path, const std::string& what) {
    if (errors.size() >= kMaxErrors) {
      ++suppressed;
      return;
    }
    errors.push_back(s.file + ": " + (path.empty() ? std::string() : path + ": ") + what + s.site);
  }

  // Without a scene in the options, the active scene is read anew for each object made without a
  // parent.
  Scene* TargetScene() const { return options.scene ? options.scene : world.activeScene(); }

  bool CheckKeys(const json& j, std::initializer_list<const char*> allowed, const Scope& s,
                 const std::string& path, const std::string& prefix = {}) {
    // Goes through all the keys, so one call reports each unknown one. Most callers ignore the
    // result, since the recorded error already makes Finish fail; ReadOverrides uses it to skip
    // the change.
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known = known || it.key() == a;
      if (known) continue;
      std::vector<std::string> names(allowed.begin(), allowed.end());
      Error(s, path,
            prefix + "unknown key " + Quote(it.key()) + DidYouMean(it.key(), names) +
                "; allowed: " + JoinNames(names));
      ok = false;
    }
    return ok;
  }

  // ------------------------------------------------------------ objects

  // Generations from the builder's parent down to `t` (the file's top object
  // is 1), counting no further than the limit.
  size_t DepthOf(const Transform* t) const {
    // For the builder's parent itself this gives 0, for a top object 1, for its child 2. The count
    // stops one past the limit, which is enough for the comparison in Build.
    size_t depth = 0;
    for (; t && t != parent && depth <= kMaxObjectDepth; t = t->parent()) ++depth;
    return depth;
  }

  GameObject* Build(const json& j, Transform* under, Scope& s, const std::string& parentPath,
                    const std::string* defaultName) {
    // Building recurses once per generation; a limit keeps a hostile file
    // from overflowing the stack (here and in every later walk of the tree).
    if (DepthOf(under) >= kMaxObjectDepth) {
      Error(s, parentPath,
            "children: objects nested deeper than " + std::to_string(kMaxObjectDepth) +
                " levels (the most a file may nest, prefabs included)");
      return nullptr;
    }
    // The prefab's document goes through Build again, so the top object of a prefab file may
    // itself be an instance of another prefab.
    if (j.contains("prefab")) return BuildInstance(j, under, s, parentPath, defaultName);
    std::string name = defaultName ? *defaultName : "GameObject";
    std::string path;
    // An object that cannot be named is skipped with its children; its error is already recorded.
    if (!ReadName(j, s, parentPath, name, path)) return nullptr;
    CheckKeys(j, kObjectKeys, s, path);
    // A scene is passed only for an object without a parent.
    GameObject* go = world.CreateForBuilding(name, under, under ? nullptr : TargetScene());
    ApplyBody(go, j, s, path, false, false);
    return go;
  }

  // Reads "name" when present; false when the object cannot be named.
  bool ReadName(const json& j, Scope& s, const std::string& parentPath, std::string& name,
                std::string& path) {
    auto it = j.find("name");
    if (it != j.end()) {
      if (!it->is_string()) {
        // "/?" stands in the path for the name that could not be read.
        Error(s, parentPath + "/?", "name: expected a string, got " + Describe(*it));
        return false;
      }
      name = it->get<std::string>();
    }
    // Without a "name" key the default passed in stays. A top object has an empty parentPath, so
    // "Car" gives "/Car" and its child "Wheel" gives "/Car/Wheel".
    path = parentPath + "/" + name;
    // Defaults are tested too, so a prefab whose own name holds a '/' needs a "name" in its file.
    if (name.find('/') != std::string::npos) {
      Error(s, path, "name: " + Quote(name) + " cannot contain '/' (it separates names in paths)");
      return false;
    }
    return true;
  }

  GameObject* BuildInstance(const json& j, Transform* under, Scope& s,
                            const std::string& parentPath, const std::string* defaultName) {
    const json& p = j.at("prefab");
    if (!p.is_string() || p.get<std::string>().empty()) {
      Error(s, parentPath + "/?", "prefab: expected a prefab name, got " + Describe(p));
      return nullptr;
    }
    std::string prefab = p.get<std::string>();
    // Until the name is known, messages show the prefab in brackets, such as "/Car/(Wheel)".
    std::string label = parentPath + "/(" + prefab + ")";
    // The stack holds only the prefabs being built right now, so using one twice side by side is
    // allowed. If A holds B and B holds A, the stack is A, B and the message ends in A -> B -> A.
    if (std::find(prefabStack.begin(), prefabStack.end(), prefab) != prefabStack.end()) {
      std::string chain;
      for (auto& n : prefabStack) chain += n + " -> ";
      Error(s, label, "prefab: " + Quote(prefab) + " contains itself: " + chain + prefab);
      return nullptr;
    }
    if (prefabStack.size() >= kMaxPrefabDepth) {
      Error(s, label, "prefab: instances nested deeper than " + std::to_string(kMaxPrefabDepth));
      return nullptr;
    }
    JsonDocument doc;
    // options.prefabs may be the caller's own function; an exception from it becomes an ordinary
    // error, so the rest of the file is still checked.
    try {
      doc = options.prefabs(prefab);
    } catch (const std::exception& e) {
      doc = JsonDocument::Failure(prefab, e.what());
    }
    if (!doc) {
      Error(s, label, "prefab " + Quote(prefab) + ": " + doc.error);
      return nullptr;
    }

    // ReadName lets the instance's own name win over what is chosen here. A passed default comes
    // before the name in the prefab file: if the top object of prefab RedCar is an unnamed
    // instance of Car, it is called RedCar.
    std::string name;
    if (defaultName)
      name = *defaultName;
    else if (auto it = doc->find("name"); it != doc->end() && it->is_string())
      name = *it;
    else
      name = prefab;
    std::string path;
    if (!ReadName(j, s, parentPath, name, path)) return nullptr;
    CheckKeys(j, kInstanceKeys, s, path);

    // The prefab gets its own Scope, so its references are looked up among its own objects and its
    // messages name its own file.
    Scope inner;
    inner.file = doc.file;
    inner.prefab = prefab;
    inner.site = "; instanced at " + s.file + ": " + path + s.site;
    if (!doc->is_object()) {
      Error(inner, "", "expected an object at the top of the prefab, got " + Describe(*doc));
      return nullptr;
    }
    // On the stack only while the prefab's own document is built. Children that the instance adds
    // are built after the pop, so they may use the same prefab again without counting as a cycle.
    prefabStack.push_back(prefab);
    // The empty parent path makes paths inside the prefab start at its top object, whatever the
    // depth of the instance.
    GameObject* go = Build(*doc, under, inner, "", &prefab);
    prefabStack.pop_back();
    if (go) inner.roots.emplace_back(go->name, go);
    // The prefab's own references point inside it; bind them before the
    // instance's overrides, which may replace them.
    ResolveScope(inner);
    if (!go) return nullptr;
    // Renamed only now, because absolute paths in the prefab start with the name its own file
    // gives and have just been resolved.
    go->name = name;
    ApplyBody(go, j, s, path, true, true);
    return go;
  }

  // Applies an object's values. merge: the object exists already (prefab
  // instance or override), so components match existing ones by type.
  void ApplyBody(GameObject* go, const json& j, Scope& s, const std::string& path, bool merge,
                 bool instance) {
    // This is where an override renames its target; for an instance, BuildInstance has already set
    // the same name.
    if (merge)
      if (auto it = j.find("name"); it != j.end() && it->is_string()) go->name = *it;
    if (auto it = j.find("tag"); it != j.end()) {
      if (it->is_string())
        go->tag = *it;
      else
        Error(s, path, "tag: expected a string, got " + Describe(*it));
    }
    if (auto it = j.find("layer"); it != j.end()) ReadLayer(go, *it, s, path);
    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean())
        go->SetActive(it->get<bool>());
      else
        Error(s, path, "active: expected true or false, got " + Describe(*it));
    }
    if (auto it = j.find("transform"); it != j.end()) ReadTransform(go, *it, s, path);
    if (auto it = j.find("components"); it != j.end()) ReadComponents(go, *it, s, path, merge);
    // Overrides come before the children below, so their paths reach objects of the prefab but not
    // the ones this instance adds.
    if (instance)
      if (auto it = j.find("overrides"); it != j.end()) ReadOverrides(go, *it, s, path);
    // Children are added and never matched by name, so an instance listing "Wheel" gets another
    // Wheel beside the prefab's one.
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        Error(s, path, "children: expected an array, got " + Describe(*it));
      } else {
        for (size_t i = 0; i < it->size(); ++i) {
          const json& c = (*it)[i];
          if (!c.is_object())
            Error(s, path,
                  "children[" + std::to_string(i) + "]: expected an object, got " + Describe(c));
          else
            Build(c, go->transform(), s, path, nullptr);
        }
      }
    }
  }

  void ReadLayer(GameObject* go, const json& v, Scope& s, const std::string& path) {
    if (v.is_string()) {
      int layer = LayerMask::NameToLayer(v.get<std::string>());
      if (layer >= 0) {
        go->SetLayer(layer);
      } else {
        auto names = LayerNames();
        Error(s, path,
              "layer: unknown layer " + v.dump() + DidYouMean(v.get<std::string>(), names) +
                  "; known layers: " + JoinNames(names));
      }
    } else if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < 32) {
      // The range was tested as int64_t before narrowing to int, so 4294967296 is refused instead
      // of becoming 0. A number written as 3.0 is not an integer to the JSON library and is
      // refused as well.
      go->SetLayer(v.get<int>());
    } else {
      Error(s, path, "layer: expected a layer name or a number 0..31, got " + Describe(v));
    }
  }

  void ReadTransform(GameObject* go, const json& t, Scope& s, const std::string& path) {
    if (!t.is_object()) {
      Error(s, path, "transform: expected an object, got " + Describe(t));
      return;
    }
    // Parts that are absent keep their value, so an instance giving only a position keeps the
    // prefab's rotation and scale.
    CheckKeys(t, kTransformKeys, s, path, "transform: ");
    FieldReadContext ctx;
    Transform* tr = go->transform();
    if (auto it = t.find("position"); it != t.end()) {
      glm::vec3 p;
      std::string err = FieldCodec<glm::vec3>::Read(p, *it, ctx);
      if (err.empty())
        tr->SetLocalPosition(p);
      else
        Error(s, path, "transform.position: " + err);
    }
    if (auto it = t.find("rotation"); it != t.end()) {
      glm::quat q;
      std::string err = FieldCodec<glm::quat>::Read(q, *it, ctx);
      if (err.empty())
        tr->SetLocalRotation(q);
      else
        Error(s, path, "transform.rotation: " + err);
    }
    if (auto it = t.find("scale"); it != t.end()) {
      glm::vec3 v;
      std::string err;
      // A single number scales all three axes: 2 means (2, 2, 2). If it cannot be read, err is set
      // and v is not used.
      if (it->is_number()) {
        float uniform = 1.0f;
        err = codec_detail::ReadNumber(uniform, *it);
        v = glm::vec3(uniform);
      } else
        err = FieldCodec<glm::vec3>::Read(v, *it, ctx);
      if (err.empty())
        tr->SetLocalScale(v);
      else
        Error(s, path, "transform.scale: " + err);
    }
  }

  // Every value read is finite, but their product down the tree may not be
  // (a scale of 1e30 under another). Reports the topmost object whose world
  // pose overflows; its descendants follow from it.
  void CheckWorldPoses() {
    // An explicit list of transforms to visit takes the place of recursion. It starts from the
    // roots that are still alive.
    std::vector<Transform*> pending;
    for (auto& r : roots)
      if (GameObject* g = r.get()) pending.push_back(g->transform());
    while (!pending.empty()) {
      Transform* t = pending.back();
      pending.pop_back();
      // Scales of 1e30 on an object and its parent multiply to 1e60, far above the float limit of
      // about 3.4e38, so the matrix holds an infinity.
      const glm::mat4& m = t->localToWorldMatrix();
      bool finite = true;
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) finite = finite && std::isfinite(m[c][r]);
      if (!finite) {
        Error(top, ObjectPath::Of(top.roots, t->gameObject()),
              "transform: the position, rotation and scale down to this object overflow "
              "(not a finite world pose)");
        // Leaves out the children, so one overflow gives one error and not one per descendant.
        continue;
      }
      for (Transform* c : t->children()) pending.push_back(c);
    }
  }

  void ReadComponents(GameObject* go, const json& list, Scope& s, const std::string& path,
                      bool merge) {
    if (!list.is_array()) {
      Error(s, path, "components: expected an array, got " + Describe(list));
      return;
    }
    // Used only when merging. With two Lights on the prefab and three listed here, the first entry
    // changes the first Light, the second entry the second, and the third finds none left and adds
    // a new one.
    std::map<std::string, int, std::less<>> matched;  // per type: existing ones used so far
    for (size_t i = 0; i < list.size(); ++i) {
      const json& e = list[i];
      std::string at = "components[" + std::to_string(i) + "]";
      if (!e.is_object()) {
        Error(s, path, at + ": expected an object, got " + Describe(e));
        continue;
      }
      auto typeIt = e.find("type");
      if (typeIt == e.end() || !typeIt->is_string()) {
        Error(s, path, at + ": missing \"type\" (the registered component type name)");
        continue;
      }
      std::string type = *typeIt;
      at += " (" + type + ")";
      CheckKeys(e, kComponentKeys, s, path, at + ": ");
      const ComponentTypeInfo* info = TypeRegistry::Get().Find(type);
      if (!info) {
        Error(s, path,
              at + ": unknown component type " + Quote(type) +
                  DidYouMean(type, TypeRegistry::Get().Names()));
        continue;
      }
      Component* c = nullptr;
      if (merge) {
        int wanted = matched[type]++;
        // wanted is lowered only by live components of this type, so other types in between do not
        // disturb the count.
        for (auto& existing : go->components())
          if (existing->IsAlive() && existing->TypeName() == type && wanted-- == 0) {
            c = existing.get();
            break;
          }
      }
      if (!c) {
        // Tested only when a new component is needed, so a type without a create function can
        // still be changed where it already exists.
        if (!info->create) {
          Error(s, path, at + ": component type " + Quote(type) + " cannot be created from data");
          continue;
        }
        try {
          c = go->AddComponentByType(type);
        } catch (const std::exception& ex) {
          // c stays null after an exception, so the entry is skipped below.
          Error(s, path, at + ": creating " + Quote(type) + " failed: " + ex.what());
        }
        if (!c) continue;
      }
      if (auto it = e.find("enabled"); it != e.end()) {
        if (it->is_boolean())
          c->SetEnabled(it->get<bool>());
        else
          Error(s, path, type + ".enabled: expected true or false, got " + Describe(*it));
      }
      if (auto it = e.find("fields"); it != e.end()) {
        if (!it->is_object()) {
          Error(
              s, path,
              at + ": fields: expected an object of field names and values, got " + Describe(*it));
          continue;
        }
        // nlohmann::json keeps object keys sorted, so fields are read in name order and not in the
        // order of the file.
        for (auto f = it->begin(); f != it->end(); ++f)
          ReadField(go, c, info, f.key(), f.value(), s, path);
      }
    }
  }

  void ReadField(GameObject* go, Component* c, const ComponentTypeInfo* info,
                 const std::string& key, const json& value, Scope& s, const std::string& path) {
    std::string label = info->name + "." + key;
    const FieldInfo* f = info->FindField(key);
    if (!f) {
      // Gathers the fields of the base types too, for the suggestion and the list in the message.
      auto names = FieldNames(info);
      Error(s, path,
            label + ": unknown field" + DidYouMean(key, names) + "; fields of " + info->name +
                ": " + (names.empty() ? "(none)" : JoinNames(names)));
      return;
    }
    // A later value for the same field replaces an earlier one, references included.
    std::erase_if(s.refs, [&](const PendingRef& r) { return r.component == c && r.field == key; });
    FieldReadContext ctx;
    ctx.file = s.file;
    ctx.objectPath = path;
    // The lambda refers to locals of this call, so the field's reader must use it before read
    // returns and not keep it.
    ctx.deferReference = [&](const json& v, std::function<std::string(GameObject*)> bind) {
      // Stored in the Scope of the file that holds the value: a reference in an instance's
      // override is looked up in the instancing file, not in the prefab.
      s.refs.push_back({c, key, go, v, std::move(bind), path, label});
    };
    std::string err;
    // An exception from a reader is reported like a returned error, so the remaining fields are
    // still read.
    try {
      err = f->read(*c, value, ctx);
    } catch (const std::exception& ex) {
      err = std::string("could not be read: ") + ex.what();
    }
    if (!err.empty()) Error(s, path, label + ": " + err);
  }

  void ReadOverrides(GameObject* go, const json& o, Scope& s, const std::string& path) {
    if (!o.is_object()) {
      Error(s, path,
            "overrides: expected an object of paths inside the instance and their changes, got " +
                Describe(o));
      return;
    }
    // Keys come in sorted order, so a change to "Wheel" is applied before one to "Wheel/Hub".
    for (auto it = o.begin(); it != o.end(); ++it) {
      std::string at = "overrides[" + Quote(it.key()) + "]";
      if (!it->is_object()) {
        Error(s, path, at + ": expected an object, got " + Describe(*it));
        continue;
      }
      std::string why;
      GameObject* target = ObjectPath::Descendant(go, it.key(), why);
      if (!target) {
        Error(s, path, at + ": " + why);
        continue;
      }
      std::string targetPath = path + "/" + it.key();
      // Unlike other places, an unknown key here drops the whole change.
      if (!CheckKeys(*it, kOverrideKeys, s, targetPath)) continue;
      // Merging makes listed components change existing ones of their type, as they do for an
      // instance.
      ApplyBody(target, *it, s, targetPath, true, false);
    }
  }

  // ------------------------------------------------------------ references

  static std::string ScopeName(const Scope& s) {
    return s.prefab.empty() ? "the file" : "the prefab " + Quote(s.prefab);
  }

  void ResolveScope(Scope& s) {
    // Moved out, so the loop works on a list of its own and the Scope is left with no references
    // to bind twice.
    std::vector<PendingRef> refs = std::move(s.refs);
    s.refs.clear();
    for (PendingRef& r : refs) {
      if (!r.value.is_string()) {
        Error(s, r.path,
              r.label + ": expected a path to an object (or null), got " + Describe(r.value));
        continue;
      }
      std::string p = r.value.get<std::string>();
      std::string why;
      GameObject* target = ObjectPath::Resolve(s.roots, r.from, p, ScopeName(s), why);
      if (!target) {
        Error(s, r.path, r.label + ": unresolved reference " + Quote(p) + ": " + why);
        // One unresolved reference does not end the loop; the others are still tried, so that one
        // run reports them together.
        continue;
      }
      std::string err;
      try {
        err = r.bind(target);
      } catch (const std::exception& ex) {
        err = ex.what();
      }
      if (!err.empty())
        Error(s, r.path,
              r.label + ": reference " + Quote(p) + " (" + ObjectPath::Of(s.roots, target) +
                  "): " + err);
    }
  }

  // ------------------------------------------------------------ ending

  void Discard() {
    // Roots that are gone already are left out, and with none alive no scene is created.
    std::vector<GameObject*> alive;
    for (auto& r : roots)
      if (GameObject* g = r.get()) alive.push_back(g);
    // Emptied here, so roots() gives nothing after a failed Finish.
    roots.clear();
    if (alive.empty()) return;
    // Move the trees out of their scene and parent at once; the objects
    // themselves go at the end of the frame with a scene nobody sees.
    Scene* bin = world.CreateScene("(discarded " + top.file + ")");
    bin->isLoaded = false;
    GameObject* holder = world.CreateForBuilding("(discarded)", nullptr, bin);
    for (GameObject* g : alive) g->transform()->SetParent(holder->transform(), false);
    world.UnloadScene(bin);
  }
};

TreeBuilder::TreeBuilder(World& world, std::string file, Transform* parent,
                         SceneLoadOptions options)
    : impl_(std::make_unique<Impl>(world, std::move(file), parent, std::move(options))) {}

// A builder dropped before Finish takes its half-built objects with it; after Finish it leaves
// them alone. impl_ is null if it was moved away.
TreeBuilder::~TreeBuilder() {
  if (impl_ && !impl_->finished) impl_->Discard();
}

GameObject* TreeBuilder::AddRoot(const nlohmann::json& object) {
  Impl& m = *impl_;
  if (m.finished) {
    // The error is kept in the list, so a later call of Finish returns false even if the first one
    // succeeded.
    m.Error(m.top, "", "internal: objects added after the tree was finished");
    return nullptr;
  }
  if (m.parent && !m.parent->gameObject()->IsAlive()) {
    m.Error(m.top, "", "the parent object was destroyed");
    return nullptr;
  }
  if (!object.is_object()) {
    m.Error(m.top, "", "expected an object, got " + Describe(object));
    return nullptr;
  }
  GameObject* go = m.Build(object, m.parent, m.top, "", nullptr);
  // Build records an error whenever it returns null, so Finish is sure to fail after this.
  if (!go) return nullptr;
  // Two lists for two uses: top.roots finds objects by name for references, while roots tracks
  // which of them are still alive.
  m.top.roots.emplace_back(go->name, go);
  m.roots.emplace_back(go);
  // Done after the build, so it overrides an "active": true in the data.
  if (m.options.inactive) go->SetActive(false);
  return go;
}

// Takes a finished message, to which no file or path is added, but keeps to the same limit as
// Impl::Error.
void TreeBuilder::AddError(std::string message) {
  if (impl_->errors.size() < kMaxErrors)
    impl_->errors.push_back(std::move(message));
  else
    ++impl_->suppressed;
}

bool TreeBuilder::Finish() {
  Impl& m = *impl_;
  // A repeated call only reports the outcome; binding and waking are not done twice.
  if (m.finished) return m.errors.empty();
  // References are bound only now because they may point at a root added later. Poses are checked
  // after the last override could have changed a transform.
  m.ResolveScope(m.top);
  m.CheckWorldPoses();
  if (m.suppressed)
    m.errors.push_back(m.top.file + ": and " + std::to_string(m.suppressed) + " more errors");
  // Set before objects are discarded or woken, so the destructor will not discard the tree again,
  // even if waking throws.
  m.finished = true;
  if (!m.errors.empty()) {
    if (m.options.logErrors)
      for (auto& e : m.errors) Log::Error(e);
    m.Discard();
    return false;
  }
  // With deferActivation the caller has to call FinishBuilding on the roots, as
  // SceneManager::BeforeUpdate does. Otherwise they wake here one by one, and each is tested first
  // because waking one may destroy another.
  if (!m.options.deferActivation)
    for (auto& r : m.roots)
      if (GameObject* g = r.get()) m.world.FinishBuilding(g);
  return true;
}

// The list belongs to the builder, so callers that outlive it have to copy it, as SceneLoader
// does.
const std::vector<std::string>& TreeBuilder::errors() const {
  return impl_->errors;
}

// Leaves out roots that are gone, so the result can be shorter than the number of objects added.
std::vector<GameObject*> TreeBuilder::roots() const {
  std::vector<GameObject*> out;
  for (auto& r : impl_->roots)
    if (GameObject* g = r.get()) out.push_back(g);
  return out;
}

const std::string& TreeBuilder::file() const {
  return impl_->top.file;
}

}  // namespace tov
