/*
 * Speaks the score protocol over HTTP: a Form is encoded to one string, posted to the loopback
 * port, and the reply comes back as an Answer. PostScore and the three board readers build their
 * fields and go through PostForm, which encodes them and hands them to PostBody. A fresh
 * connection object serves each request, so calls share nothing but the port number.
 */
#include "ScoreClient.h"

#include <httplib.h>

#include <cctype>

namespace scored_test {

// Pairs keep their order and repeated names stay, so a test controls the exact body. {"name", "a
// b"} becomes "name=a%20b": a space is written as %20, not as '+'.
std::string EncodeForm(const Form& form) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const auto& [name, value] : form) {
    if (!out.empty()) out += '&';
    for (const std::string* part : {&name, &value}) {
      for (char c : *part) {
        // isalnum needs a value in the range of unsigned char; a plain char of a UTF-8 byte may be
        // negative.
        auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '-' || c == '.' || c == '_' || c == '~') {
          out += c;
        } else {
          out += '%';
          // The high four bits, then the low four: byte 0xC3 gives 12 and 3, written "%C3".
          out += hex[b >> 4];
          out += hex[b & 15];
        }
      }
      // Compares addresses, not text, so the '=' follows the name even when name and value are
      // equal.
      if (part == &name) out += '=';
    }
  }
  return out;
}

Answer ScoreClient::PostBody(const std::string& path, const std::string& body) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_connection_timeout(10, 0);
  client.set_read_timeout(10, 0);
  auto result = client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
  // No usable reply within the time limits leaves status 0 and an empty body, which a test can
  // tell from an HTTP error status.
  if (!result) return {};
  return {result->status, result->body};
}

Answer ScoreClient::Get(const std::string& path) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_connection_timeout(10, 0);
  client.set_read_timeout(10, 0);
  auto result = client.Get(path.c_str());
  if (!result) return {};
  return {result->status, result->body};
}

Form ScoreForm(const std::string& idUser, const std::string& secret, const std::string& name,
               int score) {
  return {{"table", "useZorvane"},
          {"idUser", idUser},
          {"name", name},
          {"avatar", "Null"},
          {"score", std::to_string(score)},
          {"country", "DE"},
          {"win", "0"},
          {"lose", "0"},
          {"fail", "0"},
          {"deviceSecret", secret}};
}

Answer ScoreClient::PostScore(const std::string& idUser, const std::string& secret,
                              const std::string& name, int score, const std::string& country,
                              int win, int lose, int fail) const {
  // Starts from the full form and overwrites four fields in place, so the field order stays that
  // of ScoreForm.
  Form form = ScoreForm(idUser, secret, name, score);
  for (auto& [field, value] : form) {
    if (field == "country") value = country;
    if (field == "win") value = std::to_string(win);
    if (field == "lose") value = std::to_string(lose);
    if (field == "fail") value = std::to_string(fail);
  }
  return PostForm("/PostScoreZV.php", form);
}

// Returns the body alone: a request without an answer reads as "", unlike the "null" of an empty
// board.
std::string ScoreClient::World(int limit) const {
  return PostForm("/GetScoreZV.php", {{"table", "useZorvane"}, {"limit", std::to_string(limit)}})
      .body;
}

std::string ScoreClient::Country(const std::string& country, int limit) const {
  return PostForm("/GetScoreCountryZV.php",
                  {{"table", "useZorvane"}, {"limit", std::to_string(limit)}, {"country", country}})
      .body;
}

std::string ScoreClient::Multiplayer(int limit) const {
  return PostForm("/GetDataMultiplayerZV.php",
                  {{"table", "useZorvane"}, {"limit", std::to_string(limit)}})
      .body;
}

}  // namespace scored_test
