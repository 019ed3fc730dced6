// One player of a networked race: a human of the room or one of the host's AI cars, with
// the car it drives and that car's replicated state. Owned by the network manager.
#pragma once

#include "net/game/NetCarStruct.h"

#include <cstdint>

struct PlayerInfo {
  PlayerInfo();

  int32_t m_id;  // member id; for an AI car its index among the AI cars
  char m_name[16];
  int32_t m_carId;
  uint32_t m_colours[3];  // 0xRRGGBB each
  int32_t m_decal;
  int32_t m_gridSlot;
  int32_t m_carIndex;  // among the race cars, set by the track scene
  bool m_lobbyReadySent;
  bool m_loaded;
  bool m_simulatesAI;
  bool m_finished;
  int32_t m_controlSettings[9];
  int32_t m_pingCount;
  NetCarStruct m_car;
  int32_t m_upgrades[10];
  int32_t m_experiencePoints;
};

// The AI cars of the next race: the payload of the lobby-ready message and the tail of
// the load-race message.
struct NetAIPlayers {
  int32_t count = 0;
  int32_t carIds[6] = {0, 0, 0, 0, 0, 0};
};

// The race result table: six rows and the two finish counters.
struct NetRaceResult {
  char names[6][16];
  int32_t times[6];  // -1 no time yet, 0 left the race, above 0 the race time in ms
  int32_t ids[6];    // member id, minus the car index of an AI car, -1 an empty row
  int32_t experience[6];
  int32_t finishedCount;
  int32_t humanFinishedCount;
};
