/*
 * Turns textual paths into objects and objects back into paths by walking the parent and child
 * links of the transforms. Resolve splits a path, picks a start (a named top object or the given
 * one) and takes one step per segment, while Descendant only goes down. Both stop at the first
 * segment that fails and explain it in why, which they leave alone on success.
 */
#include "engine/scene/object_path.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace tov {
namespace {

// Dumping as a JSON string also escapes quotes and control characters inside the name.
std::string Quote(std::string_view s) {
  return nlohmann::json(std::string(s)).dump();
}

// Keeps empty segments so callers can judge them: "/Root" gives "" and "Root", "A/" gives "A" and
// "". The views point into p.
std::vector<std::string_view> Split(std::string_view p) {
  std::vector<std::string_view> segs;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find('/', start);
    if (end == std::string_view::npos) end = p.size();
    segs.push_back(p.substr(start, end - start));
    start = end + 1;
  }
  return segs;
}

bool IsTop(const ObjectPath::Tops& tops, const GameObject* go) {
  for (auto& [n, r] : tops)
    if (r == go) return true;
  return false;
}

GameObject* ParentOf(GameObject* go) {
  Transform* p = go->transform()->parent();
  return p ? p->gameObject() : nullptr;
}

}  // namespace

GameObject* ObjectPath::ChildNamed(GameObject* go, std::string_view name) {
  for (Transform* c : go->transform()->children())
    if (c->gameObject()->name == name && !c->gameObject()->destroyRequested())
      return c->gameObject();
  return nullptr;
}

// Climbs from go, putting each name in front, and ends at the first top object, written under its
// name in tops rather than its own. If no top is met, the path runs up to the parentless root.
std::string ObjectPath::Of(const Tops& tops, GameObject* go) {
  std::string path;
  for (GameObject* g = go; g; g = ParentOf(g)) {
    for (auto& [n, r] : tops)
      if (r == g) return "/" + n + path;
    path = "/" + g->name + path;
  }
  return path;
}

GameObject* ObjectPath::Resolve(const Tops& tops, GameObject* from, std::string_view p,
                                std::string_view scopeName, std::string& why) {
  if (p.empty()) {
    why = "empty path";
    return nullptr;
  }
  std::vector<std::string_view> segs = Split(p);
  // A lone "/" shrinks to one segment here and is then refused as an absolute path without a name.
  if (segs.size() > 1 && segs.back().empty()) segs.pop_back();  // "A/B/" names B
  GameObject* cur = from;
  size_t i = 0;
  if (p.front() == '/') {
    if (segs.size() < 2 || segs[1].empty()) {
      why = "an absolute path starts with the name of the top object, as in \"/Root/Child\"";
      return nullptr;
    }
    cur = nullptr;
    for (auto& [n, r] : tops)
      if (n == segs[1]) {
        cur = r;
        break;
      }
    if (!cur) {
      std::string names;
      for (auto& [n, r] : tops) names += (names.empty() ? "" : ", ") + Quote(n);
      why = "no object " + Quote(segs[1]) + " at the top of " + std::string(scopeName) +
            " (top: " + names + ")";
      return nullptr;
    }
    // Skips the empty segment before the first slash and the top's name, both already used.
    i = 2;
  }
  for (; i < segs.size(); ++i) {
    std::string_view seg = segs[i];
    if (seg == ".") continue;
    if (seg == "..") {
      GameObject* up = ParentOf(cur);
      // A top may itself have a parent outside the file, so having a parent is not enough to allow
      // the climb.
      if (IsTop(tops, cur) || !up) {
        why = "\"..\" climbs above the top of " + std::string(scopeName);
        return nullptr;
      }
      cur = up;
      continue;
    }
    if (seg.empty()) {
      why = "empty name between '/'";
      return nullptr;
    }
    GameObject* next = ChildNamed(cur, seg);
    if (!next) {
      why = "no object " + Quote(seg) + " under " + Of(tops, cur);
      return nullptr;
    }
    cur = next;
  }
  return cur;
}

// Unlike Resolve, a trailing slash or an empty path is an error here, since no empty segment is
// dropped; "." alone gives go itself.
GameObject* ObjectPath::Descendant(GameObject* go, std::string_view rel, std::string& why) {
  GameObject* cur = go;
  for (std::string_view seg : Split(rel)) {
    if (seg == ".") continue;
    if (seg.empty() || seg == "..") {
      why = "the path must name objects inside the instance, one name per '/'";
      return nullptr;
    }
    GameObject* next = ChildNamed(cur, seg);
    if (!next) {
      why = "no object " + Quote(seg) + " under " + Quote(cur->name) + " in the instance";
      return nullptr;
    }
    cur = next;
  }
  return cur;
}

}  // namespace tov
