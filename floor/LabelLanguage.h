// A label that shows one key of the text table in the current language, for the labels no
// page refreshes by name (the buttons and captions of a box). It takes the key's text and the
// language's font when it starts and again on every language change.
#pragma once

#include "AllLanguages.h"
#include "engine/Engine.h"

class LabelLanguage : public engine::Script<LabelLanguage> {
 public:
  static void RegisterMethods(engine::MethodRegistry<LabelLanguage>& r) {
    r.Add("UpdateLanguage", &LabelLanguage::UpdateLanguage);
  }

  // Points at a key of AllLanguages, which lives as long as the program.
  const AllLanguages::Texts* key = nullptr;
  bool fontB = false;  // long descriptions take font B, everything else font A

  void Start() override { UpdateLanguage(); }
  void UpdateLanguage();

  // Every such label of the world, those of closed boxes included.
  static void RefreshAll(engine::World& world);
};
