/*
 * Checks that a level written as JSON loads into working game objects and that mistakes in such
 * data are reported. The first test loads a whole level, reads back values that came from the
 * data, then starts the crowd and lets it run through a gate, so the links between objects are
 * tested by use and not just by lookup. The second loads a single object with one bad field and
 * looks only at the error list.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_map.h"
#include "game/run/character_pooling.h"
#include "game/run/gate.h"
#include "game/run/gate_option.h"
#include "game/run/player_controller.h"
#include "game/run/run_layers.h"

namespace tov {
namespace {

// A whole small level as scene data: controller, map, pool with templates,
// the crowd and a gate pair, every field set by name.
constexpr const char* kLevel = R"json({
  "name": "Level",
  "components": [ { "type": "TangloLevelMap" } ],
  "children": [
    { "name": "Flow",
      "components": [ { "type": "GameController",
                        "fields": { "levelManager": "Manager", "isPlaying": true,
                                    "gameInfo": { "runSpeed": 0.2, "maxRangeX": 3.5 } } } ],
      "children": [ { "name": "Manager", "components": [
          { "type": "LevelManager", "fields": { "selectedLevelMap": "/Level" } } ] } ] },
    { "name": "Templates", "active": false, "children": [
      { "name": "Member", "tag": "Character", "layer": "Character",
        "components": [
          { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
          { "type": "CapsuleCollider", "fields": { "radius": 0.1, "height": 1, "center": [0, 0.5, 0] } },
          { "type": "PlayerCharacter", "fields": { "rb": ".", "characterCol": ".",
              "characterBlockerCol": "Blocker", "anim": "Body/Model" } } ],
        "children": [
          { "name": "Blocker", "components": [ { "type": "SphereCollider", "fields": { "radius": 0.1 } } ] },
          { "name": "Body", "children": [
            { "name": "Model", "components": [
              { "type": "BakedAnimation", "fields": { "clips": [
                  { "name": "run", "length": 0.8, "loop": true },
                  { "name": "shoot", "length": 0.5, "loop": false, "events": [ { "time": 0.1, "function": "Shoot" } ] },
                  { "name": "idle", "length": 1, "loop": true } ] } },
              { "type": "AnimEventComponent", "fields": { "playerCharacter": "../..", "toTrans": "Muzzle" } },
              { "type": "CharacterAnimEvent" } ],
              "children": [ { "name": "Muzzle", "transform": { "position": [0, 0.5, 0.3] } } ] } ] } ] },
      { "name": "Bullet", "layer": "Bullet",
        "components": [
          { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
          { "type": "SphereCollider", "fields": { "isTrigger": true, "radius": 0.05 } },
          { "type": "Bullet", "fields": { "rb": "." } } ] } ] },
    { "name": "Pool",
      "components": [ { "type": "CharacterPooling", "fields": {
          "trans": "Members", "listBulletTrans": "Bullets", "characterTemp": "/Level/Templates/Member",
          "bulletTemp": "/Level/Templates/Bullet", "num": 4, "FX_blood": ["BloodMember", "BloodEnemy"] } } ],
      "children": [ { "name": "Members" }, { "name": "Bullets" },
                    { "name": "BloodMember", "components": [ { "type": "ObjectAutoHide" } ] },
                    { "name": "BloodEnemy", "components": [ { "type": "ObjectAutoHide" } ] } ] },
    { "name": "Crowd",
      "components": [
        { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
        { "type": "PlayerController", "fields": { "rb": ".", "listTrans": "Container",
            "listCharacters": ["Container/Hero"], "distancePerCharacter": 0.3 } } ],
      "children": [ { "name": "Container", "children": [
        { "name": "Hero", "tag": "Character", "layer": "Character",
          "components": [
            { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } },
            { "type": "CapsuleCollider", "fields": { "radius": 0.1, "height": 1, "center": [0, 0.5, 0] } },
            { "type": "PlayerCharacter", "fields": { "rb": ".", "characterCol": "." } } ] } ] } ] },
    { "name": "Gate", "transform": { "position": [0, 0, 2] },
      "components": [ { "type": "Gate", "fields": { "isFirst": true, "opl": "Left", "opr": "Right",
                                                    "deactiveFont": "Spent" } } ],
      "children": [
        { "name": "Left", "transform": { "position": [-2, 0.5, 0] },
          "components": [ { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [4, 2, 0.2] } },
                          { "type": "GateOption", "fields": { "gate": "..", "op": "multi", "value": 3, "text": "Label" } } ],
          "children": [ { "name": "Label", "components": [ { "type": "Text" } ] } ] },
        { "name": "Right", "transform": { "position": [2, 0.5, 0] },
          "components": [ { "type": "BoxCollider", "fields": { "isTrigger": true, "size": [4, 2, 0.2] } },
                          { "type": "GateOption", "fields": { "gate": "..", "op": "devide", "value": 2 } } ] } ] }
  ]
})json";

// The checks follow the level through time: first the loaded fields and the filled pool, then the
// crowd grown to its starting size, and last the state after the gate. A failure early on usually
// explains the later ones, so read the first message first.
TEST(SceneDataTest, LevelWrittenAsDataRunsThroughAGate) {
  World world;
  // Done before the load, just as BuildLevel does it before creating any object; the data refers
  // to the layers Character and Bullet by name.
  RunLayers::ApplyCollisionMatrix();
  // Links in the data are paths seen from the object that holds the field: "." is the object
  // itself, ".." its parent, "Body/Model" a descendant, and a leading slash starts at the root, as
  // in "/Level/Templates/Member". Renaming or moving an object in the data means changing the
  // paths that lead to it.
  SceneLoader::Result loaded = SceneLoader::LoadTreeText(kLevel, "test-level.json", world);
  // The message takes the first error only if there is one, since front() on an empty vector is
  // undefined.
  ASSERT_TRUE(loaded.ok()) << (loaded.errors.empty() ? "" : loaded.errors.front());
  world.Step(0.02f);
  GameController* game = GameController::Instance.get();
  PlayerController* crowd = PlayerController::Instance.get();
  // Both pointers are used without further checks below, so a missing instance has to stop the
  // test here.
  ASSERT_NE(game, nullptr);
  ASSERT_NE(crowd, nullptr);
  EXPECT_FLOAT_EQ(game->gameInfo.runSpeed, 0.2f);
  EXPECT_FLOAT_EQ(game->gameInfo.maxRangeX, 3.5f);
  // The data does not mention bulletSpeed. The value 30 shows that a partly filled gameInfo leaves
  // its other fields at their defaults.
  EXPECT_FLOAT_EQ(game->gameInfo.bulletSpeed, 30.0f);
  // The single setting num, 4 in the data, fills both lists: four spare members and four spare
  // bullets.
  EXPECT_EQ(CharacterPooling::Instance()->listChars.size(), 4u);
  EXPECT_EQ(CharacterPooling::Instance()->listBullets.size(), 4u);
  auto* option = world.Find("Left")->GetComponent<GateOption>();
  // The label text is not in the data. It is made from the option's op "multi" and value 3, and it
  // is read here before the crowd reaches the gate.
  EXPECT_EQ(option->text->text, "x3");
  // The data places one member, Hero. The crowd is brought to two before the run, which is the 2
  // in the product checked below.
  crowd->AddCharacterStart(2);
  world.StepFrames(20, 0.02f);
  crowd->StartGame();
  // Thirty frames of 0.02 s give the crowd 0.6 s to get from its start to the gate at z 2. A
  // slower runSpeed or a gate further away would need more frames.
  world.StepFrames(30, 0.02f);
  // Six members means five joined Hero. The pool could supply four of them, so the fifth had to be
  // copied from the template, and that is why the spare list is empty further down.
  EXPECT_EQ(crowd->listCharacters.size(), 6u) << "2 x 3 through the left option";
  // A used gate shows the deactiveFont from the data and has isCal off.
  EXPECT_EQ(option->text->font, "Spent");
  EXPECT_FALSE(option->gate->isCal);
  // The pool had 4 spare members; the rest were copied from the template.
  EXPECT_TRUE(CharacterPooling::Instance()->listChars.empty());
  // Six members in two columns make three rows, and the last member is in the third. With rows 0.3
  // apart, a third row at z -0.3 puts the second at 0 and the first at 0.3, so the grid is centred
  // on the container.
  EXPECT_NEAR(crowd->listCharacters.back()->transform()->localPosition().z, -0.3f, 1e-4f)
      << "the third row of a 2-column grid with the data's spacing 0.3";
}

TEST(SceneDataTest, MisspeltFieldIsReportedByName) {
  World world;
  // The field isFrist is the only mistake here: the JSON is well formed and the first test loads
  // the same Gate type. The failure can therefore come only from the field name.
  const char* level =
      R"json({ "name": "Gate", "components": [ { "type": "Gate", "fields": { "isFrist": true } } ] })json";
  SceneLoader::Result loaded = SceneLoader::LoadTreeText(level, "bad.json", world);
  ASSERT_FALSE(loaded.ok());
  // Stops the test before front() is called on an empty list.
  ASSERT_FALSE(loaded.errors.empty());
  EXPECT_NE(loaded.errors.front().find("isFrist"), std::string::npos) << loaded.errors.front();
}

}  // namespace
}  // namespace tov
