#include "CrossOrigin.h"

#include <httplib.h>

#include <algorithm>

namespace scored {

std::string AllowedOrigin(const std::vector<std::string>& allowed, const std::string& origin) {
  if (origin.empty()) return {};
  if (std::find(allowed.begin(), allowed.end(), "*") != allowed.end()) return "*";
  return std::find(allowed.begin(), allowed.end(), origin) != allowed.end() ? origin : "";
}

void InstallCrossOrigin(httplib::Server& server, std::vector<std::string> allowed) {
  if (allowed.empty()) return;
  server.set_post_routing_handler([allowed](const httplib::Request& req, httplib::Response& res) {
    const std::string origin = AllowedOrigin(allowed, req.get_header_value("Origin"));
    if (origin.empty()) return;
    res.set_header("Access-Control-Allow-Origin", origin);
    // Caches must not hand one origin's answer to another.
    if (origin != "*") res.set_header("Vary", "Origin");
  });
  // The game's forms and pictures are simple requests; a browser asks first only for others.
  server.Options(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, POST");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
  });
}

}  // namespace scored
