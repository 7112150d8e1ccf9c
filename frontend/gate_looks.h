#pragma once
#include <glm/glm.hpp>
#include <string>

namespace tov {

class GateOption;
class SceneDraw;
class SceneRenderer;

// Gate numbers that read at the distance where the player picks a side,
// and used gates that drop out of the crowd's way. Both answer false when
// the world has no run effects, and the plain look is drawn instead.
namespace GateLooks {

// How far a used gate goes down into the track as it drops away.
constexpr float kSinkDepth = 4.2f;

// The label as the player reads it: "×" for multiply, "÷" spaced so it
// does not blur into "+".
std::string ShownText(const std::string& label);
bool Label(GateOption& option, SceneDraw& draw, const glm::vec4& colour);
bool Panel(GateOption& option, SceneDraw& draw, const glm::vec4& colour);
// A skip gate writes its word low on its panel, under the numbers of the
// gate behind it, and goes down into the track with that gate.
void AddSkipGateLooks(SceneRenderer& renderer);

}  // namespace GateLooks
}  // namespace tov
