// The effect colours and texture bands of the race cars' nitro flames and trails, and the
// two material globals their graphic update writes when they change.
#pragma once

#include <cstdint>

extern const float NITRO_FLAME_1_COLOR[4];
extern const float NITRO_FLAME_2_COLOR[4];
extern const float NITRO_FLAME_3_COLOR[4];
// The flame colours in level order 0, 1, 2.
extern const float* const aNitroBoostColors[3];
// Bytes red, green, blue, alpha per level.
extern const uint8_t aNitroTrailColors[3][4];
// Two floats per level: the band of the shared trail texture.
extern const float aNitroBoostOffsets[6];
extern const uint8_t ADRENALINE_NITRO_TRAIL_COLOR[4];
extern const uint8_t ADRENALINE_SKID_MARK_COLOR[4];

extern float g_SpecularPower;  // 10.0 by default
extern float g_Contrast;       // 1.0 by default
