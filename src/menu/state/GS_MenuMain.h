// The game state of the front end around the 3D garage: title screen, main menu, career,
// multiplayer and quick-race menus, the car carousel with its free view, tuning and
// colour screens, options, first language choice and information screen. It owns the
// garage's decoration, the car on the turntable and the carousel's camera.
//
//   GS_MenuMain* menu = ...registry slot 3...;
//   menu->StateCreate();           // menu 22 when the profile has no language yet
//   menu->OnLoad3DScene();         // the garage is loaded: car, decoration, music
//   menu->StateUpdate(dt);         // once a frame
//   menu->NextCar();               // carousel: the loader builds the car and its neighbours
//
// Render thread only.
#pragma once

#include <cstdint>

#include "core/vector3d.h"
#include "game/render/SceneHelper.h"
#include "menu/state/Pincher.h"
#include "platform/state/BaseState.h"

class RaceCar;
namespace swfcore {
struct render_state;
struct FlashFXData;
}
namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

// Front-end time: milliseconds since the first call, from a wall clock that tests replace.
typedef uint64_t (*WallClockMicros)();
unsigned GetCurrentTimeMiliseconds();
void SetFrontEndWallClock(WallClockMicros clock);  // null: the system's; restarts the count
// A repeated press is taken 500 ms after the last one taken (`last`); the first press since
// the front-end clock started is taken wherever the clock stands, as that clock counts from
// its first read, which is often that very press.
bool TakeRepeatedPress(unsigned& last, unsigned now);

extern char s_username[14], s_password[14], s_lastusername[14], s_lastpassword[14];
extern char loginString[20], passwordString[20], tmpPassword[26];
extern bool inputPassword, blink, useReturnCarrer;
extern int keyboardStyle;
extern const int CURSOR_BLINK_TIME;
extern unsigned mUpdatePasswordMask, mUpdateCursorTextBox, WaitTimeForBack, WaitTimeForPad;
// Set by network play when the player returns to the lobby from a race.
extern bool isFromShouldGoMultiMenu;
extern const char CAR_POSITION_TEMPLATE[], CAR_POSITION_GARAGE01[], CAR_POSITION_SELECTED[];

class GS_MenuMain : public BaseState {
 public:
  enum { CAR_OWNED = 3, EDITED_FIELD_SIZE = 255 };

  GS_MenuMain();
  ~GS_MenuMain() override;

  // The state as the main menu: named "GS_MenuMain" and of this class, else null (any
  // movie, the race's heads-up one too, can call the front end's natives).
  static GS_MenuMain* FromState(BaseState* state);

  const char* GetName() override { return "GS_MenuMain"; }
  void StateCreate() override;
  bool StateUpdate(int dt) override;
  void OnLoad3DScene() override;
  void OnUnLoad3DScene() override;
  void OnMenuReset(bool resumed) override;
  void StateOnTouch(eTouchEvents event, int x, int y, int id) override;
  void StateOnGamePadAction(eGamePadActions action, int param) override;
  void StateOnSetGameData(const char* name, swfcore::FlashFXData& data) override;

  int GetCarIndex() const;
  static int MenuBtnToRaceType(int button);
  void SetTextFieldInEditMode(const char* name);
  void PushCustomMenu(int id);
  void UpdateKeyboardStateOnMenu();
  static const char* GetUsername() { return s_username; }
  // Login, text entry and the leaderboard (src/menu/natives/LoginNatives.cpp).
  void Login();
  void FillLeaderboard();
  void ClearLeaderboard();
  // The update's text-entry step while a field is edited: the edit's end when the
  // platform keyboard has closed, else the due mask and cursor refreshes.
  void UpdateTextEntry();
  // Promotion hooks: the promotion screen is not drawn by the library.
  void QPXSendGameInfo() {}
  void releaseQPX() {}
  void paintQPX() {}
  bool isQPXActive() const { return false; }

  // The carousel (GS_MenuMainCarousel.cpp).
  void SortCars();
  void SelectCar();
  void NextCar();
  void PreviousCar();
  void SetSelectedCar();
  int GetSortedCarIndexWithOffset(int offset) const;
  void SetLastValidCar(int position);
  // The profile reset repaints the car the main menu shows and selects the first carousel
  // car again (done when the state is built).
  static void RegisterProfileResetGarage();
  void ReturnCar();
  // The academy preview car: replaced by the car of a catalogue index (-1: none).
  void SetAcademyCar(int index);
  void UpdateCarSelectionCamera(int dt);
  void HandleMenuVehicle(eTouchEvents event, int x, int y, int id);
  void TurnCarToSpinner(RaceCar* car);
  // Display callbacks of the "RenderCar" characters: the selected car inside the character.
  static void RenderCar(swfcore::render_state& state, void* user);
  static void RenderCarWithOffset(swfcore::render_state& state, void* user, float x, float y, float z);
  // Makes RenderCar the display callback of every "RenderCar" character of the car
  // selection movie (Flash file 7), with this state as user data.
  void RegisterRenderCarCallbacks();

  int CarCount() const { return m_carCount; }
  // The hub's memory and frame-statistics displays that the hidden options sequence
  // switches on; the sequences' progress is process-wide (tests start it over).
  static bool& DebugMemoryShown();
  static bool& DebugStatsShown();
  static void ResetHiddenSequences();
  static bool IsCarouselMenu(int menu);

  int* m_sortedCars;
  int m_selectedPos;
  int m_lastValidPos;
  bool m_placeCarPending;
  bool m_joinPending;
  bool m_fromCareer;
  bool m_carReloaded;
  bool m_carChangeBusy;
  strova::core::vector3df m_savedCameraPos;
  Spinner m_spinner;
  Pincher m_pincher;
  int m_dragY;
  bool m_pinching;
  strova::core::vector3df m_cameraOffset;
  float m_cameraPitch;
  float m_pitchSpeed;
  int m_zoom;
  float m_dragDivisor;
  strova::scene::ISceneNode* m_decorNodes[3];
  strova::scene::ISceneNode* m_projectorNode;
  char m_editedTextField[EDITED_FIELD_SIZE];
  bool m_hiddenTapStarted;
  bool m_loginPending;
  bool m_credentialsEdited;

  int m_carCount;
  int m_requestId;
  int m_lastDragX, m_lastDragY;

 private:
  void ShowCareerCompletion();
  void PlaceCarPending();
  void CarArrival();
  void LevelCamera(int dt);
  // The frame steps waiting on network play (GS_MenuMainOnline.cpp).
  void RetryLogin();
  void AutoStartGame();
  void UpdateLeaderboard();
  // The back key's action of the current menu; false when the menu keeps the key and the
  // rest of the frame's update waits for the next frame.
  bool BackAction();
  void BackButton();
  void OnButton(const char* button, int id);
  void RaceButton();
  void LeaveCarousel(bool backKey);
  bool SelectedCarOwned() const;
  void SaveCamera();
  void CameraBack();
  void SendSelectedCarInfo();
  static int GetDBLabel(const char* label);
  void PadMainMenu(unsigned released);
  void PadCarousel(unsigned released);
};
