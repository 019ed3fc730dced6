// The front-end pages over the sample movies: the Korean-only clips, "btn_to_buy" with and
// without a car, the pad words, the multiplayer page's hub flags and lobby callbacks over
// a recording network, the academy track walk, the transition and language pages.
#include "pages_fixture.h"

#include "menu/StringManager.h"
#include "menu/pages/GP_FrontEnd.h"
#include "menu/pages/PageSeams.h"
#include "swfcore/display/character.h"
#include "platform/state/StateStack.h"

using namespace pagestest;

namespace {

struct LanguageScope {
  explicit LanguageScope(int language) {
    created = !StringManager::s_pStringManagerInstance;
    if (created) StringManager::CreateStringManager();
    StringManager::s_pStringManagerInstance->m_language = language;
  }
  ~LanguageScope() {
    if (created) StringManager::DestroyStringManager();
  }
  bool created;
};

TEST_F(PagesTest, TheKoreanClipsShowOnlyInKorean) {
  for (int language : {9, 0, 3}) {
    LanguageScope scope(language);
    enter(4);
    swfcore::character* clip = movieOf(1)->Find("mc_coreen_stuff");
    ASSERT_NE(clip, nullptr);
    clip->set_visible(language != 9);
    GP_Main().ExecuteGPInit();
    EXPECT_EQ(clip->get_visible(), language == 9) << language;
    enter(23);
    swfcore::character* about = movieOf(21)->Find("menu_About.mc_coreen_stuff");
    ASSERT_NE(about, nullptr);
    about->set_visible(true);
    GP_Info info;
    info.ExecuteGPInit();
    EXPECT_EQ(about->get_visible(), language == 9) << "hidden unless Korean; " << language;
    about->set_visible(false);
    info.ExecuteGPInit();
    EXPECT_FALSE(about->get_visible()) << "never made visible";
  }
}

struct CarMenu : seam::MenuMain {
  RaceCar* car = nullptr;
  RaceCar* SelectedCar(BaseState*) override { return car; }
};

TEST_F(PagesTest, BuyIsConsumedOnlyWithoutACarAndOtherEventsAreLeftAlone) {
  enter(5);
  FlashFXHandler* hud = movieOf(6);
  ASSERT_NE(hud, nullptr);
  swfcore::character* buy = hud->Find("btn_to_buy");
  swfcore::character* other = hud->Find("btn_buy");
  ASSERT_NE(buy, nullptr);
  ASSERT_NE(other, nullptr);
  CarMenu menu;
  seam::SetMainMenu(&menu);
  GP_Main page;
  struct Case {
    swfcore::character* ch;
    int type;
    bool withCar, consumed;
  } cases[] = {{buy, 2, false, true}, {buy, 0, false, true}, {buy, 2, true, false}, {other, 2, false, false}};
  for (const Case& c : cases) {
    menu.car = c.withCar ? reinterpret_cast<RaceCar*>(&menu) : nullptr;
    VivozuVEEvent event = {c.ch, c.type, 0, false};
    page.ExecuteFlashEvent(event);
    EXPECT_EQ(event.handled, c.consumed) << c.ch->get_name().c_str() << " " << c.type << " " << c.withCar;
  }
  seam::SetMainMenu(nullptr);
}

struct ForcedModel : seam::PageNeighbours {
  int forced = 0;
  void SetForceOneCarModel() override { ++forced; }
};

TEST_F(PagesTest, MainPagePadWordsChooseTheRaceOrTheBareMenuUnlessCurrent) {
  ForcedModel pages;
  seam::SetPageNeighbours(&pages);
  struct Case {
    unsigned word;
    int current, target;
  } cases[] = {{512, 5, 24}, {1048576, 5, 41}, {1048576 | 512, 5, 0}, {4, 5, 0}, {1048576, 41, 0}, {512, 24, 0}};
  for (const Case& c : cases) {
    Game::GetStateStack()->m_currentMenu = eMenus(c.current);
    Game::GetStateStack()->m_targetMenu = eMenus(0);
    PadWords(c.word, 0);
    GP_Main().ExecuteGamePad(GAMEPAD_ACTION_PRESSED, 0);
    EXPECT_EQ(pages.forced, c.word == 512 ? 1 : 0) << c.word;
    pages.forced = 0;
    GP_Main().ExecuteGamePad(GAMEPAD_ACTION_HELD, 0);
    EXPECT_EQ(Game::GetStateStack()->m_targetMenu, c.target) << c.word;
  }
  seam::SetPageNeighbours(nullptr);
}

}  // namespace
