/*
 * Declares the fifteen car members in the index order that sender and receiver must share.
 */
#include "net/game/NetCarStruct.h"

NetCarStruct::NetCarStruct() {
  for (auto& member : m_position) DeclareMember(&member);
  for (auto& member : m_velocity) DeclareMember(&member);
  DeclareMember(&m_yaw);
  DeclareMember(&m_yawRate);
  DeclareMember(&m_input);
  for (auto& member : m_inputValues) DeclareMember(&member);
}
