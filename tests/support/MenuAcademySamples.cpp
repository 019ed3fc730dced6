#include "MenuAcademySamples.h"

#include <string>

#include "MenuLoginSamples.h"
#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

void academyPage(MenuMovieWriter& m) {
  // On the challenge's own page (menu_15): the buttons in the first column, the week's
  // dates and rows beside them.
  const int* const col = kMultiplayerColumn;
  labelledColumn(m, {"menu_15.btn_academy_board", "menu_15.btn_academy_prev", "menu_15.btn_academy_next"},
                 {"MENU_TEXTS:ACADEMY_RANKING", "MENU_TEXTS:PREVIOUS_WEEK", "MENU_TEXTS:NEXT_WEEK"}, col[0],
                 multiplayerRow(0), kMultiplayerWide, kMultiplayerHigh, true,
                 {"queryAcademyLeaderboard(false);", "AcademyGoPreviousWeek();", "AcademyGoNextWeek();"});
  m.button("menu_15.btn_academy_race", col[0], multiplayerRow(3), kMultiplayerWide, kMultiplayerHigh,
           "StartRaceAcademy();");
  label(m, "menu_15.btn_academy_race", "MENU_TEXTS:ACADEMY_RACE", true);
  m.text("menu_15", "txt_academy_week", "academy_week", "", col[1], multiplayerRow(0), 700, kMultiplayerHigh);
  m.text("menu_15", "txt_academy_row_0", "academy_row_0", "", col[1], multiplayerRow(1), 700, kMultiplayerHigh);
  m.text("menu_15", "txt_academy_row_1", "academy_row_1", "", col[1], multiplayerRow(2), 700, kMultiplayerHigh);
  // The week buttons wait for the game's word on the weeks beside the one shown.
  m.frameScript("", 1, "menu_15.btn_academy_prev._visible = false; menu_15.btn_academy_next._visible = false;");
  traced(m, "setAcademyWeek", {"period", "earlier", "later"},
         "_root.menu_15.academy_week = period; _root.menu_15.btn_academy_prev._visible = earlier; "
         "_root.menu_15.btn_academy_next._visible = later;");
  // A row: its index, position, name, time and whether it is the player's.
  traced(m, "addAcademyEntry", params("a", 5),
         "if (a0 == 0) _root.menu_15.academy_row_0 = a1 + '  ' + a2 + '  ' + a3; "
         "if (a0 == 1) _root.menu_15.academy_row_1 = a1 + '  ' + a2 + '  ' + a3;");
}

}  // namespace menusample
}  // namespace kestrtest
