// The tutorial pages a profile has not seen (by steering control type and race type), and
// where the race's cut scenes stand on the player car's navigation line.
#include <cmath>

#include "game/car/LogicCar.h"
#include "game/collision/CCollisionManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GP_RaceStart.h"
#include "game/render/SceneHelper.h"
#include "game/world/NavLine.h"
#include "game/world/NavLineManager.h"
#include "menu/StringManager.h"
#include "platform/hub/Game.h"

namespace {

// Two pages (title, body each) by steering control type 0 to 3.
const int kControlPages[4][4] = {
    {0xB0022, 0xB0023, 0xB0024, 0xB0025},
    {0xB0026, 0xB0027, 0xB0028, 0xB0029},
    {0xB002A, 0xB002B, 0xB002C, 0xB002D},
    {0xB002E, 0xB002F, 0xB0030, 0xB0031},
};

// The race type's page (title, body).
void RaceTypePage(int raceType, int& title, int& body) {
  // The title ids are even and each body has the id after its title, so race type 3 gives 0xB003C
  // and 0xB003D. Types without a case, such as 0, 6 and 7, share the default pair.
  switch (raceType) {
    case 1: title = 0xB0036; break;
    case 2: title = 0xB0042; break;
    case 3: title = 0xB003C; break;
    case 4: title = 0xB0038; break;
    case 5: title = 0xB003A; break;
    case 8: title = 0xB0040; break;
    case 9: title = 0xB003E; break;
    default: title = 0xB0034; break;
  }
  body = title + 1;
}

}  // namespace

// Gives zero, two, four or six ids: four for a control scheme not used yet, then two for a race
// type not played yet. Without a current profile the list stays empty, and GP_RaceStart::Tutorial
// then shows nothing.
void GetTutorialStringIDs(std::vector<int>& ids) {
  ids.clear();
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  if (!profile) return;
  const int control = profile->GetControlTypeUsed();
  if (!profile->ControlSchemeUsed(control)) {
    // A control type outside 1 to 3 uses row 0, which keeps the index inside the table.
    const int row = control >= 1 && control <= 3 ? control : 0;
    ids.insert(ids.end(), kControlPages[row], kControlPages[row] + 4);
  }
  const int raceType = Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0;
  if (!profile->PlayedRaceType(raceType)) {
    int title = 0, body = 0;
    RaceTypePage(raceType, title, body);
    ids.push_back(title);
    ids.push_back(body);
  }
}

// Adds one entry per id, null included, because SetMessages finds titles and bodies by position
// and a dropped entry would shift the later pairs. Only pointers are stored, so the strings must
// outlive the list.
void GetTutorialStringAndSoundIDs(std::vector<const char*>& texts) {
  std::vector<int> ids;
  GetTutorialStringIDs(ids);
  texts.clear();
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  for (int id : ids) texts.push_back(strings ? strings->GetString(id) : nullptr);
}

void CutScenePlacement(LogicCar* car, bool atLastPoint, strova::core::vector3df& position,
                       strova::core::quaternion& rotation) {
  NavLineManager* lines = Game::GetNavLineMgr();
  // A missing manager or line counts as zero points and takes the fallback below. The car itself
  // must not be null.
  NavLine* line = lines ? lines->GetNavLine(car->m_navLineIndex) : nullptr;
  const size_t count = line ? line->m_points.size() : 0;
  if (count < 2) {
    // Nothing to aim along: the car's own place and heading.
    position = car->m_position;
    rotation = car->GetRotationReal();
    return;
  }
  // This is a copy, so the floor test adjusts the local point and leaves the stored navigation
  // line alone.
  strova::core::vector3df last = line->m_points[count - 1];
  if (CCollisionManager* collision = CCollisionManager::s_pInstance) collision->TestFloorRay(last, true);
  position = atLastPoint ? last : car->m_position;
  if (!atLastPoint && CCollisionManager::s_pInstance) CCollisionManager::s_pInstance->TestFloorRay(position, true);
  const float angle = SceneHelper::GetYRotationFromDirection(last - line->m_points[count - 2], true);
  // A quaternion for a turn about the vertical axis takes the sine and cosine of half the angle: a
  // quarter turn (pi / 2) gives about (0, 0.707, 0, 0.707).
  rotation = strova::core::quaternion(0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2));
}
