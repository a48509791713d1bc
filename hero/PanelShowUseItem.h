// The on-screen timer bar of one running power-up, a copy of a panel template under
// Modules::containMesItems. Its "RunTime" image empties as the power-up's time runs out, counted
// in physics steps; at the end it closes and, unless told otherwise, ends its power-up. Panels
// sit in two columns of rows (slot: even left, odd right, row = slot / 2); when one goes, the
// panels above it in its column drop one row.
#pragma once

#include "engine/Engine.h"
#include "floor/GameEnums.h"
#include "floor/Modules.h"

namespace engine::ui {
class Image;
}

class PanelShowUseItem : public engine::Script<PanelShowUseItem> {
 public:
  static void RegisterMethods(engine::MethodRegistry<PanelShowUseItem>& r) {
    r.Add("DestroyPanel", &PanelShowUseItem::DestroyPanel);
  }

  // Local y of a row's panels, and the speed at which a freed panel drops into its place.
  static constexpr float kRowHeight = 60;
  static constexpr float kDropSpeed = 140;  // canvas units per second, the push (1, -7000) gives

  int numberSlot = 0;
  TypeItems codeItemNow = TypeItems::hoverboard;
  FloatPair timeUseItem;  // the duration range last given, seconds
  int totalTime = 1;      // physics steps
  int runTimeCool = 0;    // physics steps counted
  engine::Ref<engine::ui::Image> imgProgressBar;
  bool handleContent = true;  // the panel's end also ends the power-up

  void Start() override;
  void FixedUpdate() override;

  // Starts the timer over from full with a new duration drawn from `newTime`.
  void ResetTime(FloatPair newTime);
  // Closes the panel at its next physics step.
  void RemovePanel(bool handleContentInput);
  void SetClosePanel();
  void DestroyPanel();
  // Drops the panel into the row of its slot.
  void PushDown();
  // The panels of the container, in child order (a list from the free lists by size: asked when
  // power-ups start and end in play).
  static engine::BlockVector<PanelShowUseItem*> Panels();
  // The first panel for which `pred` holds, without building the list (for questions asked
  // every frame).
  template <class Pred>
  static PanelShowUseItem* FindPanel(Pred pred) {
    engine::GameObject* container = Modules::containMesItems.get();
    for (size_t i = 0; container && i < container->childCount(); ++i)
      if (auto* panel = container->GetChild(i)->GetComponent<PanelShowUseItem>())
        if (pred(*panel)) return panel;
    return nullptr;
  }

 private:
  bool closing_ = false;
  bool destroyed_ = false;
  bool dropping_ = false;
};
