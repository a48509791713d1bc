// The back key (Escape on a desktop) closes a box through the same handler as its close button:
// put one on the box object and name the handler. Only the front-most open box takes the key,
// and not on the frame it opened (that press may be the one that opened it) nor while it is
// already closing, so one press closes one box once.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Engine.h"

class CloseOnBack : public engine::Script<CloseOnBack> {
 public:
  engine::Ref<engine::Component> target;  // the box's controller
  std::string method;                     // its close handler, called by name

  void OnEnable() override;
  void Update() override;

 private:
  bool CoveredByLaterBox() const;
  int64_t openedFrame_ = -1;
};
