// Which car stands on which place: the fill order with no saved placement, a partial
// saved placement, saved place numbers out of range, taps on empty places, and the
// close-up's swaps with their duplicate place.
#include "GarageFixture.h"

#include <algorithm>
#include <cstring>

#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXData.h"

using namespace garagetest;

namespace {

TEST_F(GarageTest, WithoutASavedPlacementTwelveOwnedCarsFillThePlacesInNodeOrder) {
  // The room has nine places for twelve owned cars, so the last three stand nowhere.
  LoadCatalogue(12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  BuildRoom({});
  garage()->InitGarage();
  const std::vector<int> owned = garage()->GetOwnedCars();
  // Guards the loop and the later owned[4]: with fewer entries they would index past the end of
  // the list.
  ASSERT_GE(owned.size(), 12u);
  page.ExecuteGPOn3DLoad();
  // Place 5 comes before place 4 in the fill order, so owned[3] goes to place 5 and owned[4] to
  // place 4. The other places take their cars in plain number order.
  const int order[9] = {1, 2, 3, 5, 4, 6, 7, 8, 9};
  for (int i = 0; i < 9; ++i) {
    // GetOwnedCars holds catalogue indices, not ids, so each one goes through GetCarInfo before it
    // is compared with what stands on a place or in the profile.
    const int id = Game::GetCarMgr()->GetCarInfo(owned[i], 0);
    EXPECT_EQ(IdAt(order[i]), id) << "slot " << order[i];
    // Parking also writes the profile: the entry for place n sits at index n - 1 and repeats n in
    // its slot field.
    EXPECT_EQ(profile->m_garage[order[i] - 1].carId, id);
    EXPECT_EQ(profile->m_garage[order[i] - 1].slot, order[i]);
  }
  // The flag is down once the first load has parked the cars, which is what turns the second load
  // into a no-op for placement.
  EXPECT_FALSE(garage()->m_placeCars);
  page.ExecuteGPOn3DLoad();  // a second load of the visit parks nothing again
  EXPECT_EQ(IdAt(4), Game::GetCarMgr()->GetCarInfo(owned[4], 0));
}
}  // namespace

namespace {

std::vector<int> Ids(int n) {
  std::vector<int> ids;
  for (int i = 1; i <= n; ++i) ids.push_back(i);
  return ids;
}

int RequestedMenu() { return Game::GetStateStack()->m_targetMenu; }

TEST_F(GarageTest, APartialSavedPlacementKeepsItsPlacesAndTheOtherOwnedCarsFillTheRestInNodeOrder) {
  LoadCatalogue(6, Ids(6));
  BuildRoom({});
  // An entry is {car id, place number}. Here each index is the place number less one, as the
  // manager itself writes them.
  profile->m_garage[4] = {3, 5};    // car 3 on place 5: still owned
  profile->m_garage[1] = {40, 2};   // car 40 is not owned: not restored
  profile->m_garage[7] = {5, 8};    // car 5 on place 8
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  EXPECT_EQ(IdAt(5), 3);
  EXPECT_EQ(IdAt(8), 5);
  // The rest in owned order over the free places 1, 2, 3, 4, 6, ...
  std::vector<int> rest;
  for (int index : garage()->GetOwnedCars()) {
    const int id = Game::GetCarMgr()->GetCarInfo(index, 0);
    // Cars 3 and 5 were restored from the profile. Leaving them out gives the cars the fill still
    // has to park, in the order it meets them.
    if (id != 3 && id != 5) rest.push_back(id);
  }
  // The usual fill order without the taken places 5 and 8. With four cars left, places 1 to 4 are
  // filled, and 6, 7 and 9 must report id 0, which stands for an empty place.
  const int freeOrder[] = {1, 2, 3, 4, 6, 7, 9};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(IdAt(freeOrder[i]), i < rest.size() ? rest[i] : 0) << freeOrder[i];
  // Index 1 belongs to place 2, the second free place, so it now holds the second of the remaining
  // cars instead of car 40.
  EXPECT_EQ(profile->m_garage[1].carId, rest[1]) << "the not-owned car's entry is refilled";
}

TEST_F(GarageTest, SavedPlaceNumbersOutsideOneToNineAreSkippedAndTheirCarsFillFreePlaces) {
  LoadCatalogue(3, Ids(3));
  BuildRoom({});
  struct Case {
    int badSlot;
  } cases[] = {{0}, {10}, {-1}, {1 << 30}};
  for (const Case& c : cases) {
    GarageManager::ManageInstance(true);
    // ClearGarage leaves the profile table as it is, so every case zeroes it first and then has
    // just the three entries below.
    for (PlayerProfile::GarageSlot& entry : profile->m_garage) entry = {0, 0};
    profile->m_garage[0] = {2, 3};          // car 2 on place 3
    profile->m_garage[1] = {1, c.badSlot};  // car 1 on a place that does not exist
    // The first entry in the table to claim a place wins. Car 2 keeps place 3, then cars 1 and 3
    // are left for the fill and take places 1 and 2.
    profile->m_garage[2] = {3, 3};          // a second car on place 3: skipped too
    garage()->InitGarage();
    page.ExecuteGPOn3DLoad();
    EXPECT_EQ(IdAt(3), 2) << c.badSlot;
    EXPECT_EQ(IdAt(1), 1) << c.badSlot;
    EXPECT_EQ(IdAt(2), 3) << c.badSlot;
    garage()->ClearGarage();
  }
}

TEST_F(GarageTest, TappingAnEmptyPlaceParksTheFirstOwnedCarStandingNowhere) {
  LoadCatalogue(3, Ids(3));
  BuildRoom({}, false);
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  Game::GetStateStack()->m_currentMenu = eMenus(19);
  // Cars stand on places 1 to 3 and nobody is left over, so the tap has no car to park and place 7
  // stays empty.
  garage()->ClickedEmptySlot(7, garage()->GetSlot(7)->cube);
  EXPECT_EQ(IdAt(7), 0) << "every owned car stands somewhere";
  garage()->ClearSlot();
  garage()->GetSlot(2)->car->m_node->setVisible(true);
  // Empties place 2 by hand on both sides: the profile entry keeps its place number with car 0,
  // and the slot's pointer is nulled after the delete so that nothing follows a freed car.
  profile->m_garage[1] = {0, 2};
  delete garage()->GetSlot(2)->car;
  garage()->GetSlot(2)->car = nullptr;
  garage()->ClickedEmptySlot(7, garage()->GetSlot(7)->cube);
  // The second owned car stood on place 2, so it is now the first in owned order without a place,
  // and the tap brings it to place 7.
  EXPECT_EQ(IdAt(7), Game::GetCarMgr()->GetCarInfo(garage()->GetOwnedCars()[1], 0));
  EXPECT_EQ(garage()->GetLastSelectedCar(), garage()->GetSlot(7)->car);
  // Run with a gap at place 2 and a car on place 7; the call has to cope with empty places between
  // occupied ones.
  garage()->UpdateVisibility();
}

TEST_F(GarageTest, SwapsWaitASecondAfterOpeningAndADuplicatePlaceIsClearedOnLeaving) {
  LoadCatalogue(3, Ids(3));
  BuildRoom({}, false);
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  page.ExecuteGPInit();
  Game::GetStateStack()->m_currentMenu = eMenus(19);
  RaceCar* first = garage()->GetSlot(1)->car;
  ASSERT_TRUE(first->m_node->isVisible()) << "without walls the lowest place's car shows";
  Game::s_pInstance->m_gameTime = 5000;
  // Opening the close-up stores the viewed place and the game time of the click. The page later
  // measures its one-second wait from that time.
  garage()->ClickedCar(1, first, false);
  EXPECT_EQ(RequestedMenu(), 20);
  EXPECT_EQ(garage()->m_viewedSlot, 1);
  EXPECT_EQ(garage()->m_clickTime, 5000);
  Game::GetStateStack()->m_currentMenu = eMenus(20);
  Game::s_pInstance->m_gameTime = 5999;
  // At 5999 only 999 ms have passed since the click, yet the swap happens: the delay belongs to
  // the page's input handling, not to ReplaceCar.
  garage()->ReplaceCar(true);  // the manager swaps at once; the page waits
  const int next = IdAt(1);
  EXPECT_NE(next, 1);
  // All three owned cars already stand on places 1 to 3, so whichever comes next is now on two
  // places, and m_duplicateSlot remembers the other one.
  EXPECT_EQ(garage()->m_duplicateSlot, garage()->GetCarSlot(next, 1)) << "the new car also stands elsewhere";
  EXPECT_NE(garage()->m_duplicateSlot, 0);
  // Copied before ClearSlot, which resets the field to 0, the value for no duplicate.
  const int duplicate = garage()->m_duplicateSlot;
  garage()->ClearSlot();
  EXPECT_EQ(IdAt(duplicate), 0);
  EXPECT_EQ(profile->m_garage[duplicate - 1].carId, 0);
  EXPECT_EQ(profile->m_garage[duplicate - 1].slot, duplicate);
  EXPECT_EQ(garage()->m_duplicateSlot, 0);
  // ClearSlot has emptied the duplicate but left the viewed place alone, so stepping back still
  // works on place 1 and undoes the one step forward.
  garage()->ReplaceCar(false);
  EXPECT_EQ(IdAt(1), 1) << "previous goes back to the first owned car";
}

TEST_F(GarageTest, WithOneOwnedCarNextAndPreviousDoNothing) {
  LoadCatalogue(1, Ids(1));
  BuildRoom({}, false);
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  RaceCar* only = garage()->GetSlot(1)->car;
  ASSERT_NE(only, nullptr);
  // Sets by hand what a click on the car would have set, the viewed place and the selected car, so
  // ReplaceCar has a place to work on.
  garage()->m_viewedSlot = 1;
  garage()->SetLastSelectedCar(only);
  garage()->ReplaceCar(true);
  garage()->ReplaceCar(false);
  // Compares pointers, not ids: the car object must stay the same one, not be replaced by a new
  // one of the same id.
  EXPECT_EQ(garage()->GetSlot(1)->car, only);
  EXPECT_EQ(garage()->m_duplicateSlot, 0);
}

TEST_F(GarageTest, ClearingTheGarageKeepsTheProfileTableAndBackRemovesTheManager) {
  LoadCatalogue(4, Ids(4));
  BuildRoom({});
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  page.ExecuteGPInit();
  EXPECT_NE(garage()->m_wallsNode->getTriangleSelector(), nullptr);
  garage()->ClearGarage();
  // Cars, cubes and the owned list go, while the profile table checked below outlives them and can
  // restore the placement on the next visit.
  for (int slot = 1; slot <= 9; ++slot) {
    EXPECT_EQ(garage()->GetSlot(slot)->car, nullptr);
    EXPECT_EQ(garage()->GetSlot(slot)->cube, nullptr);
    EXPECT_EQ(GetCubeNode(slot), nullptr) << "the cube left the scene";
  }
  EXPECT_TRUE(garage()->GetOwnedCars().empty());
  EXPECT_EQ(profile->m_garage[0].carId, 1);
  EXPECT_EQ(profile->m_garage[4].carId, 4) << "place 5 is the fourth filled";
  EXPECT_EQ(profile->m_garage[4].slot, 5);
  // Four cars fill places 1, 2, 3 and 5, so place 4, at index 3, never received one.
  EXPECT_EQ(profile->m_garage[3].carId, 0);
}

}  // namespace

namespace {

// Leaves the pads in the state just after a release of the given button bits. Press and release
// are each processed on their own, after older input is cleared. The state lasts until the pads
// are processed again, so one call can serve several ExecuteGamePad calls.
void ReleasePad(unsigned word) {
  Game::s_pInstance->ClearAllGamePads();
  Game::s_pInstance->GamePadEvt(true, static_cast<int>(word), 0);
  Game::s_pInstance->ProcessGamePads();
  Game::s_pInstance->GamePadEvt(false, static_cast<int>(word), 0);
  Game::s_pInstance->ProcessGamePads();
}

TEST_F(GarageTest, TheCloseUpIgnoresSwapsForASecondThenSwapsAtOnceAndBackClearsTheDuplicate) {
  LoadCatalogue(3, Ids(3));
  BuildRoom({}, false);
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  page.ExecuteGPInit();
  Game::GetStateStack()->m_currentMenu = eMenus(19);
  Game::s_pInstance->m_gameTime = 5000;
  garage()->ClickedCar(1, garage()->GetSlot(1)->car, false);
  Game::GetStateStack()->m_currentMenu = eMenus(20);
  Game::s_pInstance->m_gameTime = 5999;
  // Bit 8 asks for the next car and bit 4, used further down, for the previous one.
  ReleasePad(8);
  view.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_EQ(IdAt(1), 1) << "within a second of opening";
  // Exactly 1000 ms after the click at 5000 is already enough; 5999 was one millisecond short.
  Game::s_pInstance->m_gameTime = 6000;
  view.ExecuteGamePad(GAMEPAD_ACTION_PRESSED, 0);
  EXPECT_EQ(IdAt(1), 1) << "only releases count";
  view.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  const int second = IdAt(1);
  EXPECT_NE(second, 1);
  // The same pad state is handed over again at the same game time, and the third car comes up.
  view.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_NE(IdAt(1), second) << "no delay between swaps";
  ReleasePad(4);
  view.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_EQ(IdAt(1), second) << "left goes back";
  const int duplicate = garage()->m_duplicateSlot;
  ASSERT_NE(duplicate, 0);
  // The event's own data stays empty: the page reads the name of the clicked button from the flash
  // database, so it must be written before the event is sent.
  Game::GetFlashDB()->WriteToDB<const char*>(DB_BUTTON_CLICK, "btn_back");
  swfcore::FlashFXData data;
  view.ExecuteSetGameData("buttonClick", data);
  EXPECT_EQ(IdAt(duplicate), 0);
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, 19);
}

}  // namespace

namespace {

TEST_F(GarageTest, TheWalkingPageTakesTheJoystickTheLookDragThePadAndBack) {
  LoadCatalogue(2, Ids(2));
  BuildRoom({}, false);
  garage()->InitGarage();
  page.ExecuteGPOn3DLoad();
  page.ExecuteGPInit();
  FlashDataBase* db = Game::GetFlashDB();
  swfcore::FlashFXData data;
  // Finds a label's index in the database by its name, or -1 when the table has no such label.
  auto label = [](const char* name) {
    for (int i = 0; i < DB_LABEL_COUNT; ++i)
      if (std::strcmp(BaseFlashDataBase::DB_LABELS[i], name) == 0) return i;
    return -1;
  };
  db->WriteToDB<double>(label("joysticX"), 0.5);
  db->WriteToDB<double>(label("joysticY"), -2.0);
  page.ExecuteSetGameData("joystic", data);
  // Both axes change sign on the way: 0.5 arrives as -0.5, and -2.0 becomes 2.0 before it is
  // limited to 1.
  EXPECT_FLOAT_EQ(camera->m_moveFactor[0], -0.5f);
  EXPECT_FLOAT_EQ(camera->m_moveFactor[1], 1.0f) << "the camera clamps to 1";
  db->WriteToDB<double>(label("xDelta"), 32.9);
  db->WriteToDB<double>(label("yDelta"), -48.9);
  page.ExecuteSetGameData("FPV_move", data);
  EXPECT_FLOAT_EQ(camera->m_cursorMove[0], 32 / 320.0f) << "cut to an integer";
  // The cut goes towards zero, so -48.9 gives -48 and a result of -0.1; rounding down would give
  // -49.
  EXPECT_FLOAT_EQ(camera->m_cursorMove[1], -48 / 480.0f);
  // The remembered direction pair is static and outlives a page, so it is reset to a known value
  // first.
  GP_Garage::previousX = GP_Garage::previousY = 0;
  // 7 lies outside the range the camera keeps, so a 7 still there after a call proves that nothing
  // was sent.
  camera->m_moveFactor[0] = camera->m_moveFactor[1] = 7;
  Game::s_pInstance->ClearAllGamePads();
  Game::s_pInstance->GamePadEvt(true, 4, 0);
  Game::s_pInstance->ProcessGamePads();
  page.ExecuteGamePad(GAMEPAD_ACTION_PRESSED, 0);
  EXPECT_FLOAT_EQ(camera->m_moveFactor[0], 1.0f) << "left: x -1, the camera's side is reversed";
  // The release sends zero to the camera but leaves the remembered pair at the left direction,
  // which is why the next (0, 0) still counts as a change.
  page.ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
  EXPECT_FLOAT_EQ(camera->m_moveFactor[0], 0.0f);
  camera->m_moveFactor[0] = 7;
  Game::s_pInstance->ClearAllGamePads();
  Game::s_pInstance->GamePadEvt(true, 5, 0);  // two directions at once: no move
  Game::s_pInstance->ProcessGamePads();
  page.ExecuteGamePad(GAMEPAD_ACTION_PRESSED, 0);
  EXPECT_FLOAT_EQ(camera->m_moveFactor[0], 0.0f) << "the previous pair was not zero: (0, 0) is sent";
  camera->m_moveFactor[0] = 7;
  page.ExecuteGamePad(GAMEPAD_ACTION_PRESSED, 0);
  EXPECT_FLOAT_EQ(camera->m_moveFactor[0], 7.0f) << "zero after zero sends nothing";
  db->WriteToDB<const char*>(DB_BUTTON_CLICK, "btn_back");
  page.ExecuteSetGameData("buttonClick", data);
  // The manager is gone from here on, so the last check reads the profile alone.
  EXPECT_EQ(GarageManager::PeekInstance(), nullptr) << "btn_back destroys the manager";
  EXPECT_EQ(profile->m_garage[0].carId, 1) << "the profile keeps the placement";
}

}  // namespace
