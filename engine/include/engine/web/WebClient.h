// The web client: HTTP requests on the main thread, polled once per frame, with no thread of
// ours (the transfer library does the sockets without blocking).
//
// It is a world module: WebClient::Of(world) finds it or adds it. Requests it starts make
// progress at the end of every frame (EndFrame); a routine that awaits one resumes in the frame
// after it finished. Base addresses of the services are settings, never code: the front-end sets
// them from its options with SetBaseAddress, and a name that was not set is read from the
// environment variable LANERUSH_<NAME>_URL (the name in upper case), e.g. LANERUSH_SCORES_URL.
// Only http and https addresses are fetched; bodies above maxBodyBytes end in an error.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "engine/web/WebRequest.h"

namespace engine::web {

struct WebSettings {
  // Whole-request limit, connection included; a server that never answers ends with an error
  // after this long.
  double timeoutSeconds = 30;
  size_t maxBodyBytes = 16u << 20;
  std::string userAgent = "Lanerush";
};

class WebClient : public WorldModule {
 public:
  explicit WebClient(WebSettings settings = {});
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  static WebClient& Of(World& world);

  // ---- addresses ----
  void SetBaseAddress(std::string_view service, std::string base);
  // The base set for the service, else $LANERUSH_<SERVICE>_URL, else empty.
  std::string BaseAddress(std::string_view service) const;
  // Base address joined with a path ("/GetScoreZV.php"); empty when the service has no base.
  std::string Url(std::string_view service, std::string_view path) const;

  // ---- requests ----
  // `timeoutSeconds` <= 0 uses the settings' timeout.
  std::shared_ptr<WebRequest> PostForm(std::string url, const std::vector<FormField>& fields,
                                       double timeoutSeconds = 0);
  std::shared_ptr<WebRequest> Get(std::string url, double timeoutSeconds = 0);
  std::shared_ptr<WebRequest> GetPicture(std::string url, double timeoutSeconds = 0);

  WebSettings& settings() { return settings_; }
  // Requests still in flight.
  size_t activeCount() const { return active_.size(); }

  // Moves every transfer on as far as it can go without waiting; called at the end of each
  // frame, callable directly where no world steps.
  void Poll();
  void EndFrame(World&) override { Poll(); }

 private:
  std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request, const std::string* body,
                                    double timeoutSeconds);
  void Complete(WebRequest& request, int curlResult);
  void Release(WebRequest& request);
  // Lets go of the requests that are done (finished or cancelled).
  void DropDone();
  // Decodes a finished picture request's body into its texture; the error, or empty.
  static std::string DecodePicture(WebRequest& request);

  WebSettings settings_;
  void* multi_ = nullptr;  // the desktop's transfer library; unused in the browser
  std::vector<std::shared_ptr<WebRequest>> active_;
  std::map<std::string, std::string, std::less<>> bases_;
};

}  // namespace engine::web
