// The replicated state of one car in a networked race and the input record of its
// driver. NetCarStruct's fifteen 32-bit members go out in this order:
//
//   0, 1, 2   position x, y, z           3, 4, 5   velocity x, y, z (units per second)
//   6         yaw (radians)               7         yaw rate
//   8         the driver's input word     9 to 14   the six input values of NetCarInput
//
// Each member's SetValue marks it changed only when the value differs, so a car that
// fills the structure every frame sends only what moved. The cars fill and apply members
// 0 to 7, the car control members 8 to 14; when they are sent is network play's.
//
//   NetCarStruct state;
//   sender.BuildCarState(state);      // members 0 to 7
//   receiver.HandleCarState(state);
#pragma once

#include "net/core/NetStruct.h"
#include "net/core/NetStructMembers.h"

// One driver's input: the held game-pad action word, the raw accelerometer, the
// gyroscope's fourth and fifth values and the on-screen wheel's steering (radians).
struct NetCarInput {
  int m_actionBits = 0;
  float m_accelX = 0.0f;
  float m_accelY = 0.0f;
  float m_accelZ = 0.0f;
  float m_gyro4 = 0.0f;
  float m_gyro5 = 0.0f;
  float m_steering = 0.0f;
};

class NetCarStruct : public NetStruct {
 public:
  enum { MEMBER_COUNT = 15 };
  NetCarStruct();

  NetStructFloat m_position[3];
  NetStructFloat m_velocity[3];
  NetStructFloat m_yaw;
  NetStructFloat m_yawRate;
  NetStructInt<32u> m_input;
  NetStructFloat m_inputValues[6];  // accelerometer x, y, z, gyroscope 4, 5, steering
};
