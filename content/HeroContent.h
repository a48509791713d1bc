// The hero's side of the content, from data/hero.json and data/hero_clips.json: the character
// templates (code "001"), the chaser "EnemyPolice" and the parked "PoliceCar", each built from
// simple meshes as named parts with its clip player; and the main camera's controller with its
// menu animation ("CameraMenu", on "TriPlay" "CameraMenuMove", then "CameraMenuRun").
#pragma once

#include <string>

#include "floor/Modules.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine
class PageMainGame;

namespace content {
class DataNode;
}  // namespace content

namespace content {

// Reads hero.json and hero_clips.json (a DataError naming the file and field when one is broken);
// the functions below use what it read.
void LoadHeroData();
// Reads the two files' texts as LoadHeroData does and keeps nothing: a check of other texts.
void ReadHeroFiles(const DataNode& hero, const DataNode& clips);
// Makes the templates once (later calls find them) and adds the characters to the character
// list (ListCharacterUse) when there is one.
void BuildHeroTemplates(engine::World& world);
// The templates, null before BuildHeroTemplates or for an unknown code.
engine::GameObject* HeroTemplate(engine::World& world, const std::string& code);
// The voice of a character (made once for the data read), null for an unknown code.
ClipRef HeroVoice(const std::string& code);
engine::GameObject* ChaserTemplate(engine::World& world);
engine::GameObject* PoliceCarTemplate(engine::World& world);
// The chaser and police car templates and their menu places (beside and behind the hero, who
// faces the menu camera) on the main page.
void PlaceMenuCharacters(engine::World& world, PageMainGame& page);
// The camera controller and the animator of the menu animation on the main camera.
void ConfigureMainCamera(engine::GameObject& camera);

}  // namespace content
