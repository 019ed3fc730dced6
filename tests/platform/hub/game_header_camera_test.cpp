/*
 * Pins chosen rows of the camera preset table and totals its flags over all rows, so that a
 * changed flag in a row not named here can show up too.
 */
#include <gtest/gtest.h>

#include "platform/hub/GameHeaderCamera.h"

TEST(GameHeaderCamera, PresetsOfTheChaseCameraAndTheRowsNothingSelects) {
  const SCamPosData& chase = aCamPosData[3];
  EXPECT_EQ(60.0f, chase.fov);
  EXPECT_EQ(0.0f, chase.roll);
  EXPECT_EQ(strova::core::vector3d<float>(0, 200, -480), chase.position);
  EXPECT_EQ(strova::core::vector3d<float>(0, 130, 305), chase.target);
  EXPECT_EQ(1, chase.flag);
  EXPECT_EQ(1, chase.springs);
  EXPECT_EQ(1, chase.showCar);
  EXPECT_EQ(102.5f, aCamPosData[1].position.Y);
  EXPECT_EQ(strova::core::vector3d<float>(500, 140, -440), aCamPosData[13].target);
  int hiding = 0, flagged = 0, sprung = 0;
  for (int row = 0; row < CAM_POSITION_COUNT; ++row) {
    // The limit keeps the unused rows from 33 on out of this count.
    hiding += aCamPosData[row].showCar == 0 && row < 33;
    // Summing counts rows only while a set flag is exactly 1.
    flagged += aCamPosData[row].flag;
    sprung += aCamPosData[row].springs;
  }
  EXPECT_EQ(1, hiding);
  EXPECT_EQ(0, aCamPosData[6].showCar) << "preset 6 is the one that hides the car";
  EXPECT_EQ(4, flagged);  // rows 3, 4, 6 and 32
  EXPECT_EQ(3, sprung);   // rows 3, 4 and 32
  // A preset added at row 33 or later has to move this start.
  for (int row = 33; row < CAM_POSITION_COUNT; ++row) {
    EXPECT_EQ(0.0f, aCamPosData[row].fov) << row;
    EXPECT_EQ(strova::core::vector3d<float>(), aCamPosData[row].position) << row;
    EXPECT_EQ(strova::core::vector3d<float>(), aCamPosData[row].target) << row;
  }
}
