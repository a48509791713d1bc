#include "server/BoardCache.h"

#include <algorithm>
#include <mutex>

namespace scored {

std::optional<std::string> BoardCache::Find(const Key& key, Clock::time_point now) const {
  if (!enabled()) return std::nullopt;
  std::shared_lock<std::shared_mutex> lock(mutex_);
  auto it = entries_.find(key);
  if (it == entries_.end() || now - it->second.made >= maxAge_) return std::nullopt;
  return it->second.text;
}

uint64_t BoardCache::generation() const {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  return generation_;
}

void BoardCache::Keep(const Key& key, uint64_t generation, const std::vector<BoardRow>& rows,
                      std::string text, Clock::time_point now) {
  if (!enabled()) return;
  Entry entry;
  entry.text = std::move(text);
  for (const BoardRow& row : rows) entry.devices.push_back(row.idUser);
  entry.lowest = rows.empty() ? 0 : rows.back().value;
  entry.full = static_cast<int>(rows.size()) >= key.limit;
  entry.made = now;
  std::unique_lock<std::shared_mutex> lock(mutex_);
  if (generation != generation_) return;
  if (entries_.size() >= maxEntries && !entries_.contains(key)) {
    std::erase_if(entries_, [&](const auto& item) { return now - item.second.made >= maxAge_; });
    if (entries_.size() >= maxEntries) return;
  }
  entries_.insert_or_assign(key, std::move(entry));
}

bool BoardCache::Changes(const Key& key, const Entry& entry, const ScoreRecord& r) {
  // Its row shows a new name, avatar or value, or leaves for another country.
  if (std::find(entry.devices.begin(), entry.devices.end(), r.idUser) != entry.devices.end())
    return true;
  if (key.kind == BoardKind::multiplayer) return r.win + r.lose + r.fail > 0;
  if (key.kind == BoardKind::country && key.country != r.country) return false;
  // Equal scores rank by time, so a new row at the lowest value stays out; >= errs on the safe
  // side for rows whose time this cache does not know.
  return !entry.full || r.score >= entry.lowest;
}

size_t BoardCache::size() const {
  std::shared_lock<std::shared_mutex> lock(mutex_);
  return entries_.size();
}

void BoardCache::Posted(const ScoreRecord& record) {
  if (!enabled()) return;
  std::unique_lock<std::shared_mutex> lock(mutex_);
  ++generation_;
  std::erase_if(entries_,
                [&](const auto& item) { return Changes(item.first, item.second, record); });
}

}  // namespace scored
