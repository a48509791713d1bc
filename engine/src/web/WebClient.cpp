/*
 * Finds service addresses and creates the requests that the transfer code carries out. A service
 * name becomes a base address, Url joins it to a path, and PostForm, Get or GetPicture wraps the
 * result in a request and hands it to Start. The caller shares the request with active_, and
 * DropDone lets go of it once it is done.
 */
#include "engine/web/WebClient.h"

#include <cctype>
#include <cstdlib>

#include "engine/image/ImageCodec.h"

namespace engine::web {
namespace {

// For example, "score-board" gives LANERUSH_SCORE_BOARD_URL. The casts to unsigned char matter
// because the character functions are undefined for negative values.
std::string EnvironmentName(std::string_view service) {
  std::string name = "LANERUSH_";
  for (char c : service)
    name += std::isalnum(static_cast<unsigned char>(c))
                ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                : '_';
  return name + "_URL";
}

}  // namespace

WebClient& WebClient::Of(World& world) {
  // The client is added to the world at first use, and later calls find the same one.
  if (WebClient* client = world.GetModule<WebClient>()) return *client;
  return world.AddModule<WebClient>();
}

void WebClient::SetBaseAddress(std::string_view service, std::string base) {
  bases_[std::string(service)] = std::move(base);
}

std::string WebClient::BaseAddress(std::string_view service) const {
  // An address set in code wins over the environment, which is read only when the service has no
  // entry.
  if (auto it = bases_.find(service); it != bases_.end()) return it->second;
  const char* env = std::getenv(EnvironmentName(service).c_str());
  return env ? env : "";
}

std::string WebClient::Url(std::string_view service, std::string_view path) const {
  std::string base = BaseAddress(service);
  // With no base the result stays empty even if a path is given, and Start then ends the request
  // with "no address".
  if (base.empty()) return {};
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Exactly one slash joins the parts: "host/api//" with "scores" gives "host/api/scores". An
  // empty path adds none.
  if (!path.empty() && path.front() != '/') base += '/';
  return base + std::string(path);
}

std::shared_ptr<WebRequest> WebClient::PostForm(std::string url,
                                                const std::vector<FormField>& fields,
                                                double timeoutSeconds) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), ResponseKind::Text));
  std::string body = EncodeForm(fields);
  return Start(std::move(request), &body, timeoutSeconds);
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url, double timeoutSeconds) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), ResponseKind::Text));
  return Start(std::move(request), nullptr, timeoutSeconds);
}

std::shared_ptr<WebRequest> WebClient::GetPicture(std::string url, double timeoutSeconds) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), ResponseKind::Picture));
  return Start(std::move(request), nullptr, timeoutSeconds);
}

void WebClient::DropDone() {
  // Cancelled requests are already done; only their connections are left to close.
  for (auto& r : active_)
    if (r->IsDone()) Release(*r);
  // Callers may still hold these requests, so erasing them here would not be enough to close their
  // connections; the loop above does that first.
  std::erase_if(active_, [](const auto& r) { return r->IsDone(); });
}

std::string WebClient::DecodePicture(WebRequest& request) {
  auto bytes =
      std::span(reinterpret_cast<const uint8_t*>(request.body_.data()), request.body_.size());
  // The returned text is the error, empty on success. texture_ is set only when decoding worked.
  DecodedImage image = DecodeImage(bytes);
  if (!image.ok) return "not a picture: " + image.error;
  request.texture_ = std::make_shared<Texture>(std::move(image.texture));
  return {};
}

}  // namespace engine::web
