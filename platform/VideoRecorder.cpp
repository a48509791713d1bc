#include "VideoRecorder.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/image/ImageCodec.h"

namespace {
struct Service {
  std::function<void(const std::string&)> onUpload;
  std::map<std::string, std::string> metadata;
  engine::Ref<engine::ui::RawImage> thumbnailTarget;
};
Service& service() {
  static Service s;
  return s;
}
engine::ScreenRecorder* screen() {
  engine::World* world = engine::World::Current();
  return world ? &world->device().screenRecorder() : nullptr;
}
}  // namespace

bool VideoRecorder::IsRecordingSupported() {
  return screen() && screen()->ready();
}

void VideoRecorder::SubscribeReadyForRecording(std::function<void(bool)> handler) {
  if (engine::ScreenRecorder* s = screen()) {
    const bool ready = s->ready();
    s->SetReadyHandler(handler);
    if (handler) handler(ready);
  }
}

void VideoRecorder::SubscribeUploadDidComplete(std::function<void(const std::string&)> handler) {
  service().onUpload = std::move(handler);
}

void VideoRecorder::StartRecording() {
  if (engine::ScreenRecorder* s = screen()) s->StartRecording();
}
void VideoRecorder::StopRecording() {
  if (engine::ScreenRecorder* s = screen()) s->StopRecording();
}
void VideoRecorder::PauseRecording() {
  if (engine::ScreenRecorder* s = screen()) s->PauseRecording();
}
void VideoRecorder::ResumeRecording() {
  if (engine::ScreenRecorder* s = screen()) s->ResumeRecording();
}
bool VideoRecorder::IsRecording() {
  return screen() && screen()->IsRecording();
}
bool VideoRecorder::IsPaused() {
  return screen() && screen()->IsPaused();
}

void VideoRecorder::TakeThumbnail() {
  engine::ScreenRecorder* s = screen();
  if (!s) return;
  auto picture = std::make_shared<engine::Texture>(s->Thumbnail());
  if (picture->width() == 0) return;
  if (engine::ui::RawImage* target = service().thumbnailTarget.get()) target->SetTexture(picture);
  if (s->lastRecording().empty()) return;
  std::filesystem::path file = s->lastRecording();
  file.replace_extension(".png");
  const std::vector<uint8_t> png = engine::EncodePng(*picture);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void VideoRecorder::PlayLastRecording() {
  engine::ScreenRecorder* s = screen();
  if (!s || s->lastRecording().empty()) return;
  // The window shows no video files; the player's own video player can.
  engine::Log::Info("recorder: the last recording is " + s->lastRecording().string());
}

void VideoRecorder::SetMetadata(const std::string& key, const std::string& value) {
  service().metadata[key] = value;
}

void VideoRecorder::ShowSharingModal() {
  engine::ScreenRecorder* s = screen();
  if (!s) return;
  if (s->IsRecording() || s->IsPaused()) s->StopRecording();
  if (s->lastRecording().empty()) return;
  std::filesystem::path file = s->lastRecording();
  file.replace_extension(".json");
  nlohmann::json meta = nlohmann::json::object();
  for (const auto& [key, value] : service().metadata) meta[key] = value;
  std::ofstream(file, std::ios::trunc) << meta.dump(1) << "\n";
  engine::Log::Info("recorder: the video to share is " + s->lastRecording().string());
  if (service().onUpload) service().onUpload(s->lastRecording().filename().string());
}

void VideoRecorder::SetThumbnailTexture(engine::ui::RawImage* texture) {
  service().thumbnailTarget = texture;
}

void VideoRecorder::Reset() {
  service() = Service{};
}
