// The game's side of the score protocol as the tests speak it: form posts to a server on a
// loopback port, answered with a status and a body.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace scored_test {

using Form = std::vector<std::pair<std::string, std::string>>;

struct Answer {
  int status = 0;  // 0: no answer
  std::string body;
};

// Every byte outside A-Z a-z 0-9 - . _ ~ as %XX, as the game's encoder writes it.
std::string EncodeForm(const Form& form);

class ScoreClient {
 public:
  explicit ScoreClient(int port) : port_(port) {}

  Answer PostBody(const std::string& path, const std::string& body) const;
  Answer PostForm(const std::string& path, const Form& form) const {
    return PostBody(path, EncodeForm(form));
  }
  Answer Get(const std::string& path) const;

  // A complete score post of one device.
  Answer PostScore(const std::string& idUser, const std::string& secret, const std::string& name,
                   int score, const std::string& country = "DE", int win = 0, int lose = 0,
                   int fail = 0) const;
  // The three boards' texts ("null" when empty).
  std::string World(int limit = 30) const;
  std::string Country(const std::string& country, int limit = 30) const;
  std::string Multiplayer(int limit = 30) const;

 private:
  int port_;
};

// A full score form, for tests that change one field of it.
Form ScoreForm(const std::string& idUser, const std::string& secret, const std::string& name,
               int score);

}  // namespace scored_test
