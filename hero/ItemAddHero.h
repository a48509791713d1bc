// The attachment records of a model that can be put on a character (a hoverboard, a power-up
// model): for each body code, the node it hangs under and its local placement there.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

class SetupItemBody {
 public:
  SetupItemBody() = default;
  SetupItemBody(std::string codeBody_, std::string nameBoneAdd_, engine::Vector3 localPoint_,
                engine::Vector3 localAngle_, engine::Vector3 localScale_)
      : codeBody(std::move(codeBody_)),
        nameBoneAdd(std::move(nameBoneAdd_)),
        localPoint(localPoint_),
        localAngle(localAngle_),
        localScale(localScale_) {}

  std::string codeBody;
  std::string nameBoneAdd;
  engine::Vector3 localPoint{};
  engine::Vector3 localAngle{};  // Euler angles, degrees
  engine::Vector3 localScale{1, 1, 1};
};

class ItemAddHero : public engine::Script<ItemAddHero> {
 public:
  engine::BlockVector<SetupItemBody> setupItem;
};
