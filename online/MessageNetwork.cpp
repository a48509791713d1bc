/*
 * Runs the lobby on timers and button calls. CallStart shows the loading view and starts
 * UpdateRooms, which reveals the content once connected and rebuilds the room rows while the
 * player is outside a room. The create and join buttons first pass the typed names through
 * CheckAndSave, then ask the room client, which must be in the lobby. The ranking panel posts the
 * score, polls statusPost until that has succeeded, and only then fetches and builds the board.
 */
#include "online/MessageNetwork.h"

#include <algorithm>
#include <cctype>

#include "engine/rooms/RoomClient.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/SceneAnimation.h"
#include "floor/TextLoading.h"
#include "online/BoardList.h"
#include "online/ButtonRoom.h"

using engine::GameObject;

namespace {

// The first rooms of the server's list that the box shows.
constexpr size_t kListedRooms = 10;
// A room row (and the room panel) shows the limit of two; a longer name would not fit a row.
constexpr int kRoomLimit = 2;

void Show(const ObjectRef& object, bool on) {
  if (object) object->SetActive(on);
}

void StartLoading(const ObjectRef& panel) {
  if (!panel) return;
  if (auto* loading = panel->GetComponentInChildren<TextLoading>(true)) loading->CallStart();
}

engine::ui::Text* ChildText(GameObject& row, const char* name) {
  GameObject* child = row.Find(name);
  return child ? child->GetComponent<engine::ui::Text>() : nullptr;
}

// Cuts white space at both ends: "  my room " gives "my room". For a text of blanks only, from
// stops at the end and to at the beginning, so the comparison turns the crossed range into an
// empty string. The lambda takes an unsigned char because std::isspace is undefined for negative
// values, which a plain char can hold.
std::string Trim(const std::string& text) {
  const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
  auto from = std::find_if_not(text.begin(), text.end(), space);
  auto to = std::find_if_not(text.rbegin(), text.rend(), space).base();
  return from < to ? std::string(from, to) : std::string();
}

}  // namespace

void MessageNetwork::CallStart() {
  if (inputNamePlay) inputNamePlay->SetText(Modules::namePlayOnline);
  if (inputNameRoom) inputNameRoom->SetText(Modules::nameRoomOnline);
  // The placeholders' own colours are noted here, before a check can turn them red;
  // ReturnColorPlay and ReturnColorRoom put these back.
  if (inputNamePlay && inputNamePlay->placeholder())
    originColorPlay = inputNamePlay->placeholder()->color();
  if (inputNameRoom && inputNameRoom->placeholder())
    originColorRoom = inputNameRoom->placeholder()->color();
  Show(contentFullA, false);
  Show(loadingTextA, true);
  StartLoading(loadingTextA);
  // Reopening the box would otherwise add a second repeating timer to the first.
  CancelInvoke("UpdateRooms");
  InvokeRepeating("UpdateRooms", 0.0f, 3.0f);
}

void MessageNetwork::UpdateRooms() {
  auto& rooms = engine::rooms::RoomClient::Of(world());
  // Until the client is connected each tick ends here, so the loading view stays up.
  if (!rooms.connected()) return;
  if (loadingTextA && loadingTextA->activeSelf()) {
    Show(contentFullA, true);
    Show(loadingTextA, false);
  }
  if (rooms.inRoom() || !contentListRoom) return;
  GameObject* item = contentListRoom->Find("Item");
  // Clears the rows of the last refresh and spares the template, which is told apart by its name
  // alone. That is why each copy is renamed "Room" below: a row still called "Item" would never be
  // removed.
  for (size_t i = 0; i < contentListRoom->childCount(); ++i)
    if (GameObject* child = contentListRoom->GetChild(i); child->name() != "Item") {
      child->SetActive(false);  // gone from sight now, removed at the end of the frame
      world().Destroy(child);
    }
  if (!item) return;
  // The template is switched on while it is copied and hidden again after the loop, so the copies
  // show and the template does not.
  item->SetActive(true);
  const auto& list = rooms.roomList();
  auto* lead = item->GetComponent<engine::ui::RectTransform>();
  // A row's height plus a gap of 4. With a height of 60 the step is 64, and the rows stand 0, 64
  // and 128 below the template's place.
  const float step = lead ? lead->sizeDelta().y + 4 : 0;
  // A list of 14 rooms gives 10 rows, a list of 3 gives 3.
  for (size_t i = 0; i < std::min(list.size(), kListedRooms); ++i) {
    const engine::rooms::RoomInfo& room = list[i];
    GameObject* row = world().Instantiate(*item, contentListRoom.get());
    row->SetName("Room");
    if (auto* rect = row->GetComponent<engine::ui::RectTransform>(); rect && lead)
      rect->SetAnchoredPosition(lead->anchoredPosition() -
                                engine::Vector2(0, step * static_cast<float>(i)));
    if (engine::ui::Text* member = ChildText(*row, "Member"))
      member->SetText(std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers));
    if (engine::ui::Text* name = ChildText(*row, "Name")) name->SetText(room.name);
    if (auto* button = row->GetComponent<ButtonRoom>()) {
      button->nameRoom = room.name;
      button->networkManagerBox = &gameObject();
    }
  }
  item->SetActive(false);
}

// Stores the trimmed text through into and save and returns true. A blank text or a missing field
// stores nothing: the placeholder turns red, and the method named by restore is called a second
// later to undo that. Such a name has to be listed in RegisterMethods, as the two used here are.
bool MessageNetwork::CheckAndSave(engine::ui::InputField* field, std::string& into, void (*save)(),
                                  const char* restore) {
  const std::string text = field ? Trim(field->text()) : std::string();
  if (text.empty()) {
    if (field && field->placeholder()) field->placeholder()->SetColor(engine::Color(1, 0, 0, 1));
    Invoke(restore, 1.0f);
    return false;
  }
  into = text;
  save();
  return true;
}

bool MessageNetwork::CheckAndSavePlay() {
  return CheckAndSave(inputNamePlay.get(), Modules::namePlayOnline, &Modules::SaveNetworkNamePlay,
                      "ReturnColorPlay");
}

bool MessageNetwork::CheckAndSaveRoom() {
  return CheckAndSave(inputNameRoom.get(), Modules::nameRoomOnline, &Modules::SaveNetworkNameRoom,
                      "ReturnColorRoom");
}

void MessageNetwork::ReturnColorPlay() {
  if (inputNamePlay && inputNamePlay->placeholder())
    inputNamePlay->placeholder()->SetColor(originColorPlay);
}

void MessageNetwork::ReturnColorRoom() {
  if (inputNameRoom && inputNameRoom->placeholder())
    inputNameRoom->placeholder()->SetColor(originColorRoom);
}

void MessageNetwork::ShowQuickMessage(const std::string& messageInput, float timeHide) {
  // A hide still pending from an earlier message would cut the new one short.
  CancelInvoke("HideQuickMessage");
  Show(quickMessageBox, true);
  if (textContentMessage) textContentMessage->SetText(messageInput);
  Invoke("HideQuickMessage", timeHide);
}

void MessageNetwork::HideQuickMessage() {
  Show(quickMessageBox, false);
}

void MessageNetwork::ButtonCreateRoom() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Both checks run before either result is tested, so two empty fields turn red together. Joining
  // them with && would skip the second after the first failed.
  const bool play = CheckAndSavePlay();
  const bool room = CheckAndSaveRoom();
  if (!play || !room) return;
  auto& rooms = engine::rooms::RoomClient::Of(world());
  if (!rooms.inLobby()) {
    OnCreateRoomFailed();
    return;
  }
  // The field cannot be null here, because CheckAndSaveRoom returns false for a missing one.
  rooms.CreateRoom(Trim(inputNameRoom->text()), kRoomLimit);
}

void MessageNetwork::OnCreateRoomFailed() {
  ShowQuickMessage("Room name already exists, please enter another name!", 1.0f);
}

void MessageNetwork::ButtonJoinRandom() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!CheckAndSavePlay()) return;
  auto& rooms = engine::rooms::RoomClient::Of(world());
  if (!rooms.inLobby()) return;
  rooms.JoinRandom();
  ShowQuickMessage("No room is found at this time, please create a new room!", 1.0f);
}

void MessageNetwork::ButtonJoinSelect(const std::string& nameRoom) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!CheckAndSavePlay()) return;
  auto& rooms = engine::rooms::RoomClient::Of(world());
  if (!rooms.inLobby()) return;
  rooms.JoinRoom(nameRoom);
  ShowQuickMessage("The race was started in this room, please choose another room!", 1.0f);
}

void MessageNetwork::ButtonCloseBox() {
  CancelInvoke("UpdateRooms");
  // The pending hide is dropped, so the message has to be hidden by hand on the next line.
  CancelInvoke("HideQuickMessage");
  Show(quickMessageBox, false);
  FireTrigger(gameObject(), "TriClose");
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageNetwork::ButtonNetwork() {
  Show(panelNetwork, true);
  Show(panelRanking, false);
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageNetwork::ButtonRanking() {
  Show(panelNetwork, false);
  Show(panelRanking, true);
  Show(contentFullB, false);
  Show(loadingTextB, true);
  StartLoading(loadingTextB);
  StartLoadRanking();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

// ---- the ranking panel ----

void MessageNetwork::StartLoadRanking() {
  // Lowered before the post starts, or the gate would take an earlier visit's success for this one
  // and fetch the board too soon.
  statusPost = false;
  StartRoutine(PostScore());
  Invoke("PostDataMultiplayer", 0.0f);
}

void MessageNetwork::PostDataMultiplayer() {
  // Looks again every second for as long as no post has succeeded; the loading view stays up
  // meanwhile.
  if (!statusPost) {
    Invoke("PostDataMultiplayer", 1.0f);
    return;
  }
  StartRoutine(GetDataMultiplayer());
}

engine::Routine MessageNetwork::PostScore() {
  return score_requests::PostScore(world(), statusPost);
}

engine::Routine MessageNetwork::GetDataMultiplayer() {
  return score_requests::FetchBoard(
      world(), ScoreBoard::multiplayer, [this](const std::optional<std::vector<BoardRow>>& rows) {
        // No board (or "null"): the panel stays as it is.
        if (!rows || rows->empty() || !listTempMultiPlayer) return;
        // Replaced before BuildBoardList runs, because the callback given to it starts
        // LoadImageMultiplayer, which hands this list to the download.
        listAvatarMultiPlayer = std::make_shared<AvatarList>(rows->size());
        // The board of an earlier visit goes first; otherwise the new one would be laid over it.
        if (panelTopMultiPlayer) world().Destroy(panelTopMultiPlayer.get());
        GameObject* list =
            BuildBoardList(world(), *listTempMultiPlayer, *rows,
                           [this](int index, const std::string& url, engine::ui::Image& image) {
                             StartRoutine(LoadImageMultiplayer(url, index, &image));
                           });
        panelTopMultiPlayer = list;
        list->transform().SetPosition(pointListMultiPlayer);
        list->SetParent(contentFullB.get(), false);
        Show(loadingTextB, false);
        Show(contentFullB, true);
      });
}

engine::Routine MessageNetwork::LoadImageMultiplayer(std::string url, int index,
                                                     engine::Ref<engine::ui::Image> avatar) {
  return score_requests::LoadAvatar(world(), std::move(url), index, listAvatarMultiPlayer, avatar);
}
