// The pieces every sample menu or HUD movie is built from: button columns, the pad's
// functions, numbered parameters and functions that trace their calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MenuMovieWriter.h"

namespace kestrtest {
namespace menusample {

typedef std::unique_ptr<MenuMovieWriter> Movie;

// Buttons in a column from (x, y), each w x h, 4 pixels apart; extras[i] runs in button i's
// handler after its click is reported.
void buttonColumn(MenuMovieWriter& m, const std::vector<std::string>& paths, int x, int y, int w = 120, int h = 24,
                  const std::vector<std::string>& extras = {});
// The button's label: a text field "txt_label" inside it, bound to "label_text" and set
// from getString(key), as large as the button's height allows and small enough that a text
// as long as the key's label ("QUICK_RACE") fits its width; byText sizes it instead to the
// key's English text, filling the button's height (a label seen small, as on the monitor).
// The label is written again when the game changes the language ("onChangeLanguage").
void label(MenuMovieWriter& m, const std::string& button, const std::string& key, bool byText = false);
// A column as buttonColumn makes, each button labelled by its key (in the same order).
void labelledColumn(MenuMovieWriter& m, const std::vector<std::string>& paths, const std::vector<std::string>& keys,
                    int x, int y, int w = 120, int h = 24, bool byText = false,
                    const std::vector<std::string>& extras = {});
// The pad's five functions, empty.
void padFunctions(MenuMovieWriter& m);
// prefix0, prefix1, ... prefix<count-1>.
std::vector<std::string> params(const char* prefix, int count);
// A function that also traces its call, so a launcher's log shows what the game told the
// movie ("Multiplayer_changeSlot(0,false,Anna,...)").
void traced(MenuMovieWriter& m, const std::string& name, const std::vector<std::string>& args,
            const std::string& body = "");

}  // namespace menusample
}  // namespace kestrtest
