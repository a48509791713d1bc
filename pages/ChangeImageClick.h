// A thumbnail of the character page: a button that asks the page to show its item and looks
// lit while its item is the one viewed. A hoverboard's model (child 1, with a RotateZModels)
// spins while lit and is set back to its start angles when the thumbnail goes dark.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/image/Sprite.h"
#include "floor/Modules.h"

class ChangeImageClick : public engine::Script<ChangeImageClick> {
 public:
  static void RegisterMethods(engine::MethodRegistry<ChangeImageClick>& r) {
    r.Add("ButtonClick", &ChangeImageClick::ButtonClickHero);
  }

  std::string codeObject;
  // The page method the button asks for: "ButtonHeroClick" or "ButtonSkisClick".
  std::string nameFunction;
  engine::Sprite spriteFrontButton, spriteOriginButton;
  engine::Color colorFontButton = engine::Color::White();
  engine::Color colorOriginButton{1, 1, 1, 0.5f};

  void ButtonClick(const std::string& function);
  void ButtonClickHero() { ButtonClick(nameFunction); }
  void OpenImageFront();
  void CloseImageFront();

 private:
  void SetLayers(const char* layer);
};
