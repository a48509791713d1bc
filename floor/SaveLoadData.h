// The scrambled layer over the preference store. Every value is kept twice: in clear under its
// name and scrambled under its name followed by "mh"; a value is only believed when both agree,
// so an entry edited by hand or copied from another device reads as missing.
#pragma once

#include <string>
#include <vector>

class SaveLoadData {
 public:
  // The scrambling key in force: the default key until the profile loader replaces it with the
  // first characters of the device's identifier.
  static std::string khoaBiMat;
  // The character table of the shift arithmetic: digits, Latin letters and ";-.,/".
  static const std::vector<std::string> banKyTu;

  static void SaveData(const std::string& varName, const std::string& data, bool MaHoa);
  static std::string LoadData(const std::string& varName, bool MaHoa);
  static void DeleteVar(const std::string& varName);

  static std::string MaHoaVigenere(const std::string& banro, const std::string& khoa);
  static std::string GiaiMaVigenere(const std::string& banma, const std::string& khoa);
  static std::vector<int> ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa);

  // The default key: the setting "scrambleKey" (six lowercase letters and digits).
  static std::string DefaultKey();
  // Restores the default key (tests, and a fresh start of the game state).
  static void ResetKey();
};
