#include "MenuInfoSamples.h"

#include <string>

#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

void infoResetQuestion(MenuMovieWriter& m) {
  m.text("menu_Reset", "txt_question", "question_text", "MENU_TEXTS:RESET_QUESTION", 10, 40, 240, 28);
  m.button("menu_Reset.btn_no", 140, 100, 100, 36, "_root.popMenu();");
  label(m, "menu_Reset.btn_no", "MENU_TEXTS:NO");
}

void infoCredits(MenuMovieWriter& m) {
  std::string show = "var c = GetCreditsString().split('\\n\\n\\n'); _root.menu_About.credits_text = c[0];";
  for (int line = 1; line < 5; ++line) {
    const std::string n = std::to_string(line);
    m.text("menu_About", "txt_credits_" + n, "credits_" + n, "", 10, 14 + 30 * line, 240, 24);
    show += " _root.menu_About.credits_" + n + " = c[" + n + "];";
  }
  m.frameScript("", 1, "function show_credits() { " + show + " }");
}

void infoMusicPlayer(MenuMovieWriter& m) {
  // The list's entry under its others; it shows and hides with them (the exit question
  // hides the list's buttons).
  m.button("menu_Info.btn_Music", 20, 160, 120, 24, "_root.pushMenu('menu_Music'); _root.music_show(0);");
  label(m, "menu_Info.btn_Music", "MENU_TEXTS:MUSIC");
  m.frameScript("menu_Info.btn_Music", 1, "this.onEnterFrame = function () { this._visible = _root.menu_Info.btn_Help._visible; };");
  m.clip("menu_Music", 200, 20, 260, 200, 0x204040);
  m.frameScript("menu_Music", 1, "this._visible = false;");
  // The collection's buttons along the top, the count of its items under them.
  const char* const kinds[] = {"btn_songs", "btn_artists", "btn_playlists"};
  const char* const kindKeys[] = {"MENU_TEXTS:SONGS", "MENU_TEXTS:ARTISTS", "MENU_TEXTS:PLAYLISTS"};
  for (int kind = 0; kind < 3; ++kind) {
    const std::string path = std::string("menu_Music.") + kinds[kind];
    m.button(path, 10 + 82 * kind, 8, 76, 24, "_root.music_show(" + std::to_string(kind) + ");");
    label(m, path, kindKeys[kind], true);
  }
  m.text("menu_Music", "txt_count", "count_text", "", 10, 36, 240, 20);
  // Four rows, each an item of the collection: its name on its button; a tap plays it.
  std::string rows;
  for (int row = 0; row < 4; ++row) {
    const std::string n = std::to_string(row), path = "menu_Music.btn_item_" + n;
    m.button(path, 10, 60 + 26 * row, 150, 24, "_root.music_play_item(" + n + ");");
    m.text(path, "txt_label", "label_text", "", 4, 2, 142, 20);
    rows += " var it" + n + " = _root.music_items[" + n + "]; _root." + path + "._visible = !(undefined == it" + n +
            "); _root." + path + ".label_text = it" + n + ".name;";
  }
  // Right of the rows: a row up, a row down, play or pause; what plays under the rows.
  m.button("menu_Music.btn_music_up", 170, 60, 80, 24, "_root.music_scroll(IpodGetPrevious(5), true);");
  label(m, "menu_Music.btn_music_up", "MENU_TEXTS:PREV");
  m.button("menu_Music.btn_music_down", 170, 88, 80, 24, "_root.music_scroll(IpodGetNext(), false);");
  label(m, "menu_Music.btn_music_down", "MENU_TEXTS:NEXT");
  m.button("menu_Music.btn_music_play", 170, 116, 80, 24,
           "var r = IpodPlayStopClicked(); if (r == 1) { _root.menu_Music.status_text = getString('MENU_TEXTS:PAUSED'); }"
           " if (r == 0) { _root.menu_Music.status_text = getString('MENU_TEXTS:PLAYING'); }");
  label(m, "menu_Music.btn_music_play", "MENU_TEXTS:PLAY_PAUSE", true);
  m.text("menu_Music", "txt_status", "status_text", "", 10, 170, 240, 24);
  // The movie's own helpers, not ones the game calls. A scroll keeps four rows: the item
  // the game hands out comes in at the top (up) or the bottom (down).
  m.frameScript("", 1,
                "_root.music_items = []; _root.music_kind_keys = ['MENU_TEXTS:SONGS', 'MENU_TEXTS:ARTISTS', "
                "'MENU_TEXTS:PLAYLISTS']; "
                "function music_rows() {" + rows + " } "
                "function music_show(kind) { IpodSelectCollectionType(kind); var p = IpodGetPage(2, 4); "
                "if (undefined == p) { p = []; } _root.music_items = p; var o = {}; IpodGetInfo(o); "
                "_root.menu_Music.count_text = FormatIntWithUnit(o.current_collection_count, "
                "getString(_root.music_kind_keys[kind])); _root.menu_Music.status_text = ''; _root.music_rows(); } "
                "function music_scroll(item, up) { if (undefined == item) return; var l = _root.music_items; "
                "if (up) { _root.music_items = [item, l[0], l[1], l[2]]; } else { _root.music_items = [l[1], l[2], l[3], item]; } "
                "_root.music_rows(); } "
                "function music_play_item(row) { var it = _root.music_items[row]; if (undefined == it) return; "
                "IpodSelectItem(it.index); var o = {}; IpodGetInfo(o); "
                "if (o.player_state == 0) { _root.menu_Music.status_text = o.current_song_title; } }");
}

}  // namespace menusample
}  // namespace kestrtest
