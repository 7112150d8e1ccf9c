#pragma once
#include <memory>

#include "engine/render/render_frame.h"
#include "engine/render/scene_draw.h"
#include "frontend/run_looks_theme.h"

namespace tov {

class SceneRenderer;

// Puts a run in its setting: sky, fog and light from the setting; the
// track's floor, rails and trim in its colours and textures; ground on
// both sides of the track with scenery standing on it and far shapes at the
// horizon. The scatter is the same for every frame of a level (it depends
// on the level number and the track, never on time). Nothing happens when
// the picture holds no TrackSegment.
void StyleRun(const RunTheme& theme, const render::TextureArray* textures, int level,
              SceneDraw& draw, render::LightSettings& light);

// Every frame of `renderer` is styled by the setting of the loaded level
// (LevelManager), looked up in `table`.
void AddRunSettings(SceneRenderer& renderer, std::shared_ptr<const RunThemeTable> table);

// The shipped table (content/looks/run_looks.json), loaded once; an
// unreadable file is logged and the run keeps its plain look.
std::shared_ptr<const RunThemeTable> ShippedRunThemes();

}  // namespace tov
