/*
 * Sends the row's room name to the lobby box, if one is set.
 */
#include "online/ButtonRoom.h"

void ButtonRoom::ClickButton() {
  if (networkManagerBox) world().SendMessage(*networkManagerBox, "ButtonJoinSelect", nameRoom);
}
