// The connection state behind a WebRequest: the transfer library's handle and what it reads
// from while the request is in flight.
#pragma once

#include <curl/curl.h>

#include <string>

#include "engine/web/WebRequest.h"

namespace engine::web {

struct WebRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string postBody;  // the library reads it in place while sending
  std::string* body = nullptr;
  size_t maxBody = 0;
  bool overflow = false;
  bool inMulti = false;
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

}  // namespace engine::web
