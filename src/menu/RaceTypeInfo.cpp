#include "menu/RaceTypeInfo.h"

// By race type and the button that chooses it.
const sRaceTypeInfo aRaceTypeInfoData[RACE_TYPE_COUNT] = {
    {true, true, 1, 2},    // 0 "btn_normal_race"
    {true, true, 1, 4},    // 1 "btn_last_man_standing"
    {false, false, 3, 2},  // 2 "btn_time_attack"
    {false, true, 1, 2},   // 3 "btn_duel"
    {false, false, 7, 2},  // 4 "btn_under_pressure"
    {false, false, 6, 3},  // 5 "btn_beat_them_all"
    {false, false, 0, 0},  // 6 no button
    {false, false, 0, 0},  // 7 no button
    {false, false, 5, 3},  // 8 "btn_collector"
    {false, false, 8, 3},  // 9 "btn_drift_challenge"
};
