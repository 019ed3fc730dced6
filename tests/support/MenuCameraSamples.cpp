#include "MenuCameraSamples.h"

#include <string>

#include "MenuSampleParts.h"

namespace kestrtest {
namespace menusample {

void optionsCameraRow(MenuMovieWriter& m) {
  // The step goes through the game like the page's other rows: the option is reported, the
  // game applies and saves it, and the page reads back what the game holds.
  const auto step = [](int by) {
    return "var o = {}; getGameData('Option Menu', o); "
           "setGameData('Option Menu', {camera_type: (o.camera_type + " + std::to_string(by) +
           ") % 3}); _root.show_options();";
  };
  m.button("btn_camera_prev", 40, 445, 100, 50, step(2));
  label(m, "btn_camera_prev", "MENU_TEXTS:PREV");
  m.text("", "txt_camera_value", "camera_value", "", 150, 454, 290, 32);
  m.button("btn_camera_next", 450, 445, 100, 50, step(1));
  label(m, "btn_camera_next", "MENU_TEXTS:NEXT");
  // The names are asked again at every showing: the game gives them in its current language.
  m.frameScript("", 1,
                "function camera_show(o) { var l = []; GetCameraSettings(l); var c = l[o.camera_type]; "
                "_root.camera_value = ''; if (!(undefined == c)) { _root.camera_value = c.text; } }");
}

}  // namespace menusample
}  // namespace kestrtest
