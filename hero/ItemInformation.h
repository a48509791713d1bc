// A pickup on the track (a coin, a power-up, a mission or challenge token, a track marker). Its
// block restarts it each time the block is laid; the item then decides whether it shows, what
// it shows and, for coins and items in the air, when its visible parts appear.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "floor/GameEnums.h"
#include "track/RidingZ.h"

class ItemInformation : public engine::Script<ItemInformation> {
 public:
  TypeItems typeItem = TypeItems::coin;
  int percentShow = 100;
  engine::Ref<engine::GameObject> objectOther;  // shown in the item's place when it does not show
  engine::Ref<engine::GameObject> pointFllow;   // gates: the point the camera follows
  engine::Ref<engine::GameObject> meshShow;     // the model inside a mission or challenge item
  float speedRotate = 50;                       // of meshShow, degrees per second
  // Placed in the air: flights do not hide it, and its visible parts appear only during one.
  bool heightItem = false;
  std::string valueText;        // challenge items: the letter this item stands for
  int indexText = -1;           // and its position in the word
  bool checkShowItems = false;  // the visible children are hidden, waiting to appear
  bool startNow = false;

  // The item's start decision, each time its block (or the coin trail, or a barrier it stands
  // in for) lays it.
  void CallStart();
  // Forgets the start: picked up, cleared by a revive, or pulled by the magnet.
  void ResetItem();

  void FixedUpdate() override;

 private:
  bool AllowedNow() const;
  // Fills meshShow for a token item; false when there is nothing to show.
  bool MakeToken();
  // While checkShowItems. `knownZ`: the item's world z, when it has just been read.
  void UpdateShowItems(const RidingZ::Span* knownZ);

  RidingZ riding_;
};
