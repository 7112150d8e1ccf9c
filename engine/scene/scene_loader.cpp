/*
 * Entry points that turn scene data into live objects by driving a TreeBuilder: objects are added,
 * Finish binds and checks them, and only then are pointers handed out. LoadTreeText parses its
 * text and LoadPrefab wraps its name in a small instance object, and both end in LoadTree.
 * LoadObjects gives several top objects to one builder, so they succeed or fail together. Errors
 * are copied after Finish, because Finish can still add some.
 */
#include "engine/scene/scene_loader.h"

#include "engine/core/log.h"
#include "engine/scene/resources.h"
#include "engine/scene/tree_builder.h"

namespace tov {
namespace {

SceneLoader::Result Failed(std::string error, const SceneLoadOptions& options) {
  if (options.logErrors) Log::Error(error);
  SceneLoader::Result r;
  r.errors.push_back(std::move(error));
  return r;
}

}  // namespace

SceneLoader::Result SceneLoader::LoadTree(const nlohmann::json& tree, const std::string& fileName,
                                          World& world, Transform* parent,
                                          const SceneLoadOptions& options) {
  TreeBuilder builder(world, fileName, parent, options);
  GameObject* root = builder.AddRoot(tree);
  Result r;
  // A failed Finish has already discarded the tree, so the pointer from AddRoot must not leave
  // this function.
  if (builder.Finish()) r.root = root;
  r.errors = builder.errors();
  return r;
}

SceneLoader::Result SceneLoader::LoadTreeText(std::string_view text, const std::string& fileName,
                                              World& world, Transform* parent,
                                              const SceneLoadOptions& options) {
  JsonDocument doc = ParseJsonText(text, fileName);
  if (!doc) return Failed(doc.error, options);
  return LoadTree(*doc, fileName, world, parent, options);
}

SceneLoader::Result SceneLoader::LoadPrefab(std::string_view name, World& world, Transform* parent,
                                            const SceneLoadOptions& options) {
  // Loading it as an instance gives the same naming, nesting and cycle checks as in data.
  nlohmann::json instance = {{"prefab", std::string(name)}};
  // Stands where a file name would in messages, such as LoadPrefab("Crate").
  std::string caller = "LoadPrefab(" + nlohmann::json(std::string(name)).dump() + ")";
  return LoadTree(instance, caller, world, parent, options);
}

SceneLoader::ForestResult SceneLoader::LoadObjects(const nlohmann::json& objects,
                                                   const std::string& fileName, World& world,
                                                   Transform* parent,
                                                   const SceneLoadOptions& options) {
  TreeBuilder builder(world, fileName, parent, options);
  if (!objects.is_array()) {
    builder.AddError(fileName + ": expected an array of objects, got " +
                     objects.dump().substr(0, 60));
  } else {
    // A bad entry does not end the loop, so one load reports the problems of the later entries
    // too; a single error still makes Finish refuse the whole forest.
    for (size_t i = 0; i < objects.size(); ++i) {
      if (!objects[i].is_object())
        builder.AddError(fileName + ": objects[" + std::to_string(i) + "]: expected an object");
      else
        builder.AddRoot(objects[i]);
    }
  }
  ForestResult r;
  if (builder.Finish()) r.roots = builder.roots();
  r.errors = builder.errors();
  return r;
}

}  // namespace tov
