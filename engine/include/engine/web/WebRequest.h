// One HTTP request made by the web client (WebClient.h): a form POST or a GET, read as text or
// decoded as a picture.
//
// A request is shared between its owner and the client; it finishes on the main thread while
// the client is polled, and never blocks. Routines wait for it with `co_await *request` (it has
// IsDone()). Once done, exactly one of these holds: the body arrived (no error; text() and, for
// a picture, texture()), or hasError() with a reason (connection refused, timed out, an HTTP
// status of 400 or more, a body that is not a picture, cancelled).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/Texture.h"

namespace engine::web {

struct FormField {
  std::string name;
  std::string value;
};

// "name=value&name=value" in the given order; bytes outside A-Z a-z 0-9 - . _ ~ are written as
// %XX (a space is %20).
std::string EncodeForm(const std::vector<FormField>& fields);
std::string PercentEncode(std::string_view text);

enum class ResponseKind { Text, Picture };

class WebRequest {
 public:
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  ResponseKind kind() const { return kind_; }

  bool IsDone() const { return done_; }
  bool hasError() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // The HTTP status of the answer; 0 when none came.
  int statusCode() const { return status_; }
  // The body as received (also kept for errors with an answer, such as a 404 page).
  const std::string& text() const { return body_; }
  // The decoded picture of a successful picture request, else null.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // Ends the request at once with the error "cancelled"; the client lets go of the connection
  // at its next poll. Does nothing once done.
  void Cancel();
  bool cancelled() const { return cancelled_; }

  struct Transfer;  // the client's connection state

 private:
  friend class WebClient;
  WebRequest(std::string url, ResponseKind kind);
  void Finish(int status, std::string error);

  std::string url_;
  ResponseKind kind_;
  bool done_ = false;
  bool cancelled_ = false;
  int status_ = 0;
  std::string error_;
  std::string body_;
  std::shared_ptr<Texture> texture_;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine::web
