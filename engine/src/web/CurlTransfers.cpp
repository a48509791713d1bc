// The desktop's transfers of the web client, through libcurl's multi interface.
#include <algorithm>
#include <mutex>

#include "engine/Log.h"
#include "engine/web/WebClient.h"
#include "web/Transfer.h"

namespace engine::web {
namespace {

CURLM* Multi(void* p) {
  return static_cast<CURLM*>(p);
}

// The library calls this for each piece of the answer. A piece that would pass the limit is
// dropped whole: with 90 bytes held and a limit of 100, a piece of 10 is kept and one of 20 ends
// the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebRequest::Transfer*>(user);
  size_t n = size * count;
  if (t->body->size() + n > t->maxBody) {
    t->overflow = true;
    return 0;  // makes the library end the transfer with an error
  }
  t->body->append(data, n);
  return n;
}

}  // namespace

WebClient::WebClient(WebSettings settings) : settings_(std::move(settings)) {
  static std::once_flag once;
  // The library's global set-up is for the whole process, so it runs once however many clients are
  // made.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

WebClient::~WebClient() {
  for (auto& request : active_) {
    // Each handle leaves the multi handle before that is cleaned up below. Finishing the request
    // lets code that still holds it see an end.
    Release(*request);
    if (!request->IsDone()) request->Finish(0, "web client stopped");
  }
  active_.clear();
  curl_multi_cleanup(Multi(multi_));
}

std::shared_ptr<WebRequest> WebClient::Start(std::shared_ptr<WebRequest> request,
                                             const std::string* body, double timeoutSeconds) {
  if (request->url().empty()) {
    // A service whose address was never set: fail visibly rather than wait forever.
    request->Finish(0, "no address");
    return request;
  }
  auto transfer = std::make_unique<WebRequest::Transfer>();
  transfer->easy = curl_easy_init();
  if (!transfer->easy) {
    request->Finish(0, "could not start a transfer");
    return request;
  }
  // Points into the request itself. active_ keeps the request alive during the transfer, and the
  // request owns the transfer, so the pointer stays valid.
  transfer->body = &request->body_;
  transfer->maxBody = settings_.maxBodyBytes;
  CURL* e = transfer->easy;
  double seconds = timeoutSeconds > 0 ? timeoutSeconds : settings_.timeoutSeconds;
  // The library reads 0 as no time limit, so 0.0004 seconds, which truncates to 0 ms, is raised to
  // 1.
  long timeoutMs = std::max(1L, static_cast<long>(seconds * 1000.0));
  curl_easy_setopt(e, CURLOPT_URL, request->url().c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects have their own list, so an answer cannot lead the transfer to a file or another
  // protocol.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps the library from using signals for its timeouts, which do not mix well with threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, transfer->errorText);
  // The way back from a finished handle to its request; Poll reads it.
  curl_easy_setopt(e, CURLOPT_PRIVATE, request.get());
  if (body) {
    // The library does not copy the bytes given as POSTFIELDS, and the caller's string may end
    // with this call, so the transfer keeps its own.
    transfer->postBody = *body;
    transfer->headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, transfer->postBody.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->postBody.size()));
  }
  if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK) {
    request->Finish(0, "could not start a transfer");
    return request;
  }
  // Set only after the add succeeded, so Release takes out only handles that were put in.
  transfer->inMulti = true;
  request->transfer_ = std::move(transfer);
  active_.push_back(request);
  return request;
}

void WebClient::Poll() {
  // Closes requests cancelled since the last call before any more data is moved for them.
  DropDone();
  if (active_.empty()) return;

  int running = 0;
  // Does the work that is possible now and returns without waiting, so Poll has to be called
  // repeatedly for transfers to advance.
  curl_multi_perform(Multi(multi_), &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* request = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &request);
    // The result is passed by value because Complete removes the handle, after which msg may no
    // longer be read.
    if (request) Complete(*request, msg->data.result);
  }
  DropDone();
}

void WebClient::Complete(WebRequest& request, int curlResult) {
  WebRequest::Transfer& t = *request.transfer_;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  // Tested first: an oversized answer also makes the library report a write error, which would
  // hide the real reason.
  if (t.overflow) {
    error = "answer larger than " + std::to_string(t.maxBody) + " bytes";
  } else if (curlResult != CURLE_OK) {
    error = t.errorText[0] ? t.errorText : curl_easy_strerror(static_cast<CURLcode>(curlResult));
  } else if (status >= 400) {
    error = "HTTP " + std::to_string(status);
  } else if (request.kind() == ResponseKind::Picture) {
    error = DecodePicture(request);
  }
  // The error text has been copied by now; t and its buffers are gone after this. Releasing first
  // means a request reported as done no longer holds a connection.
  Release(request);
  if (!error.empty()) Log::Debug("web: " + request.url() + ": " + error);
  request.Finish(static_cast<int>(status), std::move(error));
}

void WebClient::Release(WebRequest& request) {
  if (!request.transfer_) return;
  // A handle must leave the multi handle before the transfer's destructor cleans it up.
  if (request.transfer_->inMulti) curl_multi_remove_handle(Multi(multi_), request.transfer_->easy);
  request.transfer_.reset();
}

}  // namespace engine::web
