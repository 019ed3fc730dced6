// The career's view of the race on screen (career/CurrentRaceView.h), read from the hub's
// current scene while it is a track scene.
#include "game/car/RaceCar.h"
#include "game/career/CurrentRaceView.h"
#include "game/scene/TrackScene.h"
#include "platform/hub/Game.h"

namespace {

TrackScene* CurrentTrackScene() { return dynamic_cast<TrackScene*>(Game::GetScene()); }

class TrackSceneRaceView : public CurrentRaceView {
 public:
  bool AdrenalineActive() override {
    TrackScene* track = CurrentTrackScene();
    return track && track->m_isAdrenalineActive;
  }
  int AdrenalineActivation() override {
    TrackScene* track = CurrentTrackScene();
    return track ? track->m_adrenalineCount : 0;
  }
  // Every car but the player's.
  int OpponentCount() override {
    TrackScene* track = CurrentTrackScene();
    return track && track->GetCarCount() > 0 ? track->GetCarCount() - 1 : 0;
  }
  int TotalCollectedItems() override {
    TrackScene* track = CurrentTrackScene();
    int items = 0;
    for (int i = 0; track && i < track->GetCarCount(); ++i) {
      if (RaceCar* car = track->GetCar(i)) items += car->m_collectedItems;
    }
    return items;
  }
  RaceCar* PlayerCar() override {
    TrackScene* track = CurrentTrackScene();
    return track ? track->GetPlayerCar() : nullptr;
  }
};

TrackSceneRaceView s_view;

}  // namespace

void InstallTrackSceneRaceView() { SetRaceOnScreen(&s_view); }
