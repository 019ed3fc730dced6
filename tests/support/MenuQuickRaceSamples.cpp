#include "MenuQuickRaceSamples.h"

namespace kestrtest {
namespace menusample {

void quickRaceDesk(MenuMovieWriter& m) {
  m.text("", "txt_desk_type", "desk_type", "", 40, 60, 340, 40);
  m.text("", "txt_desk_track", "desk_track", "", 40, 110, 340, 40);
  // The race types by number, as the game counts them; a type without a name shows none.
  m.frameScript("", 1,
                "_root.race_type_keys = ['General:RACE_TYPE_0', 'General:RACE_TYPE_1', 'General:RACE_TYPE_2', "
                "'General:RACE_TYPE_3', 'General:RACE_TYPE_4', 'General:RACE_TYPE_5', '', '', 'General:RACE_TYPE_8', "
                "'General:RACE_TYPE_9']; "
                "function show_desk() { var key = _root.race_type_keys[getRaceType()]; _root.desk_type = ''; "
                "if (!(undefined == key)) { if (!(key == '')) { _root.desk_type = getString(key); } } "
                "var track = getRaceTrackString(); _root.desk_track = ''; "
                "if (!(undefined == track)) { _root.desk_track = track; } }");
}

}  // namespace menusample
}  // namespace kestrtest
