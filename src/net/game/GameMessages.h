// The sixteen game messages: fixed payloads of 32-bit little-endian fields (bytes where
// stated) behind the message header, registered by name in every source file that
// includes this header, in the order that fixes their type ids 0 to 15. All route to their
// destination mask and are reliable; only MsgCarControl and MsgLoadRace reach their
// sender too (loopback).
//
//   MsgSetLap* lap = static_cast<MsgSetLap*>(CMessage::CreateMessage("MsgSetLap", true));
//   lap->Set(0, 2);                       // own car, lap 2
//   CMessaging::Get()->SendMsg(lap);      // the messaging owns it from here
//
// Messages come from CustomAlloc and go back through CustomFree (GetNewInstance).
#pragma once

#include "kestrbase/memory/CustomAlloc.h"
#include "net/message/CMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

// The allocation and the standard parts of a game message class with payload type P.
#define KESTR_GAME_MESSAGE(Name, P, loopbackFlag)                                                 \
 public:                                                                                          \
  explicit Name(bool assignSerial) : CMessage(#Name, assignSerial) { SetGameProperties(); }       \
  static void* operator new(size_t size) noexcept { return CustomAlloc(static_cast<unsigned>(size)); } \
  static void* operator new(size_t, void* place) noexcept { return place; }                       \
  static void operator delete(void* block) { CustomFree(block); }                                 \
  static const char* TypeName() { return #Name; }                                                 \
  void* GetDataPtr() override { return &m_data; }                                                 \
  void SetProperties() override { SetGameProperties(); }                                          \
  uint32_t GetDataSize() override { return sizeof(P); }                                           \
  P m_data;                                                                                       \
                                                                                                  \
 private:                                                                                         \
  void SetGameProperties() {                                                                      \
    m_typeName = #Name;                                                                           \
    m_routing = ROUTING_DESTINATIONS;                                                             \
    m_urgent = false;                                                                             \
    m_loopback = loopbackFlag;                                                                    \
  }                                                                                               \
                                                                                                  \
 public:

struct tMsgCarControlData {
  int32_t memberId;
  int32_t settings[9];  // the car-control settings as the car-control component sets them up
  int32_t tuning[10];   // the car's tuning levels (car information entries 47 to 56)
};
struct tMsgCarInputData {
  int32_t memberId;
  int32_t input[7];
};
struct tMsgCarStateData {
  int32_t memberId;
  float position[3];
  int32_t values[3];
  float heading;
  int32_t value;
};
struct tMsgLoadRaceData {
  uint8_t memberIds[6];  // in the host's player-list order
  uint8_t grid[6];       // grid position of each of those players
  int32_t aiCount;
  int32_t aiCarIds[6];
};
struct tMsgLobbyReadyData {
  int32_t aiCount;
  int32_t aiCarIds[6];
};
struct tMsgMemberData {
  int32_t memberId;
};
struct tMsgLobbyUserInfoData {
  char name[16];  // zero-padded; no terminator at 16 characters or more
  int32_t carId;
  int32_t colour1;
  int32_t colour2;
  int32_t colour3;
  int32_t decal;
  int32_t experience;    // -1 outside the online lobby
  int32_t ready;         // 1 outside the online lobby
  int32_t gameStarting;  // 0 outside the online lobby
};
struct tMsgWordData {
  int32_t value;
};
struct tMsgByteData {
  uint8_t value;
};
struct tMsgTotalTimeData {
  int32_t finisher;  // a player's member id, or minus the car index of a computer-driven car
  int32_t totalTimeMs;
};
struct tMsgSetNitroLevelData {
  int32_t level;
  int32_t carIndex;  // 0: the sender's own player car
};
struct tMsgSetLapData {
  int32_t carIndex;  // 0: the sender's own player car
  int32_t lap;
};

class MsgCarControl : public CMessage {
  KESTR_GAME_MESSAGE(MsgCarControl, tMsgCarControlData, true)
};
class MsgCarInput : public CMessage {
  KESTR_GAME_MESSAGE(MsgCarInput, tMsgCarInputData, false)
};
class MsgCarState : public CMessage {
  KESTR_GAME_MESSAGE(MsgCarState, tMsgCarStateData, false)
};
class MsgLoadRace : public CMessage {
  KESTR_GAME_MESSAGE(MsgLoadRace, tMsgLoadRaceData, true)
};
class MsgLobbyReady : public CMessage {
  KESTR_GAME_MESSAGE(MsgLobbyReady, tMsgLobbyReadyData, false)
};
class MsgGetLobbyUserInfo : public CMessage {
  KESTR_GAME_MESSAGE(MsgGetLobbyUserInfo, tMsgMemberData, false)
};
class MsgLobbyUserInfo : public CMessage {
  KESTR_GAME_MESSAGE(MsgLobbyUserInfo, tMsgLobbyUserInfoData, false)
  // At most the first 16 bytes of the name, zero-padded.
  void SetName(const char* name) {
    std::memset(m_data.name, 0, sizeof m_data.name);
    if (name != nullptr) std::memcpy(m_data.name, name, strnlen(name, sizeof m_data.name));
  }
};
class MsgPauseGame : public CMessage {
  KESTR_GAME_MESSAGE(MsgPauseGame, tMsgWordData, false)
};
class MsgQuitToLobby : public CMessage {
  KESTR_GAME_MESSAGE(MsgQuitToLobby, tMsgWordData, false)
};
class MsgResumeGame : public CMessage {
  KESTR_GAME_MESSAGE(MsgResumeGame, tMsgWordData, false)
};
class MsgSkipTrackPreview : public CMessage {
  KESTR_GAME_MESSAGE(MsgSkipTrackPreview, tMsgByteData, false)
};
class MsgStartRace : public CMessage {
  KESTR_GAME_MESSAGE(MsgStartRace, tMsgWordData, false)
};
class MsgSyncPing : public CMessage {
  KESTR_GAME_MESSAGE(MsgSyncPing, tMsgMemberData, false)
};
class MsgTotalTime : public CMessage {
  KESTR_GAME_MESSAGE(MsgTotalTime, tMsgTotalTimeData, false)
  void Set(int32_t finisher, int32_t totalTimeMs) {
    m_data.finisher = finisher;
    m_data.totalTimeMs = totalTimeMs;
  }
};
class MsgSetNitroLevel : public CMessage {
  KESTR_GAME_MESSAGE(MsgSetNitroLevel, tMsgSetNitroLevelData, false)
  // The wire order is (level, car index); the car passes its race index and its level.
  void Set(int32_t level, int32_t carIndex) {
    m_data.level = level;
    m_data.carIndex = carIndex;
  }
};
class MsgSetLap : public CMessage {
  KESTR_GAME_MESSAGE(MsgSetLap, tMsgSetLapData, false)
  void Set(int32_t carIndex, int32_t lap) {
    m_data.carIndex = carIndex;
    m_data.lap = lap;
  }
};

static_assert(sizeof(tMsgCarControlData) == 80 && sizeof(tMsgCarInputData) == 32 && sizeof(tMsgCarStateData) == 36 &&
                  sizeof(tMsgLoadRaceData) == 40 && sizeof(tMsgLobbyReadyData) == 28 && sizeof(tMsgMemberData) == 4 &&
                  sizeof(tMsgLobbyUserInfoData) == 48 && sizeof(tMsgWordData) == 4 && sizeof(tMsgByteData) == 1 &&
                  sizeof(tMsgTotalTimeData) == 8 && sizeof(tMsgSetNitroLevelData) == 8 && sizeof(tMsgSetLapData) == 8,
              "the payload sizes of the message table");

// The factory registered for class T: the message from CustomAlloc with the class's
// properties; MsgLoadRace starts with no computer-driven cars.
template <typename T>
CMessage* GetNewInstance(bool assignSerial) {
  void* block = CustomAlloc(static_cast<unsigned>(sizeof(T)));
  if (block == nullptr) return nullptr;
  return new (block) T(assignSerial);
}

template <>
inline CMessage* GetNewInstance<MsgLoadRace>(bool assignSerial) {
  void* block = CustomAlloc(static_cast<unsigned>(sizeof(MsgLoadRace)));
  if (block == nullptr) return nullptr;
  MsgLoadRace* message = new (block) MsgLoadRace(assignSerial);
  message->m_data.aiCount = 0;
  return message;
}

namespace net {

enum { GAME_MESSAGE_COUNT = 16, GAME_MESSAGE_REGISTRATION_STEPS = 18 };

// Initialisation, the sixteen types in id order, termination: each step's result.
inline void RegisterGameMessages(uint8_t (&results)[GAME_MESSAGE_REGISTRATION_STEPS]) {
  int step = 0;
  results[step++] = static_cast<uint8_t>(CMessage::InitializeMessageRegistration());
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgCarControl", &GetNewInstance<MsgCarControl>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgCarInput", &GetNewInstance<MsgCarInput>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgCarState", &GetNewInstance<MsgCarState>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgLoadRace", &GetNewInstance<MsgLoadRace>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgLobbyReady", &GetNewInstance<MsgLobbyReady>));
  results[step++] =
      static_cast<uint8_t>(CMessage::RegisterMessageType("MsgGetLobbyUserInfo", &GetNewInstance<MsgGetLobbyUserInfo>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgLobbyUserInfo", &GetNewInstance<MsgLobbyUserInfo>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgPauseGame", &GetNewInstance<MsgPauseGame>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgQuitToLobby", &GetNewInstance<MsgQuitToLobby>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgResumeGame", &GetNewInstance<MsgResumeGame>));
  results[step++] =
      static_cast<uint8_t>(CMessage::RegisterMessageType("MsgSkipTrackPreview", &GetNewInstance<MsgSkipTrackPreview>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgStartRace", &GetNewInstance<MsgStartRace>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgSyncPing", &GetNewInstance<MsgSyncPing>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgTotalTime", &GetNewInstance<MsgTotalTime>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgSetNitroLevel", &GetNewInstance<MsgSetNitroLevel>));
  results[step++] = static_cast<uint8_t>(CMessage::RegisterMessageType("MsgSetLap", &GetNewInstance<MsgSetLap>));
  results[step++] = static_cast<uint8_t>(CMessage::TerminateMessageRegistration());
}

}  // namespace net

namespace {

// This file's registration results, filled by its static initialiser; nothing reads them.
uint8_t messageCreationMap[net::GAME_MESSAGE_REGISTRATION_STEPS];

struct GameMessageRegistration {
  GameMessageRegistration() { net::RegisterGameMessages(messageCreationMap); }
};
GameMessageRegistration s_gameMessageRegistration;

}  // namespace
