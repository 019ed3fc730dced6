// The main-menu state's own values: construction, race-type buttons, the edited text
// field, front-end time and the two-finger zoom tracking.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menu/state/GS_MenuMain.h"
#include "menu/state/Pincher.h"

namespace {

// Copying the bytes is the well-defined way to read a float's representation, and comparing them
// pins a value exactly: 0.0f and -0.0f would pass a float comparison but differ here.
uint32_t Bits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

uint64_t s_now = 0;
// A plain function over s_now, in microseconds, so that a test sets the time by assigning the
// variable.
uint64_t TestClock() { return s_now; }

TEST(MenuMainState, ConstructionSetsTheTurntableAndCarouselValues) {
  GS_MenuMain state;
  EXPECT_STREQ(state.GetName(), "GS_MenuMain");
  EXPECT_EQ(state.m_selectedPos, -1);
  EXPECT_EQ(Bits(state.m_spinner.m_value), 0xC096CBE4u);
  EXPECT_EQ(Bits(state.m_spinner.m_speed), 0x3E490FDBu);
  EXPECT_EQ(Bits(state.m_spinner.m_minSpeed), 0x3E490FDBu);
  EXPECT_EQ(Bits(state.m_spinner.m_maxSpeed), 0x41C90FDBu);
  EXPECT_EQ(state.m_spinner.m_decay, 0.5f);
  EXPECT_EQ(state.m_spinner.m_direction, 0);
  EXPECT_EQ(state.m_pincher.m_ids[0], -1);
  EXPECT_EQ(state.m_pincher.m_ids[1], -1);
  EXPECT_EQ(state.m_dragDivisor, 4.0f);
  EXPECT_EQ(state.m_pCurrentCar, nullptr);
  EXPECT_EQ(state.m_pAcademyCar, nullptr);
  EXPECT_EQ(state.m_sortedCars, nullptr);
}

TEST(MenuMainState, TheShownCarIsTheBaseStatesWhicheverStateShowsIt) {
  BaseState plain;
  EXPECT_EQ(plain.m_pCurrentCar, nullptr);
  EXPECT_EQ(plain.m_pAcademyCar, nullptr);
  RaceCar* token = reinterpret_cast<RaceCar*>(&plain);  // never dereferenced
  GS_MenuMain menu;
  BaseState* asBase = &menu;
  // The write goes through the base pointer and the read below through the derived object. If
  // GS_MenuMain declared a member of the same name, the write would miss it and the read would
  // still give null.
  asBase->m_pCurrentCar = token;
  EXPECT_EQ(menu.m_pCurrentCar, token) << "the main menu's turntable car is the base state's";
  menu.m_pCurrentCar = nullptr;
}

TEST(MenuMainState, RaceTypeButtonsMapToTheirRaceTypes) {
  // The mapping is no fixed offset: 49 to 52 count down from 5 to 2, and 53 jumps to 8.
  const int expected[8][2] = {{47, 0}, {48, 1}, {49, 5}, {50, 4}, {51, 3}, {52, 2}, {53, 8}, {54, 9}};
  for (const auto& row : expected) EXPECT_EQ(GS_MenuMain::MenuBtnToRaceType(row[0]), row[1]) << row[0];
}

TEST(MenuMainState, AnEditedFieldNameLongerThanTheBufferIsCutAt254Bytes) {
  GS_MenuMain state;
  const std::string name(400, 'n');
  state.SetTextFieldInEditMode(name.c_str());
  EXPECT_EQ(std::strlen(state.m_editedTextField), 254u);
  // A short name after the long one must end at its own zero, with nothing left of the 254 bytes
  // before it.
  state.SetTextFieldInEditMode("login_txt");
  EXPECT_STREQ(state.m_editedTextField, "login_txt");
}

TEST(MenuMainState, FrontEndTimeCountsWholeSecondsFromTheFirstCall) {
  s_now = 1000u * 1000000u + 750000u;  // 1000.75 s
  SetFrontEndWallClock(TestClock);
  EXPECT_EQ(GetCurrentTimeMiliseconds(), 750u) << "seconds count from the first call, micros are kept";
  s_now += 2500000u;  // 1003.25 s
  // Only the whole 1000 seconds of the first call are subtracted: 1003.25 s gives 3 * 1000 + 250.
  // Subtracting the full start time would give 2500.
  EXPECT_EQ(GetCurrentTimeMiliseconds(), 3250u);
  // The clock hook outlives the test, so it is put back to null here.
  SetFrontEndWallClock(nullptr);
}

TEST(MenuMainState, PincherTracksTwoTouchesAndTheirDistanceChange) {
  Pincher pincher;
  pincher.PushTouch(0, 100, 100);
  EXPECT_EQ(pincher.GetDistance(), 0);
  // The offsets are 30 and 40, so the distance is the root of 900 + 1600, which is 50.
  pincher.PushTouch(1, 130, 140);  // 50 apart
  EXPECT_EQ(pincher.m_lastDistance, 50);
  pincher.PushTouch(2, 0, 0);
  EXPECT_EQ(pincher.TouchCount(), 2) << "a third touch is ignored";
  pincher.SetTouch(1, 142, 156);  // 70 apart: spread by 20
  // The difference is the last distance less the present one, 50 - 70 = -20, so spreading is
  // negative. Reading it also stores the new distance, which is why the next call gives 0.
  EXPECT_EQ(4 * pincher.GetDistanceDiff(), -80);
  EXPECT_EQ(pincher.GetDistanceDiff(), 0);
  pincher.SetTouch(7, 0, 0);
  EXPECT_EQ(pincher.GetDistance(), 70) << "an untracked id moves nothing";
  pincher.PopTouch(0);
  EXPECT_EQ(pincher.m_lastDistance, 0);
  EXPECT_EQ(pincher.GetDistance(), 0);
  // Touch 1 is still at (142, 156), so the new touch lies 30 straight below it.
  pincher.PushTouch(3, 142, 186);
  EXPECT_EQ(pincher.m_ids[0], 3) << "the freed slot is reused";
  EXPECT_EQ(pincher.GetDistance(), 30);
}

}  // namespace
