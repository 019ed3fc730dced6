/*
 * Answers the online challenge's questions by passing each one to the game's own managers or to
 * the current state. InstallOnlineAcademyHost registers a single host object for this. The host
 * keeps no data of its own: every call looks its manager or state up again, so answers follow
 * whatever exists at that moment.
 */
#include "app/OnlineAcademyHost.h"

#include <vector>

#include "game/career/CarManager.h"
#include "game/career/TrackManager.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/state/GS_MenuMain.h"
#include "online/web/OrbixAcademyHost.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "swfcore/as/as_value.h"

namespace {

class GameAcademyHost : public online::OrbixAcademyHost {
 public:
  int GetCarCount() override {
    const CarManager* cars = CarManager::PeekInstance();
    return cars != nullptr ? cars->GetCarCount() : 0;
  }
  int GetCarIdxFromId(int id) override {
    const CarManager* cars = CarManager::PeekInstance();
    // Without a car manager the index is -1, while the count above is 0, so a loop over the cars
    // makes no pass.
    return cars != nullptr ? cars->GetCarIdxFromId(id) : -1;
  }
  int GetTrackCount() override { return TrackManager::GetInstance()->GetTrackCount(); }
  std::string FormatPrecisionTime(unsigned int ms) override {
    char out[32];
    return Game::FormatPrecisionTimeNotFake(ms, out);
  }
  // A call into a movie that is not loaded (or before the Flash manager exists) is skipped.
  void SWFInvokeASCallback(int file, const char* path, const char* function, const online::FlashValue* values,
                           int count) override {
    T_SWFManager* swf = T_SWFManager::PeekInstance();
    if (swf == nullptr) return;
    std::vector<swfcore::as_value> args;
    // A null values pointer gives an empty argument list, whatever count says.
    for (int i = 0; values != nullptr && i < count; ++i)
      args.push_back(values[i].isString ? swfcore::as_value(values[i].text.c_str())
                                        : swfcore::as_value(values[i].number));
    swf->SWFInvokeASCallback(file, path, function, args.empty() ? nullptr : args.data(), static_cast<int>(args.size()));
  }
  std::string GetCurrentStateName() override {
    BaseState* state = Game::GetCurrentState();
    const char* name = state != nullptr ? state->GetName() : nullptr;
    // A std::string must not be built from a null pointer, so a missing state or name becomes "".
    return name != nullptr ? name : "";
  }
  void SetAcademyCar(int index) override {
    // The index is dropped when FromState finds no main menu in the current state.
    if (GS_MenuMain* menu = GS_MenuMain::FromState(Game::GetCurrentState())) menu->SetAcademyCar(index);
  }
};

}  // namespace

void InstallOnlineAcademyHost() {
  // Registered by address, so it has to outlive this call; calling again registers the same
  // object.
  static GameAcademyHost host;
  online::SetAcademyHost(&host);
}
