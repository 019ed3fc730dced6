#include "MenuCareerSamples.h"

#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

void careerCarStrip(MenuMovieWriter& m) {
  m.clip("car_strip", 40, 420);
  m.button("car_strip.btn_prev_car", 0, 0, 150, 56, "career_PrevCar();");
  label(m, "car_strip.btn_prev_car", "MENU_TEXTS:PREV");
  m.button("car_strip.btn_next_car", 170, 0, 150, 56, "career_NextCar();");
  label(m, "car_strip.btn_next_car", "MENU_TEXTS:NEXT");
}

void careerCupMarks(MenuMovieWriter& m, int cups) {
  for (int cup = 0; cup < cups; ++cup) {
    const std::string path = "cup_list.btn_cup_" + std::to_string(cup);
    // A blue corner on a cup the player has not opened yet.
    m.clip(path + ".mark_new", 114, 4, 22, 22, 0x2080F0);
    m.frameScript(path + ".mark_new", 1, "this._visible = false;");
    // A locked cup: a gold star and the stars it needs ("1 star"), then "Locked"; an open
    // cup not opened yet: "New" under its blue corner.
    m.clip(path + ".mark_star", 6, 32, 20, 20, 0xF0C020);
    m.frameScript(path + ".mark_star", 1, "this._visible = false;");
    m.text(path, "txt_stars", "stars_text", "", 30, 28, 104, 24);
    m.text(path, "txt_state", "state_text", "", 6, 54, 128, 24);
  }
}

std::string careerCupMarksScript(int cups) {
  std::string script = "_root.cup_new = getArrCupIsNew();";
  for (int cup = 0; cup < cups; ++cup) {
    const std::string at = "_root.cup_list.btn_cup_" + std::to_string(cup) + ".";
    const std::string c = std::to_string(cup);
    script += " var need" + c + " = get_star_condition_cup(" + c + ");";
    script += " " + at + "mark_new._visible = _root.cup_new[" + c + "] == true;";
    // No stars to show on a tile without a cup, nor on an open cup.
    script += " " + at + "mark_star._visible = (_root.cup_locked[" + c + "] == true) & (need" + c + " > 0);";
    script += " var word" + c + " = getString('General:END_STARS'); if (need" + c + " == 1) word" + c +
              " = getString('General:END_STAR');";
    script += " if (" + at + "mark_star._visible) " + at + "stars_text = need" + c + " + ' ' + word" + c + "; else " +
              at + "stars_text = '';";
    script += " " + at + "state_text = ''; if (_root.cup_locked[" + c + "] == true) { " + at +
              "state_text = getString('MENU_TEXTS:LOCKED'); } else { if (_root.cup_new[" + c + "] == true) " + at +
              "state_text = getString('MENU_TEXTS:NEW'); }";
  }
  return script;
}

void careerTrackPanel(MenuMovieWriter& m) {
  // One line between the car strip and the start button: name, country, state.
  m.clip("track_panel", 380, 420);
  m.text("track_panel", "txt_track_name", "track_name_text", "", 0, 4, 200, 48);
  m.text("track_panel", "txt_track_country", "track_country_text", "", 210, 4, 120, 48);
  // The track's state: a red mark while it is locked, a blue one while it is new.
  m.clip("track_panel.mark_locked", 340, 14, 30, 30, 0xE02020);
  m.clip("track_panel.mark_new", 376, 14, 30, 30, 0x2080F0);
  m.frameScript("track_panel", 1, "this._visible = false; this.mark_locked._visible = false; this.mark_new._visible = false;");
}

std::string careerTrackPanelScript() {
  // The events give the track's name; its country and state are asked by its id, the
  // track id whose name the game gives as the event's.
  return "var p = _root.track_panel; var name = _root.cup_events[1]; var id = 0; var i = 1;"
         " while (i < 13) { if ((id == 0) & (getTrackName(i) == name)) id = i; i = i + 1; }"
         " p._visible = id > 0;"
         " if (id > 0) { var state = GetTrackState(id); p.track_name_text = getTrackName(id);"
         " p.track_country_text = getTrackCountry(id); p.mark_locked._visible = state == 0;"
         " p.mark_new._visible = state == 2; }";
}

void unlockItemPanel(MenuMovieWriter& m) {
  m.text("screen", "txt_item", "item_text", "", 20, 44, 440, 30);
  // The item's icon: a tile with its number (a tuning kit's, a cup's, a sponsor's or a
  // track's), hidden for a car and a decal, which have none.
  m.clip("screen.mc_icon", 20, 240, 40, 24, 0x20A0A0);
  m.text("screen.mc_icon", "txt_icon", "icon_text", "", 4, 0, 36, 24);
  m.frameScript("screen.mc_icon", 1, "this._visible = false;");
  // The player's cash with its word, under the stand on the right.
  m.text("screen", "txt_cash", "cash_text", "", 200, 238, 270, 26);
  // A car's price left of the stand and its statistics right of it, each value under its
  // title, shown for a car only.
  m.clip("screen.car_panel", 0, 0);
  m.text("screen.car_panel", "txt_price_title", "price_title", "UNLOCKABLE:PRICE", 12, 92, 124, 20);
  m.text("screen.car_panel", "txt_price", "price_text", "", 12, 112, 124, 26);
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    const int top = 90 + (i - 1) * 35;
    m.text("screen.car_panel", "txt_stat_title" + n, "stat_title" + n, "", 346, top, 130, 16);
    m.text("screen.car_panel", "txt_stat" + n, "stat" + n, "", 346, top + 16, 130, 19);
  }
  m.frameScript("screen.car_panel", 1, "this._visible = false;");
  label(m, "btn_next", "MENU_TEXTS:NEXT");
  label(m, "btn_buy", "MENU_TEXTS:BUY");
  label(m, "btn_back_to_main", "General:MAIN_MENU");
}

std::string unlockItemScript() {
  // The name's label by the item's kind: car, tuning kit, decal, event, cup, sponsor, track.
  return "var u = _root.unlock; var t = u.unlock_type; var s = _root.screen; var names = ['car_name', "
         "'tuning_kit_name', 'decal_name', 'event_name', 'cup_name', 'sponsor_name', 'map_name'];"
         " s.item_text = ''; if ((t > -1) & (t < 7)) s.item_text = u[names[t]];"
         // The game names no sponsor here: the sponsor's company, string 0xA0001 + its
         // number, whose label carries the icon's number (the sponsor's number + 1).
         " if (t == 5) s.item_text = getString('UPGRADES:SPONSOR_' + u.unlock_icon);"
         " s.mc_icon._visible = (t > 0) & !(t == 2) & (t < 7); s.mc_icon.icon_text = u.unlock_icon;"
         " s.cash_text = getString('General:RESULT_CAREER_CASH') + ': ' + u.career_cash;"
         // A car: its price and the four statistics the game sends with their titles.
         " var c = s.car_panel; c._visible = t == 0; c.price_text = u.car_price;"
         " c.stat_title1 = o.title1; c.stat1 = o.string1; c.stat_title2 = o.title2; c.stat2 = o.string2;"
         " c.stat_title3 = o.title3; c.stat3 = o.string3; c.stat_title4 = o.title4; c.stat4 = o.string4;";
}

}  // namespace menusample
}  // namespace kestrtest
