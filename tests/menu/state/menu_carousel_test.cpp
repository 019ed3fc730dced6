// The carousel's order over a real catalogue and event table: the unlock list first,
// then the catalogue cars it does not name, and the profile's car found in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../game/career/CareerHubFixture.h"
#include "game/career/CarManager.h"
#include "game/career/EventManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/car/RaceCar.h"
#include "menu/state/GS_MenuMain.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "support/CareerTablesWriter.h"
#include "game/render/CustomSceneManager.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

using namespace kestrtest;

namespace {

// The tests call the state's methods directly and never push menu on the state stack. What
// entering the state would prepare is therefore filled by LoadCatalogue, which each test has to
// call first: m_carCount and m_sortedCars are not usable before it.
class MenuCarouselTest : public CareerHubTest {
 protected:
  // Writes one pack per catalogue car and an event table with a single event whose cars are
  // unlockCars, then initialises both managers from them. Each pair in fields is an index into the
  // car's info and the value to put there, the same for every car.
  void LoadCatalogue(const std::vector<int>& unlockCars, const std::vector<std::pair<int, int32_t>>& fields = {}) {
    for (int car = 0; car < BaseCarManager::CAR_COUNT; ++car) {
      std::vector<int32_t> info(92, 0);
      // Ids start at 1 and indices at 0, so index 2 carries id 3. The tests below rely on this
      // offset when they turn one into the other.
      info[0] = car + 1;  // the car's id
      // The index is not range-checked: it has to stay below 92, and a pair for index 0 would
      // overwrite the id set just above.
      for (const auto& field : fields) info[static_cast<size_t>(field.first)] = field.second;
      writeCarPack(CarFileNames[car], info, std::vector<std::string>(20, "t"));
    }
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    SampleEvent event;
    event.cars = unlockCars;
    folder.write("file01e.bin", writeEventTable({event}));
    Game::GetEventMgr()->Init();
    ProfileManager* profiles = Game::GetProfileManager();
    // The slot is chosen before the profile is fetched, so that the pointer kept in the fixture is
    // the main profile's.
    profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
    profile = profiles->GetCurrentProfile();
    menu.m_carCount = Game::GetCarMgr()->GetCarCount();
    // One entry per catalogue car, so the count has to be read first; the empty parentheses zero
    // the entries.
    menu.m_sortedCars = new int[menu.m_carCount]();
  }
  // Copies the raw array into a vector so that a mismatch prints both orders in full.
  std::vector<int> Sorted() const { return std::vector<int>(menu.m_sortedCars, menu.m_sortedCars + menu.m_carCount); }
  GS_MenuMain menu;
  PlayerProfile* profile = nullptr;
};

// Id 5 is index 4, id 3 is index 2 and id 99 has no index. The expected order is built from the
// list the event manager really returns, so the test does not assume that it keeps the order of
// the event's cars.
TEST_F(MenuCarouselTest, AShortUnlockListIsFollowedByTheRemainingCatalogueCarsAndUnknownIdsAreSkipped) {
  LoadCatalogue({5, 99, 3});
  ASSERT_EQ(menu.m_carCount, BaseCarManager::CAR_COUNT);
  profile->m_selectedCar = 3;
  menu.SortCars();
  std::vector<int> unlock;
  Game::GetEventMgr()->GetUnlockList(unlock);
  // Both checks protect the test's meaning: without id 99 nothing would be skipped, and with a
  // list as long as the catalogue nothing might be left to append.
  ASSERT_NE(std::find(unlock.begin(), unlock.end(), 99), unlock.end()) << "the list names an unknown car";
  ASSERT_LT(unlock.size(), static_cast<size_t>(menu.m_carCount));
  std::vector<int> expected;
  for (int id : unlock) {
    const int index = Game::GetCarMgr()->GetCarIdxFromId(id);
    // A negative index marks an id the catalogue does not have. The search keeps a car that is
    // listed twice from taking two positions.
    if (index >= 0 && std::find(expected.begin(), expected.end(), index) == expected.end()) expected.push_back(index);
  }
  const size_t listed = expected.size();
  for (int index = 0; index < menu.m_carCount; ++index)
    if (std::find(expected.begin(), expected.end(), index) == expected.end()) expected.push_back(index);
  EXPECT_EQ(Sorted(), expected);
  // This also fails if the list repeats an id, because a repeated car would be dropped from
  // expected as well.
  EXPECT_EQ(listed, unlock.size() - 1) << "only the unknown id is left out";
  const int position = static_cast<int>(std::find(expected.begin(), expected.end(), 2) - expected.begin());
  EXPECT_EQ(menu.m_selectedPos, position) << "the profile's car id 3 (index 2)";
}

// Two cases of a profile car that cannot be found: -1 means none was chosen, and the first sorted
// car is written back to the profile, while an unknown id such as 1000 leaves the position alone.
TEST_F(MenuCarouselTest, WithoutAProfileCarTheFirstPositionBecomesTheProfilesCar) {
  LoadCatalogue({7});
  profile->m_selectedCar = -1;
  menu.SortCars();
  EXPECT_EQ(menu.m_selectedPos, 0);
  EXPECT_EQ(profile->m_selectedCar, menu.m_sortedCars[0] + 1) << "the id of the car at position 0";
  profile->m_selectedCar = 1000;  // not in the catalogue: the position stays
  // A position other than 0 shows that the second sort keeps the old value instead of resetting
  // it.
  menu.m_selectedPos = 5;
  menu.SortCars();
  EXPECT_EQ(menu.m_selectedPos, 5);
}

TEST_F(MenuCarouselTest, NextAndPreviousWrapAroundTheCatalogue) {
  LoadCatalogue({1});
  menu.m_selectedPos = menu.m_carCount - 1;
  menu.NextCar();
  EXPECT_EQ(menu.m_selectedPos, 0);
  menu.PreviousCar();
  EXPECT_EQ(menu.m_selectedPos, menu.m_carCount - 1);
  // The flag has to be clear after both changes, since the next and previous buttons are ignored
  // while it is set.
  EXPECT_FALSE(menu.m_carChangeBusy);
}

TEST_F(MenuCarouselTest, ASelectionLoadsTheSelectedCarAndBothNeighboursWithWrapAround) {
  LoadCatalogue({1});
  // Only the count is lowered, which makes the wrap-around easy to read: position 0 has neighbours
  // 9 and 1.
  menu.m_carCount = 10;  // a carousel of ten cars
  menu.m_selectedPos = 0;
  menu.SelectCar();
  auto positions = [] {
    std::vector<int> out;
    for (const RaceCarLoadingThread::Entry& entry : raceCarLoadingFunctor.Cache()) out.push_back(entry.first);
    return out;
  };
  // The cache order is the selected position, then the previous one, then the next one.
  EXPECT_EQ(positions(), (std::vector<int>{0, 9, 1}));
  EXPECT_EQ(menu.m_pCurrentCar, nullptr) << "the loaded car arrives at the next update";
  ASSERT_NE(raceCarLoadingFunctor.getRaceCar(), nullptr);
  EXPECT_EQ(raceCarLoadingFunctor.getRaceCar()->BaseCar::m_carIndex, menu.m_sortedCars[0]);
  // The load is already complete when SelectCar returns: the car waits in the loader, and the menu
  // has yet to take it over.
  EXPECT_TRUE(raceCarLoadingFunctor.isDone());
  EXPECT_FALSE(raceCarLoadingFunctor.started());
  menu.PreviousCar();
  EXPECT_EQ(menu.m_selectedPos, 9);
  // Going back from 0 wraps to 9, whose neighbours are 8 and, wrapped again, 0.
  EXPECT_EQ(positions(), (std::vector<int>{9, 8, 0}));
  ASSERT_NE(raceCarLoadingFunctor.getRaceCar(), nullptr);
  EXPECT_EQ(raceCarLoadingFunctor.getRaceCar()->BaseCar::m_carIndex, menu.m_sortedCars[9]);
}

TEST_F(MenuCarouselTest, TheAcademyCarIsReplacedAndMinusOneLeavesNone) {
  LoadCatalogue({1});
  // The argument is a catalogue index, not an id: 4 comes back unchanged as m_carIndex.
  menu.SetAcademyCar(4);
  ASSERT_NE(menu.m_pAcademyCar, nullptr);
  EXPECT_EQ(menu.m_pAcademyCar->BaseCar::m_carIndex, 4);
  // The new car may take the freed car's address: its index tells them apart.
  menu.SetAcademyCar(2);
  ASSERT_NE(menu.m_pAcademyCar, nullptr);
  EXPECT_EQ(menu.m_pAcademyCar->BaseCar::m_carIndex, 2);
  menu.SetAcademyCar(-1);  // the replaced cars are deleted (the leak check sees them otherwise)
  EXPECT_EQ(menu.m_pAcademyCar, nullptr);
}

// The carousel camera: pitched about its own x axis, swung on the circle of radius B (the
// distance from its parent to the carousel marker), then moved by the smoothed offset in
// its own frame; glm builds the same placement from the pitch's quaternion and its sine and
// cosine (the engine's node matrices turn by the conjugate of glm's quaternion).
TEST_F(MenuCarouselTest, TheCarouselCameraIsPlacedAsGlmPlacesItWithinATenThousandth) {
  // These four values return in the expected placement: 300 is subtracted from the zoom, 200 and
  // -100 are the zoom's limits, and 40 is the height the offset approaches.
  LoadCatalogue({1}, {{22, 300}, {23, 200}, {24, -100}, {25, 40}});
  menu.m_selectedPos = 0;
  CustomSceneManager* smgr = GetCustomSceneManager();
  ASSERT_NE(smgr, nullptr);
  strova::scene::ISceneNode* parent = smgr->addSceneNode("empty", smgr->getRootSceneNode());
  parent->setPosition(strova::core::vector3df(100, 50, 300));
  strova::scene::ISceneNode* marker = smgr->addSceneNode("empty", smgr->getRootSceneNode());
  marker->setName(CAR_POSITION_SELECTED);
  marker->setPosition(strova::core::vector3df(-60, 0, -200));
  auto* camera = static_cast<strova::scene::ICameraSceneNode*>(smgr->addSceneNode("camera", parent));
  ASSERT_NE(camera, nullptr);
  smgr->setActiveCamera(camera);
  // The nodes were just moved and no frame is drawn here, so their absolute positions are brought
  // up to date by hand before the camera update needs them.
  smgr->getRootSceneNode()->updateAbsolutePosition(true);
  Game::GetStateStack()->m_currentMenu = eMenus(11);

  struct Step {
    float pitchSpeed;
    // The pitch runs 0, 12, 42, then 92 cut to 75, then -15 cut to -5. Zoom 500 is cut to 200 and
    // -400 to -100, so both limits of both values are reached.
    int zoom, dt;
  } steps[] = {{12, 500, 16}, {30, -400, 33}, {50, 0, 20}, {-90, 100, 16}};
  float pitch = 0;
  glm::vec3 offset(0);
  glm::quat rotation(1, 0, 0, 0);
  // The difference is (160, 50, 500), which gives a radius of about 527.35.
  const float b = glm::length(glm::vec3(100, 50, 300) - glm::vec3(-60, 0, -200));
  for (const Step& s : steps) {
    menu.m_pitchSpeed = s.pitchSpeed;
    menu.m_zoom = s.zoom;
    menu.UpdateCarSelectionCamera(s.dt);

    const float next = glm::clamp(pitch + s.pitchSpeed, -5.0f, 75.0f);
    // The turn actually applied, after the limit: 33 degrees instead of 50 in the third step.
    // Turning by the requested speed would let the rotation drift away from the pitch.
    const float step = next - pitch;
    pitch = next;
    rotation = rotation * glm::angleAxis(glm::radians(step), glm::vec3(1, 0, 0));
    const float p = glm::radians(pitch);
    // The offset covers dt/300 of the remaining way. In the first step that is 16/300 of -100 in
    // z, about -5.33, and of 40 in y, about 2.13.
    const float k = s.dt / 300.0f;
    const int zoom = std::min(std::max(s.zoom, -100), 200);
    offset.z += (zoom - 300 - offset.z) * k;
    offset.x += (0 - offset.x) * k;
    offset.y += (40 - offset.y) * k;
    // At pitch 0 the translation is zero and the camera sits on its parent. At 12 degrees it is
    // about 109.64 up and -11.52 in z.
    const glm::mat4 frame = glm::translate(glm::mat4(1), glm::vec3(0, b * std::sin(p), b * std::cos(p) - b)) *
                            glm::mat4_cast(glm::conjugate(rotation));  // the engine turns by the conjugate
    const glm::vec4 expected = frame * glm::vec4(offset, 1);

    EXPECT_NEAR(menu.m_cameraPitch, pitch, 1e-4);
    EXPECT_EQ(menu.m_zoom, zoom);
    // The position is relative to the parent node, which is why the expected value leaves out the
    // parent's own place.
    const strova::core::vector3df at = camera->getPosition();
    EXPECT_NEAR(at.X, expected.x, 1e-4) << "pitch " << pitch;
    EXPECT_NEAR(at.Y, expected.y, 1e-4) << "pitch " << pitch;
    EXPECT_NEAR(at.Z, expected.z, 1e-4) << "pitch " << pitch;
  }
  EXPECT_FLOAT_EQ(pitch, -5.0f) << "the last step stops at the lower limit";
}

}  // namespace
