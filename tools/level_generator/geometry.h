#pragma once
// Sizes and spacings shared by the prefabs and the level layouts. The run's
// tuning record (content/tuning/game_info.json) keeps the crowd inside
// x = -4 .. 4; the track floor is drawn 10 wide.
namespace tov::levelgen {

constexpr float kMaxRangeX = 4.0f;
constexpr float kTrackHalfWidth = 5.0f;
constexpr float kTrackSegmentLength = 10.0f;

// Crowd grid (PlayerController.distancePerCharacter) and member collider.
constexpr float kMemberSpacing = 0.25f;
constexpr float kMemberRadius = 0.1f;

// A gate pair: two option panels side by side; the divider sits at x = 0
// unless a level shifts it.
constexpr float kGateOptionWidth = 3.6f;
constexpr float kGateOptionCentre = 2.0f;
constexpr float kGateHeight = 3.0f;
constexpr float kGateDepth = 0.3f;
constexpr float kGateGap = 0.4f;  // between the two panels

// Enemy group: the engagement trigger lies across the track; the enemies
// stand this far beyond it.
constexpr float kGroupTriggerDepth = 0.6f;
constexpr float kEnemyStandOff = 5.0f;

// Finish staircase: step k stands k * kStepRise high and k * kStepDepth
// beyond the staircase origin. Tower rows stand at whole heights, so row h
// stops on step 2h + 1; 50 steps hold a tower of 25 rows (325 members).
constexpr int kStairSteps = 50;
constexpr float kStepRise = 0.5f;
constexpr float kStepDepth = 1.0f;
constexpr float kStepWidth = 10.0f;

// Culling volume carried by the crowd: reveals scenery this far ahead.
constexpr float kCullingReach = 30.0f;

}  // namespace tov::levelgen
