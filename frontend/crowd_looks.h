#pragma once

namespace tov {

class SceneRenderer;

// Crowd members read as armed from the run camera behind them: while they
// run, each carries its rifle across the chest with the barrel over the
// right shoulder (the shooting pose shows the gun forward by itself).
void AddCrowdLooks(SceneRenderer& renderer);

}  // namespace tov
