/*
 * Walks the live scene once per build and sorts the result into one frame per camera. Walk goes
 * down the object tree, and VisitComponents puts drawable components, and whatever the registered
 * looks add, into a shared SceneDraw. Build then adds unclaimed scene texts and particles, lets
 * the frame style change the collected picture, and copies it to each camera's frame through its
 * layer mask. BuildUi runs last and converts canvas graphics to framebuffer pixels in the last
 * frame. The collected lists are emptied at the next build, while looks and the frame style stay
 * set.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tov {
namespace {

render::FillMethod ToRenderFill(Image::FillMethod m) {
  switch (m) {
    case Image::FillMethod::Horizontal:
      return render::FillMethod::Horizontal;
    case Image::FillMethod::Vertical:
      return render::FillMethod::Vertical;
    case Image::FillMethod::Radial90:
      return render::FillMethod::Radial90;
    case Image::FillMethod::Radial180:
      return render::FillMethod::Radial180;
    case Image::FillMethod::Radial360:
      return render::FillMethod::Radial360;
  }
  return render::FillMethod::None;
}

// The anchor's fraction across the rectangle is split at 0.25 and 0.75; both limits themselves
// count as centre.
render::TextAlign ToRenderAlign(TextAnchor a) {
  const float h = HorizontalFraction(a);
  return h < 0.25f   ? render::TextAlign::Left
         : h > 0.75f ? render::TextAlign::Right
                     : render::TextAlign::Center;
}

render::TextVerticalAlign ToRenderVertical(TextAnchor a) {
  const float v = VerticalFractionFromTop(a);
  return v < 0.25f   ? render::TextVerticalAlign::Top
         : v > 0.75f ? render::TextVerticalAlign::Bottom
                     : render::TextVerticalAlign::Middle;
}

// Engine UI rectangles are screen pixels with y up; the draw list wants
// framebuffer pixels with y down.
struct UiMapping {
  float sx = 1.0f, sy = 1.0f, screenHeight = 1.0f;
  render::Rect Map(const Rect& r) const {
    // The mapped y is the rectangle's top edge measured downwards: on a screen 1000 high, y 100
    // and height 50 give 850 before scaling.
    return {r.x * sx, (screenHeight - (r.y + r.height)) * sy, r.width * sx, r.height * sy};
  }
};

// A graphic's own screen rectangle and its turn (counter-clockwise, radians):
// for a turned element, the rectangle before the turn rather than the box
// around it.
Rect OwnScreenRect(const Graphic& g, float& rotation) {
  rotation = 0.0f;
  const RectTransform* rt = g.rectTransform();
  if (rt == nullptr) return g.screenRect();
  const glm::mat4& m = rt->transform()->localToWorldMatrix();
  // Both terms are zero when the x and y axes do not mix, so upright elements skip the corner
  // work.
  if (m[0][1] == 0.0f && m[1][0] == 0.0f) return g.screenRect();
  glm::vec3 c[4];  // bottom left, top left, top right, bottom right
  rt->GetWorldCorners(c);
  const glm::vec2 across(c[3] - c[0]), up(c[1] - c[0]);
  const glm::vec2 centre = glm::vec2(c[0] + c[2]) * 0.5f;
  const glm::vec2 half(glm::length(across) * 0.5f, glm::length(up) * 0.5f);
  // The bottom edge gives the angle; after a quarter turn counter-clockwise it points straight up,
  // which is pi/2.
  rotation = std::atan2(across.y, across.x);
  return Rect::MinMax(centre - half, centre + half);
}

// Keeps the sprite's aspect inside the rectangle, centred.
render::Rect FitAspect(render::Rect r, glm::vec2 spriteSize) {
  if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return r;
  const float want = spriteSize.x / spriteSize.y, have = r.width / r.height;
  // Too wide: a 2:1 sprite in a 300 by 100 rectangle gets width 200 and moves right by 50. The
  // other branch does the same for height.
  if (have > want) {
    const float w = r.height * want;
    r.x += (r.width - w) * 0.5f;
    r.width = w;
  } else {
    const float h = r.width / want;
    r.y += (r.height - h) * 0.5f;
    r.height = h;
  }
  return r;
}

int TextureArrayProperty() {
  // PropertyToID takes a lock and searches a map, so the id is looked up once and kept; it stays
  // the same for the life of the process.
  static const int id = render::Shader::PropertyToID("_TextureArray");
  return id;
}

bool CameraBefore(const Camera* a, const Camera* b) {
  // Equal depths compare as neither before the other, which lets the stable sort in Build keep
  // registry order.
  return a->depth < b->depth;
}

}  // namespace

void SceneRenderer::SetLook(std::type_index type, Look look, bool onlyWithoutRenderer) {
  // Looks add up: a second one for the same type does not replace the first, and they run in the
  // order they were set.
  looks_[type].push_back({std::move(look), onlyWithoutRenderer});
}

void SceneRenderer::VisitComponents(GameObject& go) {
  for (const auto& owned : go.components()) {
    Component* c = owned.get();
    if (c == nullptr || !c->IsAlive() || !c->enabled()) continue;
    // This is the object's most derived type, so a subclass of MeshRenderer or Text matches none
    // of the branches below, nor a look set for its base.
    const std::type_index type(typeid(*c));
    if (type == typeid(MeshRenderer)) {
      draw_.AddMeshRenderer(static_cast<const MeshRenderer&>(*c));
    } else if (type == typeid(TextMesh)) {
      draw_.AddTextMesh(static_cast<const TextMesh&>(*c));
    } else if (type == typeid(BlobShadowCaster)) {
      const auto& s = static_cast<const BlobShadowCaster&>(*c);
      const Transform& t = *go.transform();
      const glm::vec3 scale = glm::abs(t.lossyScale());
      draw_.AddShadow(t.position() + s.offset, s.radius * std::max(scale.x, scale.z), s.opacity,
                      go.layer());
    } else if (type == typeid(Text)) {
      const auto* text = static_cast<const Text*>(c);
      // Held back until the walk ends, because a look on an object visited later may still claim
      // this text.
      if (text->canvas() == nullptr) worldTexts_.push_back(text);
    }
    const auto it = looks_.find(type);
    if (it == looks_.end()) continue;
    for (const LookEntry& e : it->second) {
      if (e.onlyWithoutRenderer && go.GetComponentInChildren<MeshRenderer>(true) != nullptr)
        continue;
      const size_t before = draw_.meshes.size();
      e.look(*c, draw_);
      // Counts look calls that added a mesh; adding only shadows or labels does not count.
      if (draw_.meshes.size() != before) ++stats_.defaultLooks;
    }
  }
}

void SceneRenderer::Walk(GameObject& go) {
  // An inactive object, or one marked for destruction, hides its whole subtree.
  if (!go.activeInHierarchy() || go.destroyRequested()) return;
  ++stats_.objectsVisited;
  VisitComponents(go);
  // Children may be added by a look; index rather than iterate.
  const auto& children = go.transform()->children();
  for (size_t i = 0; i < children.size(); ++i) Walk(*children[i]->gameObject());
}

void SceneRenderer::BuildUi(World& world, int width, int height, render::UiList& ui) {
  const EventSystem* events = world.GetSystem<EventSystem>();
  if (events == nullptr) return;
  const ScreenState* screen = world.GetSystem<ScreenState>();
  UiMapping map;
  const float sw = screen ? static_cast<float>(screen->width()) : static_cast<float>(width);
  const float sh = screen ? static_cast<float>(screen->height()) : static_cast<float>(height);
  // A framebuffer 1080 wide over a screen 540 wide gives sx 2. Without a ScreenState the
  // framebuffer size is used for both, so the factors are 1.
  map.sx = static_cast<float>(width) / sw;
  map.sy = static_cast<float>(height) / sh;
  map.screenHeight = sh;
  for (Graphic* g : events->GraphicsInDrawOrder()) {
    if (g == nullptr || !g->isActiveAndEnabled()) continue;
    const glm::vec4 colour = g->drawColour();
    if (colour.a <= 0.0f) continue;
    float rotation = 0.0f;
    const render::Rect rect = map.Map(OwnScreenRect(*g, rotation));
    if (const auto* image = dynamic_cast<const Image*>(g)) {
      const SpriteId sprite = image->spriteId();
      // A sprite id of 0 gives a plain coloured panel; aspect and slicing below are skipped for
      // it, while filling still applies.
      render::UiItem& it = sprite != 0 ? ui.Image(rect, sprite, colour) : ui.Panel(rect, colour);
      it.rotation = rotation;
      if (image->preserveAspect && sprite != 0) it.rect = FitAspect(rect, image->spriteSize());
      if (image->drawnFlipped()) std::swap(it.uvRect.x, it.uvRect.z);
      if (image->type == Image::Type::Sliced && sprite != 0) {
        const Canvas* canvas = image->canvas();
        const float units = canvas ? canvas->effectiveScaleFactor() : 1.0f;
        // Canvas scale times framebuffer scale, taken per axis, so the borders match a rectangle
        // that is already in framebuffer pixels.
        const Image::SliceBorders slices = image->sliceBorders(units * glm::vec2(map.sx, map.sy));
        it.sliceBorder = slices.screen;
        it.sliceUv = slices.uv;
      }
      if (image->type == Image::Type::Filled) {
        it.fill = ToRenderFill(image->fillMethod);
        it.fillAmount = image->fillAmount();
        it.fillOrigin = image->placedFillOrigin();
        it.fillClockwise = image->fillClockwise;
      }
    } else if (const auto* text = dynamic_cast<const Text*>(g)) {
      if (text->text.empty()) continue;
      const Canvas* canvas = text->canvas();
      const float scale = (canvas ? canvas->effectiveScaleFactor() : 1.0f) * map.sy;
      render::TextStyle style;
      // Canvas scale and framebuffer scale both enter: a fitted size of 30 with canvas scale 1.5
      // and sy 2 becomes 90 pixels. The floor is 1.
      style.pixelSize = std::max(1.0f, text->fittedFontSize() * scale);
      const TextAnchor alignment = text->placedAlignment();
      style.align = ToRenderAlign(alignment);
      style.verticalAlign = ToRenderVertical(alignment);
      style.wrap = text->wrap;
      style.rightToLeft = text->rectTransform() && text->rectTransform()->mirrored();
      render::UiItem& it = ui.Text(rect, text->text, style, colour);
      it.font = text->font;
      it.rotation = rotation;
    }
  }
}

void SceneRenderer::Build(World& world, int width, int height,
                          std::vector<render::RenderFrame>& frames) {
  stats_ = SceneRenderStats{};
  draw_.Clear();
  worldTexts_.clear();
  particles_.clear();

  std::vector<Scene*> scenes;
  for (const auto& s : world.scenes())
    if (s && s->isLoaded) scenes.push_back(s.get());
  // The persistent scene is added only when the loaded list lacks it, since a second walk would
  // draw its objects twice.
  if (Scene* d = world.dontDestroyScene();
      d && std::find(scenes.begin(), scenes.end(), d) == scenes.end())
    scenes.push_back(d);
  for (Scene* s : scenes)
    for (GameObject* root : world.RootObjects(s))
      if (root) Walk(*root);
  for (const Text* t : worldTexts_)
    if (!draw_.IsClaimed(t)) draw_.AddWorldText(*t);
  if (const auto* updater = world.GetSystem<ParticleSystemUpdater>()) updater->Collect(particles_);
  // A copy, so what the frame style changes lasts for this build only and does not pile up in the
  // light member.
  render::LightSettings frameLight = light;
  if (frameStyle_) frameStyle_(world, draw_, frameLight);
  std::shared_ptr<const render::TextureArray> textures;
  if (const auto* library = world.GetSystem<MaterialLibrary>())
    if (const render::Material* material = library->FindMaterial(materialName))
      textures = material->GetTextureArray(TextureArrayProperty());

  stats_.meshes = static_cast<int>(draw_.meshes.size());
  stats_.shadows = static_cast<int>(draw_.shadows.size());
  stats_.labels = static_cast<int>(draw_.labels.size());
  stats_.particles = static_cast<int>(particles_.size());

  std::vector<Camera*> cameras;
  if (const auto* registry = world.GetSystem<CameraRegistry>())
    for (Camera* c : registry->cameras())
      if (c && c->isActiveAndEnabled()) cameras.push_back(c);
  std::stable_sort(cameras.begin(), cameras.end(), CameraBefore);
  stats_.cameras = static_cast<int>(cameras.size());

  // At least one frame, so the loop still runs without cameras and frames.back() below is valid.
  const size_t frameCount = std::max<size_t>(cameras.size(), 1);
  frames.resize(frameCount);
  for (size_t i = 0; i < frameCount; ++i) {
    render::RenderFrame& f = frames[i];
    // Frames are reused from the caller's vector: Clear empties the lists, and light, textures and
    // camera are overwritten below.
    f.Clear();
    f.light = frameLight;
    f.textures = textures;
    f.camera = cameras.empty() ? render::CameraView{} : cameras[i]->View();
    // Later cameras keep the colours already drawn and clear depth only, unless they ask for their
    // own background. The first clears to the sky even when its clearToBackground is set.
    f.camera.clear = i == 0 ? render::CameraClear::Sky : render::CameraClear::DepthOnly;
    // The index check also keeps cameras[i] from being read when there is no camera.
    if (i > 0 && cameras[i]->clearToBackground) f.camera.clear = render::CameraClear::SolidColor;
    const render::CameraView& cam = f.camera;
    f.meshes.reserve(draw_.meshes.size());
    for (const render::MeshInstance& m : draw_.meshes) {
      if (cam.DrawsLayer(m.layer))
        f.meshes.push_back(m);
      else
        ++stats_.layerCulled;
    }
    for (const render::BlobShadow& s : draw_.shadows)
      if (cam.DrawsLayer(s.layer)) f.shadows.push_back(s);
    for (const render::TextLabel& l : draw_.labels)
      if (cam.DrawsLayer(l.layer)) f.labels.push_back(l);
    // Particles carry no layer; the first camera draws them.
    if (i == 0) f.particles = particles_;
  }
  // The last frame belongs to the camera with the highest depth, so the UI lies over the pictures
  // of the earlier ones.
  if (drawUi) BuildUi(world, width, height, frames.back().ui);
  stats_.uiItems = static_cast<int>(frames.back().ui.items.size());
}

}  // namespace tov
