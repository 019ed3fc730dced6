// The sample tuning shop and paint page over the game's own natives: the shop's rows show
// each kit's next price and fitted levels, its buy button fits the selected kit and takes
// its price from the cash, its page button walks the three pages; a preset button of the
// paint page paints the shown car and its catalogue record.
#include <gtest/gtest.h>

#include "../natives/FrontEndNativesFixture.h"
#include "game/car/RaceCar.h"
#include "menu/TextFormat.h"
#include "menu/pages/GP_CarCustom.h"

using namespace nativetest;

namespace {

class TuningShopPageTest : public FrontEndNativesTest {
 protected:
  std::vector<Probe> probes() override {
    std::string rows = "var t = 'shop ' + _root.cash_text;";
    for (int slot = 0; slot < 4; ++slot) {
      const std::string n = std::to_string(slot);
      rows += " t = t + ' | ' + _root.kit_list.btn_kit_" + n + "._visible + ' ' + _root.kit_list.price_" + n +
              " + ' ' + _root.kit_list.level_" + n + ";";
    }
    return {{18, "rows", {}, rows + " _root.calls.push(t);"},
            {18, "press", {"name"}, "_root[name].onRelease(); _root[name].on_clicked();"},
            {18, "pressKit", {"slot"}, "_root.kit_list['btn_kit_' + slot].onRelease();"},
            {17, "pressPaint", {"n"}, "_root.color_menu['btn_paint_' + n].onRelease();"}};
  }

  void open() {
    for (int m = 0; m < 42 && !movieOf(18); ++m) enter(m);
    ASSERT_NE(movieOf(18), nullptr);
    call(18, "init_tunning_shop");
  }

  std::string rows() {
    calls(movieOf(18));
    call(18, "rows");
    return last(18, "shop ");
  }

  void press(const char* button) { call(18, "press", {swfcore::as_value(button)}); }

  // The rows as the game's money format writes them: the cash, then per row its
  // visibility, its next level's price and its fitted levels ("" for a hidden row).
  static std::string expected(int cash, std::vector<std::pair<int, int>> rows) {
    char text[64];
    FormatMoney(cash, text, sizeof text, 2);
    std::string out = std::string("shop ") + text;
    for (const auto& row : rows) {
      if (row.first < 0) {
        out += " | false  ";
        continue;
      }
      FormatMoney(row.first, text, sizeof text, 2);
      out += std::string(" | true ") + text + " " + std::to_string(row.second) + "/3";
    }
    return out;
  }
};

}  // namespace

TEST_F(TuningShopPageTest, RowsShowTheNextLevelsPriceAndBuyingFitsTheSelectedKitOnceItIsUnlocked) {
  profile()->m_cash = 10000;
  for (int k = 0; k < 10; ++k) cars()->SetCarInfo(0, 47 + k, -1);
  ASSERT_NO_FATAL_FAILURE(open());
  // Kits 0 to 3 at their level 0 prices; nothing fitted.
  EXPECT_EQ(rows(), expected(10000, {{500, 0}, {450, 0}, {600, 0}, {1000, 0}}));

  // A locked kit is not sold.
  call(18, "pressKit", {swfcore::as_value(1.0)});
  press("btn_buy_kit");
  EXPECT_EQ(profile()->m_cash, 10000u);
  EXPECT_EQ(cars()->GetCarInfo(0, 48), -1);

  // Unlocked, the selected kit 1 is fitted at level 0 for its price; its row then offers
  // level 1, and a second purchase fits that one for its own price only.
  Game::GetTuningManager()->UnlockAll();
  press("btn_buy_kit");
  EXPECT_EQ(profile()->m_cash, 9550u);
  EXPECT_EQ(cars()->GetCarInfo(0, 48), 0);
  EXPECT_EQ(rows(), expected(9550, {{500, 0}, {1000, 1}, {600, 0}, {1000, 0}}));
  press("btn_buy_kit");
  EXPECT_EQ(profile()->m_cash, 8550u);
  EXPECT_EQ(cars()->GetCarInfo(0, 48), 1);

  // With all three levels fitted the row shows no price and buying takes nothing.
  cars()->SetCarInfo(0, 48, 2);
  call(18, "init_tunning_shop");
  call(18, "pressKit", {swfcore::as_value(1.0)});
  EXPECT_EQ(rows(), expected(8550, {{500, 0}, {0, 3}, {600, 0}, {1000, 0}}));
  press("btn_buy_kit");
  EXPECT_EQ(profile()->m_cash, 8550u);

  // A price above the cash buys nothing.
  profile()->m_cash = 400;
  call(18, "pressKit", {swfcore::as_value(0.0)});
  press("btn_buy_kit");
  EXPECT_EQ(profile()->m_cash, 400u);
  EXPECT_EQ(cars()->GetCarInfo(0, 47), -1);
}

TEST_F(TuningShopPageTest, ThePageButtonWalksTheThreePagesOfKitsAndRoundAgain) {
  profile()->m_cash = 0;
  for (int k = 0; k < 10; ++k) cars()->SetCarInfo(0, 47 + k, -1);
  ASSERT_NO_FATAL_FAILURE(open());
  press("btn_next_kits");
  EXPECT_EQ(rows(), expected(0, {{1500, 0}, {1000, 0}, {800, 0}, {900, 0}}));
  // The last page holds kits 8 and 9 only.
  press("btn_next_kits");
  EXPECT_EQ(rows(), expected(0, {{1000, 0}, {1000, 0}, {-1, 0}, {-1, 0}}));
  press("btn_next_kits");
  EXPECT_EQ(rows(), expected(0, {{500, 0}, {450, 0}, {600, 0}, {1000, 0}}));
}

TEST_F(TuningShopPageTest, APresetButtonOfThePaintPagePaintsTheShownCarAndItsRecord) {
  enter(13);
  ASSERT_NE(movieOf(17), nullptr);
  GP_CarCustom page;
  RaceCar* car = new RaceCar(0, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr);
  menu->m_pCurrentPage = &page;
  menu->m_pCurrentCar = car;
  cars()->SetCarInfo(0, 58, 6);
  cars()->SetCarInfo(0, 42, 0);
  call(17, "pressPaint", {swfcore::as_value(4.0)});
  EXPECT_EQ(cars()->GetCarInfo(0, 42), 4);
  EXPECT_EQ(car->m_colorScheme, 4);
  menu->m_pCurrentCar = nullptr;
  menu->m_pCurrentPage = nullptr;
  delete car;
}
