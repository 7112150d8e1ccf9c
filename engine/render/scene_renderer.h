#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/render/render_frame.h"
#include "engine/render/scene_draw.h"

namespace tov {

class Camera;
class Component;
class GameObject;
class World;

struct SceneRenderStats {
  int cameras = 0;
  int objectsVisited = 0;  // active objects walked
  int meshes = 0;          // collected, before layer culling
  int layerCulled = 0;     // skipped by a camera's culling mask (summed over cameras)
  int shadows = 0;
  int labels = 0;
  int particles = 0;
  int uiItems = 0;
  int defaultLooks = 0;  // objects drawn by a default look
};

// Turns the live scene into render frames: one per enabled camera, lowest
// depth first (the first clears to the sky, the later ones draw over it), with
// what each camera's culling mask lets through; the UI of the root canvases
// goes into the last frame. Without any camera, one frame with the default
// view is made so something is still shown.
//
// Drawn from the scene: MeshRenderer, TextMesh, BlobShadowCaster, UI Texts
// outside canvases, the particles of the World's particle systems, and the
// canvases' images and texts. Gameplay types without their own look get
// one through SetLook.
class SceneRenderer {
 public:
  using Look = std::function<void(Component& component, SceneDraw& draw)>;

  // `look` runs for every enabled component of exactly that type on an active
  // object. With onlyWithoutRenderer it runs only when the object and its
  // children (active or not) have no MeshRenderer: a default look.
  void SetLook(std::type_index type, Look look, bool onlyWithoutRenderer = true);
  template <class T>
  void SetLook(std::function<void(T&, SceneDraw&)> look, bool onlyWithoutRenderer = true) {
    SetLook(
        std::type_index(typeid(T)),
        [look](Component& c, SceneDraw& d) { look(static_cast<T&>(c), d); }, onlyWithoutRenderer);
  }

  // Runs after the walk with what it collected and the frames' light: a
  // place to restyle the whole picture (the run's settings per level).
  using FrameStyle =
      std::function<void(World& world, SceneDraw& draw, render::LightSettings& light)>;
  void SetFrameStyle(FrameStyle style) { frameStyle_ = std::move(style); }

  // Whether a look is set for the component type.
  bool HasLook(std::type_index type) const { return looks_.contains(type); }

  // Sun, sky and fog of every frame.
  render::LightSettings light;
  // The material whose texture array (under "_TextureArray") the frames
  // sample for MeshInstance::textureLayer.
  std::string materialName = "Run";
  bool drawUi = true;

  // Fills `frames` (resized to the camera count) for a framebuffer of
  // width × height pixels; the World's screen should have that size too, UI
  // rectangles are scaled when it does not.
  void Build(World& world, int width, int height, std::vector<render::RenderFrame>& frames);
  const SceneRenderStats& stats() const { return stats_; }
  // What the last walk collected (all layers).
  const SceneDraw& collected() const { return draw_; }

 private:
  struct LookEntry {
    Look look;
    bool onlyWithoutRenderer;
  };
  void Walk(GameObject& go);
  void VisitComponents(GameObject& go);
  void BuildUi(World& world, int width, int height, render::UiList& ui);

  std::unordered_map<std::type_index, std::vector<LookEntry>> looks_;
  SceneDraw draw_;
  FrameStyle frameStyle_;
  std::vector<const Text*> worldTexts_;
  std::vector<render::Particle> particles_;
  SceneRenderStats stats_;
};

}  // namespace tov
