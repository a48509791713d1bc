/*
 * Redraws the panel when the name list or the master role differs from what was last shown. Update
 * compares, UpdateStatus picks the view, and ResetDefault draws the view of a player alone in the
 * room. The buttons pass their work to NetworkMagnager and skip it when there is no manager.
 */
#include "online/MessageRoom.h"

#include "engine/rooms/RoomClient.h"
#include "engine/ui/Text.h"
#include "floor/ButtonStatus.h"
#include "floor/SceneAnimation.h"
#include "online/NetworkMagnager.h"

namespace {
void SetButton(const ObjectRef& button, bool on) {
  if (!button) return;
  if (auto* status = button->GetComponent<ButtonStatus>())
    on ? status->Enable() : status->Disable();
}

std::string RoomName(engine::World& world) {
  auto& rooms = engine::rooms::RoomClient::Of(world);
  // The room is read only while the client is in one; outside, the title has an empty name.
  return rooms.inRoom() ? rooms.room().name : std::string();
}
}  // namespace

void MessageRoom::CallStart() {
  ResetDefault();
}

void MessageRoom::ResetDefault() {
  if (textTitleMessage) textTitleMessage->SetText(RoomName(world()) + " (1/2)");
  if (nameCompetitor) nameCompetitor->SetText("COMPETITOR");
  SetButton(butKick, false);
  SetButton(butStart, false);
}

void MessageRoom::UpdateStatus() {
  const auto& names = Modules::listNamePlayer;
  if (names.size() <= 1) {
    ResetDefault();
    return;
  }
  if (textTitleMessage) textTitleMessage->SetText(RoomName(world()) + " (2/2)");
  // Each side is shown the other's name: with the list "Ann", "Bob", the master Ann reads "Bob"
  // and Bob reads "Ann".
  if (engine::rooms::RoomClient::Of(world()).isMaster()) {
    if (nameCompetitor) nameCompetitor->SetText(names[1]);
    SetButton(butKick, true);
    SetButton(butStart, true);
  } else if (nameCompetitor) {
    nameCompetitor->SetText(names[0]);
  }
}

void MessageRoom::Update() {
  const bool master = engine::rooms::RoomClient::Of(world()).isMaster();
  // The role is compared too, since it decides which name and buttons appear. Without this test
  // the texts would be set again every frame.
  if (Modules::listNamePlayer == shownNames_ && master == shownMaster_) return;
  shownNames_ = Modules::listNamePlayer;
  shownMaster_ = master;
  UpdateStatus();
}

void MessageRoom::ButtonKick() {
  if (NetworkMagnager* manager = NetworkMagnager::Main()) manager->KickPlayer();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageRoom::ButtonStart() {
  if (NetworkMagnager* manager = NetworkMagnager::Main()) manager->StartGame();
}

void MessageRoom::ButtonClose() {
  if (NetworkMagnager* manager = NetworkMagnager::Main()) manager->CancelRoom();
  FireTrigger(gameObject(), "TriClose");
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}
