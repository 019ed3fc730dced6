// The race world as the built game answers it: the current scene's cars and traffic and
// its adrenaline mode, the level objects' driving side, the script manager's events, the
// scene's camera and the hub's menu switch.
#include "game/camera/Camera.h"
#include "game/car/RaceWorldSeams.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/scene/BaseScene.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "scene/ICameraSceneNode.h"

namespace seam {

namespace {

// Looks up the scene and camera at every call and keeps neither, so a scene change needs no notice
// here. Without them the answers are empty, but the object and script managers are used unchecked
// and must exist before their calls.
class GameRaceWorld : public RaceWorldValues {
 public:
  RaceCar* Player(int index) override {
    BaseScene* scene = Game::GetScene();
    return scene && index >= 0 && index < scene->GetCarCount() ? scene->GetCar(index) : nullptr;
  }
  int PlayerCount() override {
    BaseScene* scene = Game::GetScene();
    return scene ? scene->GetCarCount() : 0;
  }
  TrafficCar* Traffic(int index) override {
    BaseScene* scene = Game::GetScene();
    // Indices are checked against the current count before the scene is asked, so a negative or
    // too large one gives null.
    return scene && index >= 0 && index < TrafficCount() ? scene->GetTrafficCar(index) : nullptr;
  }
  int TrafficCount() override {
    BaseScene* scene = Game::GetScene();
    return scene ? scene->GetTrafficCount() : 0;
  }
  bool AdrenalineActive() override {
    BaseScene* scene = Game::GetScene();
    return scene && Scenes().AdrenalineActive(scene);
  }
  bool OppositeSideDriving() override { return Game::GetSceneObjMgr()->IsOppositeSideDriving(); }
  void FireScriptedEvent(RaceCar* car, int event, float distance, float cash, float nitro) override {
    Game::GetScriptMgr()->FireScriptedEvent(car, event, distance, cash, nitro);
  }
  float EventCash(int event) override {
    // An event outside the table pays nothing, which keeps the lookup within its bounds.
    return event >= 0 && event < SCRIPT_EVENT_COUNT ? static_cast<float>(aScriptEventData[event].m_cash) : 0.0f;
  }
  float EventNitro(int event) override {
    return event >= 0 && event < SCRIPT_EVENT_COUNT ? static_cast<float>(aScriptEventData[event].m_nitro) : 0.0f;
  }
  bool HasCamera() override { return Game::GetCamera() != nullptr; }
  vec CameraPosition() override {
    Camera* camera = Game::GetCamera();
    strova::scene::ICameraSceneNode* node = camera ? camera->GetCameraNode() : nullptr;
    // Without a camera or its node this is a default vector, which looks like a real position;
    // HasCamera tells whether a camera exists.
    return node ? node->getAbsolutePosition() : vec();
  }
  bool InViewFrustum(const strova::core::aabbox3df& box) override {
    Camera* camera = Game::GetCamera();
    return camera && camera->IsInViewFrustrum(box);
  }
  int CameraFollowedIndex() override {
    Camera* camera = Game::GetCamera();
    // A camera following traffic answers -1 as well, the same as having no camera.
    return camera && !camera->m_followTraffic ? camera->m_carIndex : -1;
  }
  void SetCurrentMenu(int menu) override { Game::SetCurrentMenu(eMenus(menu), false); }
};

GameRaceWorld s_game;
// Separate from the pointer that InstallRaceWorld sets: replacing one race world leaves the other
// in use.
RaceWorldValues* s_installed = nullptr;

}  // namespace

// The installed object is only pointed to, so it must outlive its use or be taken out with a null.
RaceWorldValues& RaceWorld() { return s_installed ? *s_installed : s_game; }
void SetRaceWorld(RaceWorldValues* values) { s_installed = values; }

}  // namespace seam
