// The camera variant of the common game header: the minimal statics (GameHeader.h) plus
// the game camera's fixed tuning, read-only: the camera position presets aCamPosData,
// indexed by eCamPositions (40 means no preset), the camera's tuning vectors and the
// crash times. Distances are world units of the track scene, angles degrees, times
// milliseconds.
//
//   const SCamPosData& chase = aCamPosData[3];   // the camera's preset when it is made
//   if (!chase.showCar) ...                      // the player's car is hidden
//
// One instance of each value (constexpr), so no file sees it before it is set.
#pragma once

#include <cstdint>

#include "core/vector3d.h"
#include "platform/hub/GameHeader.h"

// One camera position preset.
struct SCamPosData {
  float fov;   // vertical field of view
  float roll;  // of the up vector about the viewing axis
  // Camera and look-at offsets in the chase heading frame: x sideways, y up, z along the
  // heading (negative is behind the car).
  strova::core::vector3d<float> position;
  strova::core::vector3d<float> target;
  uint8_t flag;     // copied with the row into a blend start; nothing depends on it
  uint8_t springs;  // 1: the chase springs move the camera with this preset
  uint8_t showCar;  // 1: the player's car is drawn with this preset
};

typedef int eCamPositions;
inline constexpr eCamPositions CAM_POSITION_COUNT = 40;  // also "no preset"

// Rows 33 to 39 are all zeros; nothing selects them.
inline constexpr SCamPosData aCamPosData[CAM_POSITION_COUNT] = {
    {70, 0, {0, 100, 50}, {0, 0, 300}, 0, 0, 1},  // 0
    {70, 0, {10, 102.5, 10}, {0, 0, 300}, 0, 0, 1},  // 1
    {70, 0, {0, 160, -40}, {0, 0, 300}, 0, 0, 1},  // 2
    {60, 0, {0, 200, -480}, {0, 130, 305}, 1, 1, 1},  // 3
    {60, 0, {0, 200, -600}, {0, 130, 305}, 1, 1, 1},  // 4
    {40, 0, {0, 150, -440}, {0, 20, 305}, 0, 0, 1},  // 5
    {60, 0, {0, 90, 200}, {0, 90, 2000}, 1, 0, 0},  // 6
    {70, 0, {0, 1000, 0}, {0, 140, 300}, 0, 0, 1},  // 7
    {70, 0, {0, 2500, 0}, {0, 140, 700}, 0, 0, 1},  // 8
    {70, 0, {0, 4000, 0}, {0, 140, 1000}, 0, 0, 1},  // 9
    {45, -10, {-125, 100, -400}, {25, 75, 100}, 0, 0, 1},  // 10
    {80, -15, {-170, 70, -240}, {-70, 50, 310}, 0, 0, 1},  // 11
    {30, -20, {80, 100, -450}, {0, 0, 600}, 0, 0, 1},  // 12
    {45, 0, {-200, 100, 350}, {500, 140, -440}, 0, 0, 1},  // 13
    {45, 0, {50, 75, 450}, {-250, 125, -200}, 0, 0, 1},  // 14
    {70, 0, {0, 100, 270}, {0, 0, 0}, 0, 0, 1},  // 15
    {85, 20, {150, 150, -270}, {0, 0, -100}, 0, 0, 1},  // 16
    {45, 10, {-420, 300, 650}, {0, 75, 150}, 0, 0, 1},  // 17
    {45, -15, {75, 75, 400}, {75, 125, -300}, 0, 0, 1},  // 18
    {45, 0, {150, 75, 450}, {-250, 125, -200}, 0, 0, 1},  // 19
    {45, 10, {150, 200, -500}, {50, 100, 0}, 0, 0, 1},  // 20
    {30, -10, {-175, 75, 300}, {1, 100, 50}, 0, 0, 1},  // 21
    {45, -20, {-175, 75, 300}, {1, 100, 50}, 0, 0, 1},  // 22
    {70, -5, {50, 75, 300}, {1, 1, 1}, 0, 0, 1},  // 23
    {70, -5, {175, 100, 275}, {1, 1, 1}, 0, 0, 1},  // 24
    {60, -5, {150, 100, -350}, {1, 1, 1}, 0, 0, 1},  // 25
    {60, -5, {1, 200, -350}, {1, 1, 1}, 0, 0, 1},  // 26
    {70, 0, {100, 250, -1000}, {1, 1, 1}, 0, 0, 1},  // 27
    {45, 0, {200, 40, -100}, {50, 40, 100}, 0, 0, 1},  // 28
    {45, 0, {200, 40, 0}, {50, 40, 100}, 0, 0, 1},  // 29
    {35, 15, {150, 50, 0}, {0, 75, 250}, 0, 0, 1},  // 30
    {35, 15, {150, 50, -100}, {0, 75, 250}, 0, 0, 1},  // 31
    {60, 0, {0, 200, -380}, {0, 130, 305}, 1, 1, 1},  // 32
    {0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0},  // 33
    {0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0},  // 34
    {0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0},  // 35
    {0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0},  // 36
    {0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0},  // 37
    {0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0},  // 38
    {0, 0, {0, 0, 0}, {0, 0, 0}, 0, 0, 0},  // 39
};

// World up, where every up-vector computation starts.
inline constexpr strova::core::vector3d<float> DEFAULT_UP(0, 1, 0);
// Chase position offsets reached while a nitro boost runs, nitro levels 0 to 2.
inline constexpr strova::core::vector3d<float> CAM_NITRO_POS_OFFSET_1(0, 10, -15);
inline constexpr strova::core::vector3d<float> CAM_NITRO_POS_OFFSET_2(0, 10, -25);
inline constexpr strova::core::vector3d<float> CAM_NITRO_POS_OFFSET_3(0, 0, -10);
// Shake amplitudes (pitch, yaw, roll) at the start of a boost, levels 0 to 2.
inline constexpr strova::core::vector3d<float> CAM_SHAKE_NITRO_BOOST_1(0.1f, 2.5f, 0);
inline constexpr strova::core::vector3d<float> CAM_SHAKE_NITRO_BOOST_2(0.2f, 3.5f, 0);
inline constexpr strova::core::vector3d<float> CAM_SHAKE_NITRO_BOOST_3(0.3f, 4, 0);
// Shake amplitudes from 1500 ms into a boost on, levels 0 to 2.
inline constexpr strova::core::vector3d<float> CAM_SHAKE_NITRO_RESIDUAL_1(0.25f, 0, 0);
inline constexpr strova::core::vector3d<float> CAM_SHAKE_NITRO_RESIDUAL_2(0.5f, 0, 0);
inline constexpr strova::core::vector3d<float> CAM_SHAKE_NITRO_RESIDUAL_3(0.65f, 0, 0);
// High-speed jitter amplitude per axis, reached at speed 400.
inline constexpr strova::core::vector3d<float> CAM_DISPLACEMENT_MAX(9, 0, 6);

// Crash times, ms.
inline constexpr int CRASHCAM_TOTAL_TIME = 2500;     // the player's crash camera
inline constexpr int TAKEDOWNCAM_TOTAL_TIME = 2000;  // the take-down camera of an AI car
inline constexpr int CRASHAI_TOTAL_TIME = 3000;      // a race car's crash
inline constexpr int CRASHTRAFFIC_TOTAL_TIME = 2000; // a traffic car's crash
