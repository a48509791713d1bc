/*
 * Carries one two-player race from connection to clean-up. Awake hooks this object to the room
 * client's events; each event lands in an On... method, and OnCall sorts the peer's remote calls
 * by name after checking who sent them. CopyOf keeps one sender copy per view in views_, and the
 * handshake then gives each copy its writing or reading role. Leaving the room, or losing the
 * connection during a room or race, ends in ResetRoom, which drops the copies and the names.
 */
#include "online/NetworkMagnager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/image/ImageCodec.h"
#include "floor/GameSettings.h"
#include "floor/RoofLinks.h"
#include "floor/SceneAnimation.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/MessageRoom.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"

using engine::GameObject;
using engine::rooms::Target;
using engine::rooms::Value;

namespace {

// Only clients of the same tag meet: a changed race protocol gets a new one.
constexpr const char* kVersionTag = "v1.0";
// Names travel joined by ";" and are shown on one line; a longer one is cut.
constexpr size_t kMaxNameLength = 32;
// An avatar is a small square; a peer's picture beyond this is refused as it stands.
constexpr int kMaxAvatarSide = 512;

// Null unless there is exactly one argument and it is a string, so OnCall can drop a malformed
// call with a single test.
const std::string* TextArg(const std::vector<Value>& args) {
  return args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
}

// The separator has to go because a name such as "a;b" would come out of ExportDataArray as two
// players. It is erased before the cut, so removed characters do not count towards the limit.
std::string CleanName(std::string name) {
  std::erase(name, ';');
  if (name.size() > kMaxNameLength) name.resize(kMaxNameLength);
  return name;
}

}  // namespace

// Null before a manager has awoken and after the registered one is destroyed, so callers have to
// test the result.
NetworkMagnager* NetworkMagnager::Main() {
  return Modules::networkManager ? Modules::networkManager->GetComponent<NetworkMagnager>()
                                 : nullptr;
}

engine::rooms::RoomClient& NetworkMagnager::Rooms() {
  return engine::rooms::RoomClient::Of(world());
}

MessageFindOpponent* NetworkMagnager::FindBox() const {
  return messageFindBox ? messageFindBox->GetComponent<MessageFindOpponent>() : nullptr;
}

void NetworkMagnager::Awake() {
  Modules::networkManager = &gameObject();
  // This one texture object lives as long as the manager. SendSyncAvatar replaces its contents, so
  // a later avatar appears wherever the pointer is already held.
  receiveImage = std::make_shared<engine::Texture>(128, 128, engine::PixelFormat::RGB8);
  // The callbacks reach this manager only while it exists.
  engine::Ref<NetworkMagnager> self(this);
  engine::rooms::RoomEvents& on = Rooms().events();
  on.connected = [self] {
    if (self) self->connecting_ = false;
  };
  on.roomCreated = [self] {
    if (self) self->OnCreatedRoom();
  };
  on.roomJoined = [self] {
    if (self) self->OnJoinedRoom();
  };
  on.roomLeft = [self] {
    if (self) self->OnLeftRoom();
  };
  on.randomJoinFailed = [self] {
    if (self) self->OnRandomJoinFailed();
  };
  on.createFailed = [self](const std::string&) {
    if (self) self->OnCreateFailed();
  };
  on.otherPlayerLeft = [self](int actor) {
    if (self) self->OnPlayerLeft(actor);
  };
  on.disconnected = [self](const std::string& reason) {
    if (self) self->OnDisconnected(reason);
  };
  on.call = [self](int view, const std::string& method, int sender,
                   const std::vector<Value>& args) {
    if (self) self->OnCall(view, method, sender, args);
  };
  on.viewCreated = [self](int view, const std::string& templ, int owner) {
    if (self) self->OnViewCreated(view, templ, owner);
  };
  on.viewDestroyed = [self](int view) {
    if (self) self->OnViewDestroyed(view);
  };
  on.state = [self](int view, int, const std::vector<uint8_t>& item) {
    if (self) self->OnState(view, item);
  };
}

void NetworkMagnager::OnDestroy() {
  // The pointer is cleared only if it still names this object; another manager may have registered
  // itself in the meantime and must stay reachable.
  if (Modules::networkManager.get() == &gameObject()) Modules::networkManager = nullptr;
}

void NetworkMagnager::Connect() {
  auto& rooms = Rooms();
  // connecting_ covers the gap between the request and its answer. Both the connected and the
  // disconnected event clear it; otherwise one failed attempt would block all later ones.
  if (rooms.connected() || connecting_) return;
  connecting_ = true;
  rooms.Connect(GameSettings::Get("roomServer"), kVersionTag);
}

// ---- the master's start and the handshake ----

GameObject* NetworkMagnager::CreateWriter(const ObjectRef& templ) {
  if (!templ) return nullptr;
  // The room client hands out the view number, and 0 means that no view was made.
  const int view = Rooms().CreateView(templ->name());
  if (view == 0) return nullptr;
  // Going through CopyOf files the copy under its view number, so a later event for that view
  // finds this object instead of making a second one.
  GameObject* copy = CopyOf(view, templ->name());
  if (!copy) return nullptr;
  if (auto* sender = copy->GetComponent<SendViewEnemyNew>()) {
    // The role, the image and the render target are filled in before CallStart, so the sender
    // starts with them in place.
    sender->myImage = imageShowLive;
    sender->isWriting = true;
    if (cameraRender) sender->myRender = cameraRender->targetTexture();
    sender->CallStart();
  }
  return copy;
}

// Gives the reading role to a copy that already exists because the peer's view was announced;
// nothing is created here.
void NetworkMagnager::MakeReader(GameObject* copy) {
  if (!copy) return;
  if (auto* sender = copy->GetComponent<SendViewEnemyNew>()) {
    sender->myImage = imageShowLive;
    sender->isWriting = false;
    sender->CallStart();
  }
}

void NetworkMagnager::StartGame() {
  auto& rooms = Rooms();
  if (!rooms.isMaster()) return;
  // The room is closed before the handshake begins, so that no further player comes in halfway
  // through.
  rooms.CloseRoom();
  // The writer's view is made before the call goes out, because the receiver of "SendSyncServer"
  // looks for its copy of that view straight away.
  syncWrite = CreateWriter(tranSyncServer);
  rooms.Call(viewId, "SendSyncServer", Target::Others, {});
}

void NetworkMagnager::SendSyncServer() {
  // The lookup depends on CopyOf naming each copy after its template plus "(Clone)". A change to
  // that suffix has to be made in CopyOf and in both handshake steps.
  if (tranSyncServer)
    if (GameObject* found = world().Find(tranSyncServer->name() + "(Clone)")) {
      syncRead = found;
      MakeReader(found);
    }
  // The answer is sent even if the master's copy was not found, so the handshake still moves on.
  syncWrite = CreateWriter(tranSyncClient);
  Rooms().Call(viewId, "SendSyncClient", Target::Master, {});
}

void NetworkMagnager::SendSyncClient() {
  if (tranSyncClient)
    if (GameObject* found = world().Find(tranSyncClient->name() + "(Clone)")) {
      syncRead = found;
      MakeReader(found);
    }
  // The target is All and not Others because the master starts its own run through this same call.
  Rooms().Call(viewId, "SendStartGame", Target::All, {});
}

void NetworkMagnager::SendStartGame() {
  if (Modules::startViewOnline) return;  // one start per race: a repeated call changes nothing
  if (cameraRender) cameraRender->SetEnabled(true);
  Modules::startViewOnline = true;
  Roof().StartRaceRun();
  if (messageFindBox) messageFindBox->SetActive(false);
}

// ---- names, kick, avatars ----

void NetworkMagnager::AskJoinRoom(const std::string& namePlayer) {
  // One name per player: a repeated ask must not grow the list past the room.
  if (Modules::listNamePlayer.size() >= Rooms().actors().size()) return;
  // With two actors the list first holds only the master's name, and 1 < 2 lets the ask through. A
  // repeated ask then meets 2 >= 2 and returns above.
  Modules::listNamePlayer.push_back(CleanName(namePlayer));
  // The whole list is sent, not just the new name, since the receiver replaces its own list with
  // it.
  Rooms().Call(viewId, "SendJoinRoom", Target::Others,
               {ImportDataArray(Modules::listNamePlayer, ";")});
}

void NetworkMagnager::SendJoinRoom(const std::string& names) {
  Modules::listNamePlayer = ExportDataArray(names, ";");
}

void NetworkMagnager::KickPlayer() {
  // The creator's name is put first in OnCreatedRoom and joiners are appended, so index 1 is the
  // rival. With fewer than two names there is nobody to kick.
  if (!Rooms().isMaster() || Modules::listNamePlayer.size() < 2) return;
  Rooms().Call(viewId, "SendKickPlayer", Target::Others, {Modules::listNamePlayer[1]});
}

void NetworkMagnager::SendKickPlayer(const std::string& namePlayer) {
  // A kick is carried out by the receiver: the client whose own name matches leaves the room
  // itself.
  if (namePlayer == Modules::namePlayOnline) Rooms().LeaveRoom();
}

void NetworkMagnager::SyncAvatar() {
  if (Modules::fbMyAvatar) {
    std::vector<uint8_t> jpeg = engine::EncodeJpeg(*Modules::fbMyAvatar);
    Rooms().Call(viewId, "SendSyncAvatar", Target::Others, {std::move(jpeg)});
  } else {
    // Having no avatar is announced by a call of its own, so that the rival's search box is
    // refreshed in that case too.
    Rooms().Call(viewId, "SendNullAvatar", Target::Others, {});
  }
}

void NetworkMagnager::SendSyncAvatar(const std::vector<uint8_t>& jpeg) {
  engine::DecodedImage picture = engine::DecodeImage(jpeg);
  // The limit holds for each side: 512 by 512 passes, 513 by 10 does not. The test comes before
  // the move below, so a refused picture leaves receiveImage untouched.
  if (!picture.ok || picture.texture.width() > kMaxAvatarSide ||
      picture.texture.height() > kMaxAvatarSide) {
    engine::Log::Warning("race: the rival's avatar is not a picture we show; none shown");
    SendNullAvatar();
    return;
  }
  *receiveImage = std::move(picture.texture);
  // Shares the texture instead of copying it, so the next avatar received will replace this one in
  // place.
  Modules::fbEnemyAvatar = receiveImage;
  if (MessageFindOpponent* box = FindBox()) box->UpdateAvatarEnemy();
}

void NetworkMagnager::SendNullAvatar() {
  if (MessageFindOpponent* box = FindBox()) box->UpdateAvatarEnemy();
}

// ---- leaving ----

void NetworkMagnager::CancelRoom() {
  auto& rooms = Rooms();
  // Only asks to leave; the clean-up follows when the roomLeft event reaches ResetRoom.
  if (rooms.inRoom()) rooms.LeaveRoom();
}

void NetworkMagnager::DisconectNetwork() {
  Rooms().Disconnect();
}

void NetworkMagnager::ResetRoom() {
  // Cleared first, so a disconnect reported after this reset does not start a second one unless a
  // race is still marked as running.
  inRoom_ = false;
  // Every copy of the room's views goes with the room; renamed at once, so that a search by
  // name in the next race never finds one still waiting for the end of the frame.
  for (ObjectRef* sync : {&syncWrite, &syncRead})
    if (*sync) views_.emplace(-static_cast<int>(views_.size()) - 1, *sync);
  // The loop above added the writer and the reader under negative keys, apart from the views' own
  // numbers. With two views in the map the keys are -3 and -4, because the map grows between the
  // two insertions.
  for (auto& [view, copy] : views_)
    if (copy) {
      copy->SetName(copy->name() + " (gone)");
      world().Destroy(copy.get());
    }
  views_.clear();
  syncWrite = syncRead = nullptr;
  if (cameraRender) cameraRender->SetEnabled(false);
  Modules::listNamePlayer.clear();
  if (Modules::startViewOnline && Modules::panelViewEnemy && Modules::panelViewEnemy->activeSelf())
    if (auto* effect = Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>())
      effect->StartView(false);
  Roof().EnablePauseButton();
  if (roomBox && roomBox->activeSelf()) FireTrigger(*roomBox, "TriClose");
  if (messageFindBox) {
    // Pending timed calls of the search box are cancelled before it is hidden, so that none fires
    // for a search that is over.
    if (MessageFindOpponent* box = FindBox()) box->CancelInvoke();
    messageFindBox->SetActive(false);
  }
}

std::string NetworkMagnager::ImportDataArray(const std::vector<std::string>& items,
                                             const std::string& separator) {
  // The items "a" and "b" with ";" give "a;b"; an empty list gives an empty text.
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

std::vector<std::string> NetworkMagnager::ExportDataArray(const std::string& text,
                                                          const std::string& separators) {
  // Starting with one empty piece means the result is never empty: "a;b" gives two names, "a;"
  // gives "a" and an empty one, and an empty text gives a single empty name.
  std::vector<std::string> out(1);
  for (char c : text) {
    if (separators.find(c) != std::string::npos)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// ---- the room server's callbacks ----

void NetworkMagnager::OnCreatedRoom() {
  MessageFindOpponent* box = FindBox();
  // The search box was closed while its room was still being made, so the room is left again at
  // once. createdRoom is cleared on both paths, so the answer is handled a single time.
  if (box && box->isClose && box->createdRoom) {
    box->createdRoom = false;
    Rooms().LeaveRoom();
    return;
  }
  if (box) box->createdRoom = false;
  // Starts a fresh list with the creator in first place, the order that KickPlayer counts on.
  Modules::listNamePlayer = {Modules::namePlayOnline};
}

void NetworkMagnager::OnJoinedRoom() {
  auto& rooms = Rooms();
  // Tells OnDisconnected that there is a room to wind up.
  inRoom_ = true;
  // The room panel belongs to the lobby, so it opens only while the lobby box is showing.
  if (networkBox && networkBox->activeSelf() && roomBox) {
    roomBox->SetActive(true);
    FireTrigger(*roomBox, "TriOpen");
    if (auto* panel = roomBox->GetComponent<MessageRoom>()) panel->CallStart();
  }
  // The master needs no introduction, as OnCreatedRoom lists its name; any other player asks the
  // master to add it.
  if (rooms.isMaster()) return;
  rooms.Call(viewId, "AskJoinRoom", Target::Master, {Modules::namePlayOnline});
}

void NetworkMagnager::OnLeftRoom() {
  ResetRoom();
}

void NetworkMagnager::OnPlayerLeft(int) {
  // The effect is triggered before leaving, because leaving leads to ResetRoom, which calls
  // StartView again with false.
  if (Modules::startViewOnline && Modules::panelViewEnemy)
    if (auto* effect = Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>())
      effect->StartView(true);
  CancelRoom();
}

void NetworkMagnager::OnDisconnected(const std::string&) {
  connecting_ = false;  // the room client has said why in the log
  // Only a connection lost during a race adds to the count; a failed search does not.
  if (Modules::startViewOnline) Modules::failNow += 1;
  // A search that never reached the server stays open and tries again (CheckRooms); only a
  // room or a race that was under way is wound up.
  if (inRoom_ || Modules::startViewOnline) ResetRoom();
}

void NetworkMagnager::OnRandomJoinFailed() {
  MessageFindOpponent* box = FindBox();
  // Only a search that is still open makes a room; a lobby's random join just stays put.
  if (box && box->gameObject().activeInHierarchy()) box->OnRandomJoinFailed();
}

void NetworkMagnager::OnCreateFailed() {
  if (networkBox)
    if (auto* lobby = networkBox->GetComponent<MessageNetwork>()) lobby->OnCreateRoomFailed();
}

void NetworkMagnager::OnCall(int view, const std::string& method, int sender,
                             const std::vector<Value>& args) {
  // Calls meant for other views are not handled here. Below, an unknown method name, a wrong
  // argument or a sender without the needed role makes the call do nothing, with no reply to the
  // peer.
  if (view != viewId) return;
  auto& rooms = Rooms();
  const bool fromMaster = sender == rooms.masterActor();
  const bool atMaster = rooms.isMaster();
  // Stays null for calls without a text; only the branches that need one test it.
  const std::string* text = TextArg(args);
  if (method == "AskJoinRoom") {
    if (atMaster && text) AskJoinRoom(*text);
  } else if (method == "SendJoinRoom") {
    if (fromMaster && text) SendJoinRoom(*text);
  } else if (method == "SendKickPlayer") {
    if (fromMaster && text) SendKickPlayer(*text);
  } else if (method == "SendSyncServer") {
    if (fromMaster) SendSyncServer();
  } else if (method == "SendSyncClient") {
    if (atMaster) SendSyncClient();
  } else if (method == "SendStartGame") {
    if (fromMaster) SendStartGame();
  } else if (method == "SendSyncAvatar") {
    // Avatars travel both ways, so unlike the steering calls this one is not tied to the master.
    if (args.size() == 1)
      if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&args[0])) SendSyncAvatar(*bytes);
  } else if (method == "SendNullAvatar") {
    SendNullAvatar();
  }
}

GameObject* NetworkMagnager::CopyOf(int view, const std::string& templateName) {
  // Repeated requests for one view return the same object, whether they come from CreateWriter or
  // from OnViewCreated. An entry whose object has since been destroyed falls through and gets a
  // new copy.
  if (auto it = views_.find(view); it != views_.end() && it->second) return it->second.get();
  // Only the two senders are ever made over the network: a peer cannot have us copy any other
  // template.
  const ObjectRef* templ =
      tranSyncServer && templateName == tranSyncServer->name()   ? &tranSyncServer
      : tranSyncClient && templateName == tranSyncClient->name() ? &tranSyncClient
                                                                 : nullptr;
  if (!templ) return nullptr;
  GameObject* copy =
      world().Instantiate(**templ, engine::Vector3{0, 0, 0}, engine::Quaternion::Identity());
  copy->SetName(templateName + "(Clone)");
  // The copy is told its view number here, before CreateWriter or MakeReader calls its CallStart.
  if (auto* sender = copy->GetComponent<SendViewEnemyNew>()) sender->viewId = view;
  views_[view] = copy;
  return copy;
}

void NetworkMagnager::OnViewCreated(int view, const std::string& templateName, int) {
  // The new copy has no role yet; the handshake finds it by name and makes it a reader.
  CopyOf(view, templateName);
}

void NetworkMagnager::OnViewDestroyed(int view) {
  auto it = views_.find(view);
  if (it == views_.end()) return;
  // The object is destroyed before the entry is erased, since erasing invalidates the iterator
  // that leads to it.
  if (it->second) world().Destroy(it->second.get());
  views_.erase(it);
}

SendViewEnemyNew* NetworkMagnager::Sender(int view) const {
  auto it = views_.find(view);
  return it != views_.end() && it->second ? it->second->GetComponent<SendViewEnemyNew>() : nullptr;
}

void NetworkMagnager::OnState(int view, const std::vector<uint8_t>& item) {
  // State for a view without a copy is dropped, for instance when it arrives after the view was
  // destroyed.
  if (SendViewEnemyNew* sender = Sender(view)) sender->ReadStream(item);
}
