#pragma once

namespace tov {

class SceneRenderer;

// Killers on the track look like what they do: spike walls and doors carry
// spiked rollers facing the crowd, hammer heads are studded, movers have
// spiked ends and a painted rail for the path they sweep, and the hammer's
// landing spot glows on the ground as it comes down.
void AddHazardLooks(SceneRenderer& renderer);

}  // namespace tov
