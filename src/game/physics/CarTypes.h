// The kinds that name a car across the game: who drives it, what it is, its nitro level
// and its crash type.
#pragma once

// 0 the local player, 1 an AI driver, 2 a remote human, 3 a remote AI car of the host,
// 4 frozen, 5 a display car of the menus, 6 keep the control object the car has.
enum eControlType : int {
  CONTROL_PLAYER = 0,
  CONTROL_AI = 1,
  CONTROL_REMOTE_HUMAN = 2,
  CONTROL_REMOTE_AI = 3,
  CONTROL_FROZEN = 4,
  CONTROL_DISPLAY = 5,
  CONTROL_KEEP = 6,
};

enum CARTYPE : int { CARTYPE_RACE = 0, CARTYPE_TRAFFIC = 1 };

// -1 none, 0 to 2 the nitro stages.
enum eNitroLevel : int { NITRO_NONE = -1, NITRO_LEVEL_0 = 0, NITRO_LEVEL_1 = 1, NITRO_LEVEL_2 = 2 };

// 0 none, 1 hard wall hit, 2 wall scraping, 3 crash surface, 4 car against car, 8 taken down.
enum eCrashType : int {
  CRASH_NONE = 0,
  CRASH_WALL_HIT = 1,
  CRASH_WALL_SCRAPE = 2,
  CRASH_SURFACE = 3,
  CRASH_CAR = 4,
  CRASH_TAKEDOWN = 8,
};
