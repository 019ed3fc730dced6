// The rank speed ratios: for each rank-speed behaviour a table of six ranks (rows) by four
// distance classes to the player (columns: far behind, just behind, just ahead, far ahead).
// The AI's target speed is its maximum speed times the cell.
#pragma once

#include "game/ai/AIBehaviour.h"

const int AI_RANK_COUNT = 6;
const int AI_DISTANCE_CLASS_COUNT = 4;
typedef float AIRankTable[AI_RANK_COUNT][AI_DISTANCE_CLASS_COUNT];

extern const AIRankTable RANK_SPEED_RATIOS;
extern const AIRankTable RANK_SPEED_RATIOS_UNDERPRESSURE;
extern const AIRankTable RANK_SPEED_RATIOS_BEATEMALL;
extern const AIRankTable RANK_SPEED_RATIOS_DUEL;
extern const AIRankTable RANK_SPEED_START_DUEL_RATIOS;
extern const AIRankTable RANK_SPEED_START_RATIOS;
extern const AIRankTable RANK_SPEED_START_RATIOS_COLLECTOR;
extern const AIRankTable RANK_SPEED_RATIOS_START_LASTMAN;
extern const AIRankTable RANK_SPEED_RATIOS_LASTMAN;

// The table of a rank-speed behaviour (AIBHV_RANKSPEED to AIBHV_RANKSPEED_LASTMAN), null for
// any other.
const AIRankTable* GetRankSpeedTable(eAIBehaviour behaviour);
