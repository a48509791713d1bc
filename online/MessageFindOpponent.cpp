/*
 * Drives the search as a chain of delayed calls: CheckRooms repeats each second until the room
 * holds two players, then hands over to RunCountTime, which ends in StartGame. The flags
 * randomRoom, createdRoom and isClose describe one search and are reset by CallStart. Closing the
 * box breaks the chain and leaves the room.
 */
#include "online/MessageFindOpponent.h"

#include "engine/rooms/RoomClient.h"
#include "floor/SceneAnimation.h"
#include "floor/TextLoading.h"
#include "online/NetworkMagnager.h"

namespace {
engine::Sprite AvatarOr(const std::shared_ptr<const engine::Texture>& picture) {
  return picture ? engine::Sprite::Whole(picture) : Modules::iconAvatarNull;
}
}  // namespace

void MessageFindOpponent::CallStart() {
  // The room client keeps no cached server choice; connecting is all a fresh search needs.
  if (NetworkMagnager* manager = NetworkMagnager::Main()) manager->Connect();
  // Cleared before UpdateAvatarEnemy runs, so the box shows the blank icon and not the last
  // rival's picture.
  Modules::fbEnemyAvatar = nullptr;
  if (myAvatar) myAvatar->SetSprite(AvatarOr(Modules::fbMyAvatar));
  UpdateAvatarEnemy();
  if (iconLoading) {
    iconLoading->SetActive(true);
    if (auto* dots = iconLoading->GetComponent<TextLoading>()) dots->CallStart();
  }
  if (numLoading) numLoading->gameObject().SetActive(false);
  randomRoom = false;
  isClose = false;
  createdRoom = false;
  countTime = 3;
  CancelInvoke();
  CheckRooms();
}

void MessageFindOpponent::CheckRooms() {
  auto& rooms = engine::rooms::RoomClient::Of(world());
  if (rooms.inRoom()) {
    if (rooms.room().playerCount >= 2) {
      if (NetworkMagnager* manager = NetworkMagnager::Main()) manager->SyncAvatar();
      if (iconLoading) iconLoading->SetActive(false);
      if (numLoading) {
        numLoading->gameObject().SetActive(true);
        numLoading->SetText(std::to_string(countTime));
      }
      Invoke("RunCountTime", 1.0f);
      return;
    }
  } else if (rooms.inLobby() && !randomRoom) {
    // Sent once per search: randomRoom holds back further joins, and the later checks only wait
    // for a room.
    rooms.JoinRandom();
    randomRoom = true;
  } else if (!rooms.connected()) {
    // No server yet (or it went away): try again; a connection under way ignores this.
    if (NetworkMagnager* manager = NetworkMagnager::Main()) manager->Connect();
  }
  Invoke("CheckRooms", 1.0f);
}

void MessageFindOpponent::OnRandomJoinFailed() {
  // The answer can arrive after the box was closed; a room made then would have nobody waiting in
  // it.
  if (isClose) return;
  createdRoom = true;
  engine::rooms::RoomClient::Of(world()).CreateRoom("", 2);
}

// CheckRooms shows the 3; the calls here show 2, 1 and 0 a second apart, and the one that shows 0
// starts the race.
void MessageFindOpponent::RunCountTime() {
  countTime -= 1;
  if (numLoading) numLoading->SetText(std::to_string(countTime));
  if (countTime >= 1) {
    Invoke("RunCountTime", 1.0f);
    return;
  }
  CancelInvoke();
  if (NetworkMagnager* manager = NetworkMagnager::Main()) manager->StartGame();
}

void MessageFindOpponent::ButtonCloseBox() {
  CancelInvoke();
  FireTrigger(gameObject(), "TriClose");
  auto& rooms = engine::rooms::RoomClient::Of(world());
  if (rooms.inRoom()) rooms.LeaveRoom();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  isClose = true;
}

void MessageFindOpponent::UpdateAvatarEnemy() {
  if (enemyAvatar) enemyAvatar->SetSprite(AvatarOr(Modules::fbEnemyAvatar));
}
