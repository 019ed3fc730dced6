// Per race type (eRaceType 0-9): whether the race car's mesh part 40 may show, which
// outro scene the race loads, and which two HUD panels the race state shows. Panel kinds:
// 0 none, 1 position and player count, 2 lap and lap count, 3 race timer, 4 timer of a
// second form, 5 and 6 takedown counts, 7 remaining life, 8 drift score.
#pragma once

enum { RACE_TYPE_COUNT = 10 };

struct sRaceTypeInfo {
  bool showPart40;
  bool winOutro;  // the race loads "outro.bdae", otherwise "outronowin.bdae"
  int hudPanel1;
  int hudPanel2;
};

extern const sRaceTypeInfo aRaceTypeInfoData[RACE_TYPE_COUNT];
