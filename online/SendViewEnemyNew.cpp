#include "online/SendViewEnemyNew.h"

#include <algorithm>

#include "engine/image/ImageCodec.h"
#include "engine/rooms/RoomClient.h"

namespace {
// A texture the renderer has never written still has the version it was made with.
constexpr uint64_t kUntouchedVersion = 1;
}  // namespace

void SendViewEnemyNew::CallStart() {
  statusSend = false;
  rectImage = {0, 0, widthImage, heighImage};
  CancelInvoke("UpdateSendImage");
  if (isWriting) {
    sendImage =
        std::make_shared<engine::Texture>(widthImage, heighImage, engine::PixelFormat::RGB8);
    InvokeRepeating("UpdateSendImage", 0.1f, 0.1f);
  } else {
    receiveImage =
        std::make_shared<engine::Texture>(widthImage, heighImage, engine::PixelFormat::RGB8);
  }
}

void SendViewEnemyNew::UpdateSendImage() {
  if (!Modules::startViewOnline || !sendImage) return;
  if (engine::rooms::RoomClient::Of(world()).pingMs() > maxPing) return;
  if (myRender && myRender->version() != kUntouchedVersion) {
    const engine::Texture shot =
        myRender->Crop(rectImage.x, rectImage.y, rectImage.width, rectImage.height);
    // The render texture is RGBA; the stream carries RGB.
    std::span<uint8_t> to = sendImage->MutablePixels();
    std::span<const uint8_t> from = shot.pixels();
    const int channels = shot.channels();
    const size_t count = std::min(to.size() / 3, from.size() / static_cast<size_t>(channels));
    for (size_t i = 0; i < count; ++i)
      for (int c = 0; c < 3; ++c) to[i * 3 + c] = from[i * channels + c];
  } else {
    PaintStandIn();
  }
  byteImage = engine::EncodeJpeg(*sendImage);
  statusSend = true;
}

// Without a renderer (headless) nothing is drawn into the render texture; a plain sketch of
// the track with the hero's lane marked still gives the rival a picture that moves.
void SendViewEnemyNew::PaintStandIn() {
  const engine::Color sky(0.45f, 0.7f, 0.95f, 1), road(0.35f, 0.35f, 0.38f, 1),
      hero(1, 0.8f, 0.1f, 1);
  const int w = sendImage->width(), h = sendImage->height();
  int lane = 1;
  if (Modules::mainCharacter) {
    const float x = Modules::mainCharacter->transform().position().x;
    lane = x < -2.5f ? 0 : x > 2.5f ? 2 : 1;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      engine::Color c = y > h / 2 ? sky : road;
      if (y < h / 4 && x >= lane * w / 3 + w / 12 && x < (lane + 1) * w / 3 - w / 12) c = hero;
      sendImage->SetPixel(x, y, c);
    }
}

void SendViewEnemyNew::LateUpdate() {
  if (!Modules::startViewOnline || !isWriting || !statusSend || viewId == 0) return;
  auto& rooms = engine::rooms::RoomClient::Of(world());
  // Between leaving the room and the race's result the run goes on with nobody to send to.
  if (!rooms.inRoom()) return;
  statusSend = false;
  rooms.WriteState(viewId, byteImage);
}

void SendViewEnemyNew::ReadStream(const std::vector<uint8_t>& item) {
  if (!Modules::startViewOnline || isWriting || !myImage || !receiveImage) return;
  engine::DecodedImage picture = engine::DecodeImage(item);
  if (!picture.ok || picture.texture.width() != receiveImage->width() ||
      picture.texture.height() != receiveImage->height() ||
      picture.texture.format() != receiveImage->format())
    return;
  std::span<const uint8_t> from = picture.texture.pixels();
  std::ranges::copy(from, receiveImage->MutablePixels().begin());
  myImage->SetSprite(engine::Sprite::Create(receiveImage, rectImage));
  myImage->SetColor(engine::Color::White());
  ++picturesShown;
}
