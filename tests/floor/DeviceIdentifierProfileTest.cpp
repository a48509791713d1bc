// The profile's scrambled entries survive a damaged device identifier: the key they are
// scrambled with comes back from the identifier's copy.
#include <fstream>

#include "GameFixture.h"
#include "floor/LoadDataGame.h"
#include "floor/Modules.h"

namespace {

using testing_support::GameFixture;

class DeviceIdentifierProfile : public GameFixture {
 protected:
  void Launch() { world().CreateObject("Loader")->AddComponent<LoadDataGame>(); }
};

TEST_F(DeviceIdentifierProfile, ScrambledTotalsSurviveADamagedIdentifierFile) {
  Launch();
  Modules::totalCoin = 1234;
  Modules::SaveCoin();
  Modules::totalKey = 7;
  Modules::SaveKey();
  for (const char* damage : {"", "garbled!", "0123456789abcdef"}) {
    SCOPED_TRACE(damage);
    std::ofstream(dataFolder() / "device-id", std::ios::trunc) << damage;
    RelaunchGame();
    Launch();
    EXPECT_EQ(Modules::totalCoin, 1234);
    EXPECT_EQ(Modules::totalKey, 7);
  }
}

}  // namespace
