// Board texts kept in memory between posts, so that the many fetches of the same board (every
// visit of the leaderboard page, every run's rival list) do not each query the database.
//
// A post made through this server drops exactly the boards it can change: those that show the
// device, a board not yet full, one whose lowest value the new score reaches, and the
// multiplayer boards after races. So one server never serves a board older than its own posts.
// Posts made through another server sharing the database reach this one's boards once they are
// `maxAge` old.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <tuple>
#include <vector>

#include "server/ScoreForms.h"
#include "server/ScoreStore.h"

namespace scored {

class BoardCache {
 public:
  using Clock = std::chrono::steady_clock;

  // Requests choose the key (board, country, row count): bounded, they cannot fill the memory.
  static constexpr size_t maxEntries = 1024;

  // A maxAge of zero keeps nothing.
  explicit BoardCache(std::chrono::milliseconds maxAge) : maxAge_(maxAge) {}

  struct Key {
    BoardKind kind;
    std::string country;
    int limit;
    bool operator<(const Key& other) const {
      return std::tie(kind, country, limit) < std::tie(other.kind, other.country, other.limit);
    }
  };

  bool enabled() const { return maxAge_.count() > 0; }

  std::optional<std::string> Find(const Key& key, Clock::time_point now) const;

  // Read before querying the database; Keep stores the board only if no post came between,
  // since the query may not have seen it.
  uint64_t generation() const;
  void Keep(const Key& key, uint64_t generation, const std::vector<BoardRow>& rows,
            std::string text, Clock::time_point now);

  // After a post was stored.
  void Posted(const ScoreRecord& record);

  size_t size() const;

 private:
  struct Entry {
    std::string text;
    std::vector<std::string> devices;
    int64_t lowest = 0;
    bool full = false;
    Clock::time_point made;
  };

  static bool Changes(const Key& key, const Entry& entry, const ScoreRecord& record);

  std::chrono::milliseconds maxAge_;
  mutable std::shared_mutex mutex_;
  std::map<Key, Entry> entries_;
  uint64_t generation_ = 0;
};

}  // namespace scored
