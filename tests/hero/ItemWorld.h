// The hero's world with what the power-ups reach: the timer panel container and its two panel
// templates, the coin and multiplier labels, the "+N" template, the timer icons, a power-up
// model template for every model the hero carries (attached to nodes of the hero named as the
// body parts are), a hoverboard, and the coin trail's controller on the shared pool object.
#pragma once

#include <string>
#include <vector>

#include "HeroWorld.h"
#include "engine/ui/Widgets.h"
#include "hero/HighItemsController.h"
#include "hero/ItemAddHero.h"
#include "hero/ItemInformation.h"
#include "hero/PanelShowUseItem.h"

namespace hero_test {

class ItemWorld : public HeroWorld {
 protected:
  ItemWorld() { icons_.resize(6); }

  // The hero running, with the run screen and the power-up templates.
  HeroController* RunningWithItems() {
    HeroController* hero = Running();
    for (const char* bone : {"Model", "LegL", "LegR", "ArmR", "Hips", "BoneSkis"})
      world().CreateObject(bone, &hero->gameObject());
    RunScreen();
    Modules::itemShoeLeft = Model("ItemShoeLeft", "LegL");
    Modules::itemShoeRight = Model("ItemShoeRight", "LegR");
    Modules::itemMagnet = Model("ItemMagnet", "ArmR");
    Modules::itemRocket = Model("ItemRocket", "Hips");
    Modules::itemCable = Model("ItemCable", "Model");
    hero->mySkis = Model("Hoverboard", "BoneSkis");
    GameObject* pool = world().CreateObject("PoolOthers");
    trail_ = pool->AddComponent<HighItemsController>();
    trail_->heighItems = 27;
    Modules::poolOthers = pool;
    StepFrames(1);
    return hero;
  }

  void RunScreen() {
    GameObject* container = world().CreateObject("ContainMesItems");
    Modules::containMesItems = container;
    Modules::panelShowEatItemsLeft = PanelTemplate("PanelLeft");
    Modules::panelShowEatItemsRight = PanelTemplate("PanelRight");
    Modules::textCoinPlay = Label("TextCoinPlay");
    Modules::textXPointPlay = Label("TextXPointPlay");
    Modules::containEffectAddPoint = world().CreateObject("ContainEffectAddPoint");
    GameObject* addPoint = world().CreateTemplate("PanelEffectAddPoint");
    engine::ui::AddWidget<engine::ui::Text>(*world().CreateObject("TextXPoint", addPoint));
    Modules::panelEffectAddPoint = addPoint;
    Modules::listIconItem = &icons_;
  }

  GameObject* PanelTemplate(const std::string& name) {
    GameObject* t = world().CreateTemplate(name);
    engine::ui::AddWidget<engine::ui::Image>(*world().CreateObject("Icon", t));
    engine::ui::AddWidget<engine::ui::Image>(*world().CreateObject("RunTime", t));
    engine::ui::AddWidget<engine::ui::Text>(*world().CreateObject("Number", t));
    return t;
  }

  engine::ui::Text* Label(const std::string& name) {
    return engine::ui::AddWidget<engine::ui::Text>(*world().CreateObject(name));
  }

  // A model template that hangs under the hero's node `bone` for the body "N01".
  GameObject* Model(const std::string& name, const std::string& bone) {
    GameObject* t = world().CreateTemplate(name);
    world().CreateObject("Mesh", t);
    t->AddComponent<ItemAddHero>()->setupItem.emplace_back("N01", bone, Vector3{0, 0.5f, 0},
                                                           Vector3{}, Vector3{1, 1, 1});
    return t;
  }

  // A clip of `seconds` under `name` on the hero's clip player, for the clip fields the hero's
  // world leaves empty.
  void AddClip(HeroController& hero, AniClip& field, const std::string& name,
               float seconds = 1.0f) {
    field = name;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = seconds;
    clip->AddTrack("", engine::AnimatedProperty::ScaleX, {{0, 1}, {seconds, 1}});
    hero.ClipPlayer()->AddClip(clip);
  }
  void GiveItemClips(HeroController& hero) {
    GiveClips(hero);
    AddClip(hero, hero.aniRunBonus, "RunBonus");
    AddClip(hero, hero.aniMoveUp, "MoveUp");
    AddClip(hero, hero.aniRunRocketMagnet, "RunRocketMagnet");
    AddClip(hero, hero.aniRunCableMagnet, "RunCableMagnet");
    AddClip(hero, hero.aniFallRocket, "FallRocket");
    AddClip(hero, hero.aniFallCable, "FallCable");
    AddClip(hero, hero.aniFallSkis, "FallSkis");
  }

  // The panels under the container, and the one of a kind (null when none).
  static auto Panels() { return PanelShowUseItem::Panels(); }
  static PanelShowUseItem* PanelOf(TypeItems kind) {
    for (PanelShowUseItem* p : Panels())
      if (p->codeItemNow == kind) return p;
    return nullptr;
  }
  // How many models named `name` the hero carries.
  int Carried(const std::string& name) const {
    int n = 0;
    CountNamed(hero_->gameObject(), name, n);
    return n;
  }
  static void CountNamed(const GameObject& o, const std::string& name, int& n) {
    for (size_t i = 0; i < o.childCount(); ++i) {
      if (o.GetChild(i)->name() == name) ++n;
      CountNamed(*o.GetChild(i), name, n);
    }
  }

  // Physics steps per second at the world's fixed step of 0.02 s.
  static constexpr int kStepsPerSecond = 50;

  std::vector<engine::Sprite> icons_;
  HighItemsController* trail_ = nullptr;
};

}  // namespace hero_test
