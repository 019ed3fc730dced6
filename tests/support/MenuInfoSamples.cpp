#include "MenuInfoSamples.h"

#include <string>

#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

void infoResetQuestion(MenuMovieWriter& m) {
  // The pages beside the list share one place, and no text of one lies over another's:
  // the question takes the band of the answers, which move under the page's box, on a
  // strip of its colour.
  m.clip("menu_Reset.strip", 0, 200, 260, 44, 0x402020);
  m.text("menu_Reset", "txt_question", "question_text", "MENU_TEXTS:RESET_QUESTION", 10, 102, 240, 32);
  m.button("menu_Reset.btn_no", 140, 204, 100, 36, "_root.popMenu();");
  label(m, "menu_Reset.btn_no", "MENU_TEXTS:NO");
}

void infoCredits(MenuMovieWriter& m) {
  // The lines under the title, inside the page's box.
  std::string show = "var c = GetCreditsString().split('\\n\\n\\n'); _root.menu_About.credits_text = c[0];";
  for (int line = 1; line < 3; ++line) {
    const std::string n = std::to_string(line);
    m.text("menu_About", "txt_credits_" + n, "credits_" + n, "", 10, 20 + 34 * line, 240, 24);
    show += " _root.menu_About.credits_" + n + " = c[" + n + "];";
  }
  m.frameScript("", 1, "function show_credits() { " + show + " }");
}

}  // namespace menusample
}  // namespace kestrtest
