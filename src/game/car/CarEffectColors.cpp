/*
 * Constant colour and texture tables indexed by nitro level, plus two writable material globals.
 */
#include "game/car/CarEffectColors.h"

const float NITRO_FLAME_1_COLOR[4] = {0.455f, 0.313f, 1.0f, 1.0f};
const float NITRO_FLAME_2_COLOR[4] = {0.39f, 1.0f, 0.47f, 1.0f};
const float NITRO_FLAME_3_COLOR[4] = {0.125f, 0.47f, 1.0f, 1.0f};
const float* const aNitroBoostColors[3] = {NITRO_FLAME_1_COLOR, NITRO_FLAME_2_COLOR, NITRO_FLAME_3_COLOR};
// Levels 0 and 1 nearly match their flames times 255 (0.455 gives 116); level 2 is paler, red 84
// against 32.
const uint8_t aNitroTrailColors[3][4] = {{116, 80, 255, 255}, {100, 255, 120, 255}, {84, 157, 231, 255}};
// Level n reads entries 2n and 2n + 1.
const float aNitroBoostOffsets[6] = {0.1171875f, 0.234375f, 0.44921875f, 0.56640625f, 0.78125f, 0.8984375f};
const uint8_t ADRENALINE_NITRO_TRAIL_COLOR[4] = {0, 100, 255, 255};
const uint8_t ADRENALINE_SKID_MARK_COLOR[4] = {200, 10, 10, 100};

float g_SpecularPower = 10.0f;
float g_Contrast = 1.0f;
