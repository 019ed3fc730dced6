#include "MenuSponsorSamples.h"

#include <string>

#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

namespace {

// What the page and the shop show of each other: the shop's rows and buttons while the page
// is closed, the page alone while it is open.
std::string showShop(bool shop) {
  const std::string on = shop ? "true" : "false", off = shop ? "false" : "true";
  return "_root.kit_list._visible = " + on + "; _root.btn_buy_kit._visible = " + on +
         "; _root.btn_next_kits._visible = " + on + "; _root.btn_sponsors._visible = " + on +
         "; _root.stats_panel._visible = " + on +
         "; _root.sponsor_menu._visible = " + off + "; _root.title_text = getString('" +
         (shop ? "UPGRADES:TUNING" : "UPGRADES:SPONSORS") + "');";
}

}  // namespace

void sponsorPage(MenuMovieWriter& m) {
  m.button("btn_sponsors", 384, 272, 90, 32, "_root.sponsor_open();");
  label(m, "btn_sponsors", "UPGRADES:SPONSORS", true);
  m.clip("sponsor_menu", 100, 36, 376, 250, 0x203040);
  m.frameScript("sponsor_menu", 1, "this._visible = false;");
  m.text("sponsor_menu", "txt_cie", "cie_text", "", 10, 6, 356, 32);
  m.text("sponsor_menu", "txt_brand", "brand_text", "", 10, 42, 356, 26);
  m.text("sponsor_menu", "txt_slogan", "slogan_text", "", 10, 72, 356, 26);
  m.text("sponsor_menu", "txt_desc_a", "desc_a_text", "", 10, 106, 356, 26);
  m.text("sponsor_menu", "txt_desc_b", "desc_b_text", "", 10, 134, 356, 26);
  m.text("sponsor_menu", "txt_page", "page_text", "", 10, 168, 80, 26);
  m.text("sponsor_menu", "txt_chosen", "chosen_text", "", 100, 168, 266, 26);
  // The buttons act only on a list that holds a sponsor: with none the getters would show
  // the empty entry.
  const std::string some = "if (_root.sponsor_count > 0) { ";
  m.button("sponsor_menu.btn_sponsor_prev", 10, 206, 80, 36,
           some + "GetPreviousSponsor(_root.sponsor); _root.sponsor_keep(); _root.sponsor_show(); }");
  label(m, "sponsor_menu.btn_sponsor_prev", "MENU_TEXTS:PREV", true);
  m.button("sponsor_menu.btn_sponsor_next", 94, 206, 80, 36,
           some + "GetNextSponsor(_root.sponsor); _root.sponsor_keep(); _root.sponsor_show(); }");
  label(m, "sponsor_menu.btn_sponsor_next", "MENU_TEXTS:NEXT", true);
  m.button("sponsor_menu.btn_sponsor_choose", 178, 206, 104, 36,
           some + "_root.sponsor_chosen = _root.sponsor.sponsor_page; SetCurrentSponsor(_root.sponsor_chosen);"
                  " _root.sponsor_show(); }");
  label(m, "sponsor_menu.btn_sponsor_choose", "UPGRADES:CHOOSE", true);
  m.button("sponsor_menu.btn_sponsor_close", 286, 206, 80, 36, sponsorPageCloseScript());
  label(m, "sponsor_menu.btn_sponsor_close", "MENU_TEXTS:BACK", true);
  // The movie's own helpers, not ones the game calls. The chosen sponsor's page is 0 while
  // none is chosen; the list's first free entry (count + 1) selects none.
  m.frameScript("", 1,
                "function sponsor_open() { " + showShop(false) +
                    " var s = {}; _root.sponsor = s; _root.sponsor_count = GetNumberSponsor();"
                    " var state = GetCurrentSponsor(s); _root.sponsor_chosen = 0;"
                    " if (state == 5) { _root.sponsor_chosen = s.sponsor_page; }"
                    " _root.sponsor_keep(); _root.sponsor_show(); }"
                    " function sponsor_keep() { if (_root.sponsor_chosen > 0) { SetCurrentSponsor(_root.sponsor_chosen); }"
                    " else { if (_root.sponsor_count < 7) { SetCurrentSponsor(_root.sponsor_count + 1); } } }"
                    " function sponsor_show() { var s = _root.sponsor; var p = _root.sponsor_menu;"
                    " p.cie_text = getString('UPGRADES:NO_SPONSOR'); p.brand_text = ''; p.slogan_text = '';"
                    " p.desc_a_text = ''; p.desc_b_text = ''; p.page_text = ''; p.chosen_text = '';"
                    " if (s.sponsor_id > -1) { p.cie_text = s.sponsor_cie; p.brand_text = s.sponsor_brand;"
                    " p.slogan_text = s.sponsor_slogan; p.desc_a_text = s.sponsor_descA; p.desc_b_text = s.sponsor_descB;"
                    " p.page_text = s.sponsor_page + ' / ' + _root.sponsor_count;"
                    " if (s.sponsor_page == _root.sponsor_chosen) { p.chosen_text = getString('UPGRADES:CHOSEN'); } } }");
}

std::string sponsorPageCloseScript() { return showShop(true); }

}  // namespace menusample
}  // namespace kestrtest
