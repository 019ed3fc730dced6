#include "app/OnlineAcademyHost.h"

#include "game/career/CarManager.h"
#include "game/career/TrackManager.h"
#include "menu/state/GS_MenuMain.h"
#include "online/web/OrbixAcademyHost.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"

namespace {

class GameAcademyHost : public online::OrbixAcademyHost {
 public:
  int GetCarCount() override {
    const CarManager* cars = CarManager::PeekInstance();
    return cars != nullptr ? cars->GetCarCount() : 0;
  }
  int GetCarIdxFromId(int id) override {
    const CarManager* cars = CarManager::PeekInstance();
    return cars != nullptr ? cars->GetCarIdxFromId(id) : -1;
  }
  int GetTrackCount() override { return TrackManager::GetInstance()->GetTrackCount(); }
  std::string FormatPrecisionTime(unsigned int ms) override {
    char out[32];
    return Game::FormatPrecisionTimeNotFake(ms, out);
  }
  std::string GetCurrentStateName() override {
    BaseState* state = Game::GetCurrentState();
    const char* name = state != nullptr ? state->GetName() : nullptr;
    return name != nullptr ? name : "";
  }
  void SetAcademyCar(int index) override {
    if (GS_MenuMain* menu = GS_MenuMain::FromState(Game::GetCurrentState())) menu->SetAcademyCar(index);
  }
};

}  // namespace

void InstallOnlineAcademyHost() {
  static GameAcademyHost host;
  online::SetAcademyHost(&host);
}
