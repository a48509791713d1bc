/*
 * Stores strings in the world's preferences, with an optional second copy shifted through a
 * 67-character table by a repeating key. SaveData writes the copy with khoaBiMat and LoadData
 * undoes it with whatever key is set by then. The key must therefore be the same at both times, or
 * the entry reads as missing.
 */
#include "SaveLoadData.h"

#include "GameSettings.h"

#include "engine/World.h"

namespace {
// 10 digits, 26 + 26 letters and 5 signs. It is also the modulus of the shift, so it must equal
// the size of banKyTu.
constexpr int kTableSize = 67;

// Position of a character in the table, or -1. The table is ASCII only, so a byte of a
// multi-byte character never matches.
int TablePosition(char c) {
  const auto& table = SaveLoadData::banKyTu;
  for (int i = 0; i < kTableSize; ++i)
    if (table[static_cast<size_t>(i)][0] == c) return i;
  return -1;
}

// Needs a current world, since the pointer is used unchecked.
engine::Preferences& Store() {
  return engine::World::Current()->prefs();
}
}  // namespace

const std::vector<std::string> SaveLoadData::banKyTu = [] {
  std::vector<std::string> t;
  for (char c = '0'; c <= '9'; ++c) t.emplace_back(1, c);
  for (char c = 'a'; c <= 'z'; ++c) t.emplace_back(1, c);
  for (char c = 'A'; c <= 'Z'; ++c) t.emplace_back(1, c);
  for (char c : std::string(";-.,/")) t.emplace_back(1, c);
  return t;
}();

std::string SaveLoadData::DefaultKey() {
  return GameSettings::Get("scrambleKey");
}

std::string SaveLoadData::khoaBiMat;

void SaveLoadData::ResetKey() {
  khoaBiMat = DefaultKey();
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa) {
  const size_t length = chuoi.size();
  std::vector<int> positions(length, 0);
  if (khoa.empty()) return positions;
  size_t w = 0;
  for (size_t i = 0; i < length; ++i) {
    int p = TablePosition(khoa[i % khoa.size()]);
    // Key characters outside the table are skipped and later ones move up; the unfilled tail keeps
    // shift 0.
    if (p >= 0) positions[w++] = p;
  }
  return positions;
}

std::string SaveLoadData::MaHoaVigenere(const std::string& banro, const std::string& khoa) {
  std::vector<int> p = ViTriPhanTuKhoa(banro, khoa);
  std::string out;
  for (size_t i = 0; i < banro.size(); ++i) {
    int t = TablePosition(banro[i]);
    // 'a' (10) under 'c' (12) gives 22, 'm'; '/' (66) shifted by 1 wraps to '0'. Characters
    // outside the table are dropped.
    if (t >= 0) out += banKyTu[static_cast<size_t>((t + p[i]) % kTableSize)];
  }
  return out;
}

std::string SaveLoadData::GiaiMaVigenere(const std::string& banma, const std::string& khoa) {
  std::vector<int> p = ViTriPhanTuKhoa(banma, khoa);
  std::string out;
  for (size_t j = 0; j < banma.size(); ++j) {
    int t = TablePosition(banma[j]);
    if (t < 0) continue;
    int d = t - p[j];
    if (d < 0) d += kTableSize;
    out += banKyTu[static_cast<size_t>(d)];
  }
  return out;
}

void SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
  engine::Preferences& store = Store();
  store.SetString(varName, data);
  if (MaHoa) store.SetString(varName + "mh", MaHoaVigenere(data, khoaBiMat));
  store.Save();
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
  engine::Preferences& store = Store();
  std::string clear = store.GetString(varName);
  if (!MaHoa) return clear;
  std::string scrambled = store.GetString(varName + "mh");
  // An empty value saved with MaHoa also reads as missing.
  if (!clear.empty() && !scrambled.empty() && GiaiMaVigenere(scrambled, khoaBiMat) == clear)
    return clear;
  return {};
}

void SaveLoadData::DeleteVar(const std::string& varName) {
  engine::Preferences& store = Store();
  store.DeleteKey(varName);
  store.DeleteKey(varName + "mh");
  store.Save();
}
