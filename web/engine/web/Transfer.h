// The connection state behind a WebRequest in the browser: the browser's fetch in flight and
// what it brought back, kept until the next poll hands it to the request.
#pragma once

#include <emscripten/fetch.h>

#include <string>

#include "engine/web/WebRequest.h"

namespace engine::web {

struct WebRequest::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  std::string postBody;  // the browser reads it when the fetch starts
  bool finished = false;
  bool failed = false;
  int status = 0;
  std::string error;

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // Closing a fetch still in flight aborts it.
  ~Transfer() {
    if (fetch) emscripten_fetch_close(fetch);
  }
};

}  // namespace engine::web
