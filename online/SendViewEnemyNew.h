// One player's live picture in a race: the writer (on the player's own networked copy) turns
// the player's view, rendered into a small texture, into a JPEG ten times a second and hands the
// newest one to the room's state stream; the reader (on the rival's copy) shows each picture it
// receives on the rival panel. Pictures are taken only while the round trip to the room server
// is short enough, so a slow link is not loaded further.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Image.h"
#include "floor/Modules.h"

class SendViewEnemyNew : public engine::Script<SendViewEnemyNew> {
 public:
  static void RegisterMethods(engine::MethodRegistry<SendViewEnemyNew>& r) {
    r.Add("UpdateSendImage", &SendViewEnemyNew::UpdateSendImage);
  }

  std::shared_ptr<engine::Texture> myRender;  // what the live-picture camera draws into
  engine::Ref<engine::ui::Image> myImage;
  int widthImage = 60, heighImage = 80;  // pixels
  bool isWriting = true;
  int maxPing = 500;  // milliseconds
  std::shared_ptr<engine::Texture> sendImage, receiveImage;
  std::vector<uint8_t> byteImage;  // the newest picture, JPEG
  bool statusSend = false;         // byteImage waits to be written to the stream
  engine::PixelRect rectImage;
  int viewId = 0;  // the networked copy this sender is

  void CallStart();
  void UpdateSendImage();
  // The stream's serialization: the writer hands its newest picture over once a frame.
  void LateUpdate() override;
  // A stream item of the rival's writer. Anything that is not a picture of our size is dropped.
  void ReadStream(const std::vector<uint8_t>& item);
  int picturesShown = 0;  // pictures the reader has shown

 private:
  void PaintStandIn();
};
