// The race page of menu 26: every car on its grid slot under AI control, the race-start
// cut scene around the player's car (skippable), then, in a single-player race, the
// tutorial pages the profile has not seen while the game is paused; a networked race
// waits for sync point 1 instead. It hands over to the countdown (menu 27).
//
//   page->ExecuteGPInit();  page->ExecuteGPOn3DLoad();   // grid, AI, cut scene
//   page->ExecuteOnCamAnimEnd();                         // cut scene over: tutorial or 27
//
// Render thread only.
#pragma once

#include <vector>

#include "core/quaternion.h"
#include "core/vector3d.h"
#include "platform/state/GP_Base.h"

class LogicCar;
class VivozuVE;

// The tutorial texts of the current profile and race: two per page, title then body.
void GetTutorialStringAndSoundIDs(std::vector<const char*>& texts);
// Their string ids, in the same order.
void GetTutorialStringIDs(std::vector<int>& ids);

// Where a cut scene stands at the end of a car's navigation line: the line's last point
// lowered onto the floor, turned to the direction of the line's last segment; a line of
// fewer than two points puts it at the car with the car's heading.
void CutScenePlacement(LogicCar* car, bool atLastPoint, strova::core::vector3df& position,
                       strova::core::quaternion& rotation);

class GP_RaceStart : public GP_Base {
 public:
  GP_RaceStart();

  void ExecuteGPOn3DLoad() override;
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteFlashEventRace(VivozuVEEvent& event, GS_Race* race) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
  void ExecuteOnCamAnimEnd() override;
  void ExecuteGPClose() override;

  bool Tutorial();
  bool isTutorialActive() const { return m_tutorialActive; }
  void SetMessages();

  std::vector<int> m_savedControlTypes;
  bool m_camAnimDone;
  bool m_tutorialShown;
  bool m_tutorialActive;
  bool m_tutorialStarted;
  int m_tutorialPage;
  std::vector<const char*> m_tutorialTexts;
  void* m_tutorialMovie;

 private:
  void AdvanceTutorial();
};
