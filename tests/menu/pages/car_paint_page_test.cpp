// The paint page on the main-menu state with a shown display car: the channel buttons,
// the preset copied into the custom colour, the sliders' custom colour, decal numbers;
// and what the profile reset and a resume of the application do to that car.
#include <gtest/gtest.h>

#include "../natives/FrontEndNativesFixture.h"
#include "game/car/RaceCar.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXData.h"
#include "menu/pages/GP_CarCustom.h"

using namespace nativetest;

namespace {

// Drives the paint page with a real display car hung on the main-menu state, and checks the
// movie's recorded calls, the flash data base and the car catalogue afterwards. A test first puts
// its input into the catalogue or the data base, then sends an event through the helpers, which
// hand the page a title and a small script object. The last two tests leave the page aside and
// check what a profile reset and a resume do to the same car. The fixture owns the car, while the
// menu state only points at it.
class CarPaintPageTest : public FrontEndNativesTest {
 protected:
  void SetUp() override {
    FrontEndNativesTest::SetUp();
    // Enters menus from 0 upwards until movie 17 exists, so the menu that loads it is the last one
    // entered.
    for (int m = 0; m < 42 && !movieOf(17); ++m) enter(m);
    ASSERT_NE(movieOf(17), nullptr);
    car = new RaceCar(0, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr);
    menu->m_pCurrentCar = car;
  }
  void TearDown() override {
    // The state must let go of the car before it is deleted, or the base teardown would run with a
    // dangling pointer.
    menu->m_pCurrentCar = nullptr;
    delete car;
    FrontEndNativesTest::TearDown();
  }
  void report(const char* title, const char* member = nullptr) {
    swfcore::FlashFXData data;
    swfcore::as_object* o = new (swf::MEMHINT_DEFAULT) swfcore::as_object(movieOf(17)->GetPlayer());
    // The value is a fixed 1.0; the decal number itself travels through data base entry 122.
    if (member) o->set_member(member, swfcore::as_value(1.0));
    data.value = swfcore::as_value(o);
    page.ExecuteSetGameData(title, data);
  }
  void button(const char* name) {
    // The name has to be stored before the event goes out, because the event carries only its
    // title and an empty object.
    Game::GetFlashDB()->WriteToDB<const char*>(DB_BUTTON_CLICK, name);
    report("buttonPress");
  }
  RaceCar* car = nullptr;
  GP_CarCustom page;
};

}  // namespace

TEST_F(CarPaintPageTest, TheSecondaryChannelTakesThePresetWhileTheSlidersShowTheOldCustomColour) {
  // Colour 1's secondary preset is pure green; the stored custom secondary is pure blue.
  cars()->SetCarInfo(0, 59 + 3 * 1 + 1, 0x00FF00);
  // Field 89 holds the first custom colour, so 89 + 1 = 90 is the secondary one read back below.
  cars()->SetCarInfo(0, 89 + 1, 0x0000FF);
  car->SetCarColor(1, false);
  page.ExecuteGPInit();
  EXPECT_EQ(last(17, "customBTNs_setHighlight("), "customBTNs_setHighlight(0)");
  button("btn_custom_color_sec");
  EXPECT_EQ(page.m_channel, 1);
  EXPECT_EQ(last(17, "setSliders_customColor("), "setSliders_customColor(240,100,255)") << "the previous custom colour";
  EXPECT_EQ(cars()->GetCarInfo(0, 90), 0x00FF00) << "the preset went into the custom secondary colour";
  // Entry 118 is the hue: 120 is the green preset's, while the movie was sent blue's 240.
  EXPECT_DOUBLE_EQ(Game::GetFlashDB()->ReadFromDBDouble(118), 120);
  button("btn_other");
  EXPECT_EQ(page.m_channel, 1) << "other buttons do nothing";
}

TEST_F(CarPaintPageTest, TheSlidersMakeTheCustomColourAndDecalNumbersSplitBySix) {
  FlashDataBase* db = Game::GetFlashDB();
  db->WriteToDB<double>(118, 30);   // hue
  db->WriteToDB<double>(119, 50);   // saturation
  db->WriteToDB<double>(120, 200);  // value
  report("custom_color");
  EXPECT_DOUBLE_EQ(db->ReadFromDBDouble(117), 10);
  EXPECT_EQ(cars()->GetCarInfo(0, 42), 10) << "the custom colour is chosen";
  float r, g, b;
  // Saturation 50 is a percentage and value 200 is out of 255. The largest channel is then 200,
  // the smallest 200 * 0.5 = 100, and hue 30, halfway from red to yellow, puts green at 150.
  ConvertHSVtoRGB(30, 0.5f, 200.0f / 255, r, g, b);
  EXPECT_EQ(cars()->GetCarInfo(0, 89), static_cast<int>(r) << 16 | static_cast<int>(g) << 8 | static_cast<int>(b));
  EXPECT_EQ(cars()->GetCarInfo(0, 89), 200 << 16 | 150 << 8 | 100);
  db->WriteToDB<double>(122, 13);
  report("select_paint", "decal_specific");
  // 13 is 2 * 6 + 1, and decals count from 1 within a family, so the stored index comes back to
  // 13.
  EXPECT_EQ(cars()->GetCarInfo(0, 43), 2 * 6 + 2 - 1) << "decal 13: family 2, decal 2";
}

TEST_F(CarPaintPageTest, WithoutAShownCarNothingChanges) {
  menu->m_pCurrentCar = nullptr;
  cars()->SetCarInfo(0, 42, 3);
  SetCarColor(5, true);
  SetCarDecal(1, 1);
  page.SetCustomColor(0, true);
  EXPECT_EQ(cars()->GetCarInfo(0, 42), 3);
  EXPECT_EQ(cars()->GetCarInfo(0, 43), 0);
  menu->m_pCurrentCar = car;
}

TEST_F(CarPaintPageTest, AProfileResetRepaintsTheShownCarInColourZeroWithoutDecalAndSelectsTheFirstCar) {
  cars()->SetCarInfo(0, 42, 2);
  // Car and catalogue both start in colour 2, so the zeros below can only come from the reset.
  car->SetCarColor(2, true);
  menu->m_lastValidPos = 5;
  Game::GetProfileManager()->ResetProfile();
  EXPECT_EQ(menu->m_pCurrentCar, car) << "the same car, repainted";
  EXPECT_EQ(car->m_colorScheme, 0);
  EXPECT_EQ(car->GetCurrentDecalFrame(), -1);
  EXPECT_EQ(cars()->GetCarInfo(0, 42), 0) << "the catalogue's colour too";
  EXPECT_EQ(menu->m_lastValidPos, 0);
  EXPECT_EQ(menu->m_selectedPos, 0);
}

TEST_F(CarPaintPageTest, AResumeInTheMainMenuRebuildsTheShownCarsTexture) {
  car->m_regenerateTexture = true;
  app->m_isPaused = true;
  app->ResumeGame();
  EXPECT_FALSE(car->m_regenerateTexture) << "rebuilt";
  EXPECT_FALSE(app->m_isPaused);
}
