#include "MenuMusicSamples.h"

#include <string>

#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

void optionsMusicPlayer(MenuMovieWriter& m) {
  const int left = 780;
  m.text("", "txt_music_title", "music_title", "MENU_TEXTS:MUSIC", left, 100, 225, 36);
  // The collections and PLAY, two a row; the count of the collection's items under them.
  const char* const kinds[] = {"btn_songs", "btn_artists", "btn_playlists"};
  const char* const kindKeys[] = {"MENU_TEXTS:SONGS", "MENU_TEXTS:ARTISTS", "MENU_TEXTS:PLAYLISTS"};
  for (int kind = 0; kind < 3; ++kind) {
    const std::string path = std::string("music.") + kinds[kind];
    m.button(path, left + 122 * (kind % 2), 140 + 40 * (kind / 2), 120, 36,
             "_root.music_show(" + std::to_string(kind) + ");");
    label(m, path, kindKeys[kind], true);
  }
  m.button("music.btn_music_play", left + 122, 180, 120, 36,
           "var r = IpodPlayStopClicked(); if (r == 1) { _root.music_status = getString('MENU_TEXTS:PAUSED'); }"
           " if (r == 0) { _root.music_status = getString('MENU_TEXTS:PLAYING'); }");
  label(m, "music.btn_music_play", "MENU_TEXTS:PLAY_PAUSE", true);
  m.text("", "txt_music_count", "music_count", "", left, 220, 225, 32);
  // Four rows, each an item of the collection: its name on its button; a tap plays it.
  std::string rows;
  for (int row = 0; row < 4; ++row) {
    const std::string n = std::to_string(row), path = "music.btn_item_" + n;
    m.button(path, left, 256 + 40 * row, 150, 36, "_root.music_play_item(" + n + ");");
    m.text(path, "txt_label", "label_text", "", 4, 4, 142, 28);
    rows += " var it" + n + " = _root.music_items[" + n + "]; _root." + path + "._visible = !(undefined == it" + n +
            "); _root." + path + ".label_text = it" + n + ".name;";
  }
  // Right of the rows: a row up, a row down; what plays under the rows.
  m.button("music.btn_music_up", left + 155, 256, 70, 36, "_root.music_scroll(IpodGetPrevious(5), true);");
  label(m, "music.btn_music_up", "MENU_TEXTS:PREV", true);
  m.button("music.btn_music_down", left + 155, 296, 70, 36, "_root.music_scroll(IpodGetNext(), false);");
  label(m, "music.btn_music_down", "MENU_TEXTS:NEXT", true);
  m.text("", "txt_music_status", "music_status", "", left, 420, 225, 32);
  // The movie's own helpers, not ones the game calls. The rows start empty; a scroll keeps
  // four rows: the item the game hands out comes in at the top (up) or the bottom (down).
  m.frameScript("", 1,
                "_root.music_items = []; _root.music_kind_keys = ['MENU_TEXTS:SONGS', 'MENU_TEXTS:ARTISTS', "
                "'MENU_TEXTS:PLAYLISTS']; "
                "function music_rows() {" + rows + " } _root.music_rows(); "
                "function music_show(kind) { IpodSelectCollectionType(kind); var p = IpodGetPage(2, 4); "
                "if (undefined == p) { p = []; } _root.music_items = p; var o = {}; IpodGetInfo(o); "
                "_root.music_count = FormatIntWithUnit(o.current_collection_count, "
                "getString(_root.music_kind_keys[kind])); _root.music_status = ''; _root.music_rows(); } "
                "function music_scroll(item, up) { if (undefined == item) return; var l = _root.music_items; "
                "if (up) { _root.music_items = [item, l[0], l[1], l[2]]; } else { _root.music_items = [l[1], l[2], l[3], item]; } "
                "_root.music_rows(); } "
                "function music_play_item(row) { var it = _root.music_items[row]; if (undefined == it) return; "
                "IpodSelectItem(it.index); var o = {}; IpodGetInfo(o); "
                "if (o.player_state == 0) { _root.music_status = o.current_song_title; } }");
}

}  // namespace menusample
}  // namespace kestrtest
