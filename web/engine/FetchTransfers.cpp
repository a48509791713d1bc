// The browser's transfers of the web client (the desktop's are in
// engine/src/web/CurlTransfers.cpp), over the browser's fetch. The browser calls back between
// frames; the answers wait in their transfers until the end of the frame, so a routine resumes in
// the same frame order as on the desktop.
#include <algorithm>
#include <cstring>
#include <map>

#include "engine/Log.h"
#include "engine/web/WebClient.h"
#include "web/Transfer.h"

namespace engine::web {
namespace {

// Transfers by fetch id: a callback for a fetch whose request was let go finds nothing.
std::map<unsigned, WebRequest::Transfer*>& Pending() {
  static std::map<unsigned, WebRequest::Transfer*> pending;
  return pending;
}

void Arrived(emscripten_fetch_t* fetch, bool failed) {
  auto it = Pending().find(fetch->id);
  if (it == Pending().end()) return;
  WebRequest::Transfer& t = *it->second;
  t.finished = true;
  t.failed = failed;
  t.status = fetch->status;
  // Status 0: the browser refused or lost the connection (no server, a blocked cross-origin
  // answer) and says no more than that.
  if (failed && fetch->status == 0) t.error = "no answer from the server";
}

void OnSuccess(emscripten_fetch_t* fetch) {
  Arrived(fetch, false);
}
void OnError(emscripten_fetch_t* fetch) {
  Arrived(fetch, true);
}

bool HttpAddress(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

WebClient::WebClient(WebSettings settings) : settings_(std::move(settings)) {}

WebClient::~WebClient() {
  for (auto& request : active_) {
    Release(*request);
    if (!request->IsDone()) request->Finish(0, "web client stopped");
  }
  active_.clear();
}

std::shared_ptr<WebRequest> WebClient::Start(std::shared_ptr<WebRequest> request,
                                             const std::string* body, double timeoutSeconds) {
  if (request->url().empty()) {
    request->Finish(0, "no address");
    return request;
  }
  if (!HttpAddress(request->url())) {
    request->Finish(0, "only http and https addresses are fetched");
    return request;
  }
  auto transfer = std::make_unique<WebRequest::Transfer>();
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, body ? "POST" : "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = OnSuccess;
  attr.onerror = OnError;
  double seconds = timeoutSeconds > 0 ? timeoutSeconds : settings_.timeoutSeconds;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(1.0, seconds * 1000.0));
  // A form is a "simple" cross-origin request: no preflight, the server's CORS header suffices.
  static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded",
                                             nullptr};
  if (body) {
    transfer->postBody = *body;
    attr.requestHeaders = kFormHeaders;
    attr.requestData = transfer->postBody.data();
    attr.requestDataSize = transfer->postBody.size();
  }
  transfer->fetch = emscripten_fetch(&attr, request->url().c_str());
  if (!transfer->fetch) {
    request->Finish(0, "could not start a transfer");
    return request;
  }
  Pending()[transfer->fetch->id] = transfer.get();
  request->transfer_ = std::move(transfer);
  active_.push_back(request);
  return request;
}

void WebClient::Poll() {
  DropDone();
  for (auto& r : active_)
    if (r->transfer_ && r->transfer_->finished) Complete(*r, r->transfer_->failed ? 1 : 0);
  DropDone();
}

void WebClient::Complete(WebRequest& request, int failed) {
  WebRequest::Transfer& t = *request.transfer_;
  const emscripten_fetch_t& f = *t.fetch;
  std::string error;
  const bool tooLarge = f.numBytes > settings_.maxBodyBytes;
  if (!tooLarge && f.data) request.body_.assign(f.data, static_cast<size_t>(f.numBytes));
  if (tooLarge) {
    error = "answer larger than " + std::to_string(settings_.maxBodyBytes) + " bytes";
  } else if (t.status >= 400) {
    error = "HTTP " + std::to_string(t.status);
  } else if (failed) {
    error = t.error.empty() ? "transfer failed" : t.error;
  } else if (request.kind() == ResponseKind::Picture) {
    error = DecodePicture(request);
  }
  const int status = t.status;
  Release(request);
  if (!error.empty()) Log::Debug("web: " + request.url() + ": " + error);
  request.Finish(status, std::move(error));
}

void WebClient::Release(WebRequest& request) {
  if (!request.transfer_) return;
  if (request.transfer_->fetch) Pending().erase(request.transfer_->fetch->id);
  request.transfer_.reset();
}

}  // namespace engine::web
