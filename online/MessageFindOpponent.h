// The find-opponent box: pairs the player with anyone at random. It joins a random open room
// (or makes one when there is none and waits in it), checks once a second whether a rival has
// come, then swaps avatars and counts 3, 2, 1, 0 on both devices before the master starts the
// race.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"

class MessageFindOpponent : public engine::Script<MessageFindOpponent> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageFindOpponent>& r) {
    r.Add("CheckRooms", &MessageFindOpponent::CheckRooms);
    r.Add("RunCountTime", &MessageFindOpponent::RunCountTime);
    r.Add("ButtonCloseBox", &MessageFindOpponent::ButtonCloseBox);
  }

  engine::Ref<engine::ui::Image> myAvatar, enemyAvatar;
  ObjectRef iconLoading;
  TextRef numLoading;
  bool randomRoom = false;  // a random join was sent
  int countTime = 3;
  bool isClose = false;
  // The room being made is this box's (a random join found none), not the lobby's.
  bool createdRoom = false;

  void CallStart();
  void CheckRooms();
  void RunCountTime();
  // The room server found no open room for the random join.
  void OnRandomJoinFailed();
  void ButtonCloseBox();
  void UpdateAvatarEnemy();
};
