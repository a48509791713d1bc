// Answers for the game's browser build, whose page comes from another origin than the server
// (another port or host): the origins named with --allow-origin may read the answers, and their
// preflight questions are answered. No origin is allowed unless named; "*" allows every one (the
// server uses no cookies or logins, so an answer shown to any page tells it no more than any
// other client may ask).
#pragma once

#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace scored {

// The value of Access-Control-Allow-Origin for a request's Origin header; empty when that
// origin may not read the answer (or the request names none).
std::string AllowedOrigin(const std::vector<std::string>& allowed, const std::string& origin);

// Adds the header to every answer and answers OPTIONS preflights; nothing when `allowed` is
// empty.
void InstallCrossOrigin(httplib::Server& server, std::vector<std::string> allowed);

}  // namespace scored
