// COnline: the root of the multiplayer stack, one instance (GetOnline) created as the
// platform class COnlineImpl. It drives the stack once per frame (ReceivePackets first,
// Update after the engine step, SendPackets last), keeps the network time every room
// member shares and the core event queue through which disconnects and sign-in reach the
// game's session. Declared here because every layer asks it for time and identity; the
// body lives in root/. The frame counter and the frame's network time it advances are in
// NetFrame.h, so lower layers read them without the root.
#pragma once

#include "net/core/EventQueue.h"
#include "net/core/NetLocks.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <string>

class COnline {
 public:
  enum EVENTS {
    EVENT_SIGNED_IN = 0x500000,
    EVENT_DISCONNECTED_CAUSE = 0x500002,
    EVENT_DISCONNECTED = 0x500003,
    EVENT_NO_CONNECTION_LEFT = 0x500005
  };

  enum tDisconnectCause {
    DISCONNECT_CAUSE_NONE = 0,
    DISCONNECT_CAUSE_ROOM_ENDED = 3,
    DISCONNECT_CAUSE_HOST_TIMEOUT = 5,
    DISCONNECT_CAUSE_LOCAL_MEMBER_DROPPED = 6,
    DISCONNECT_CAUSE_BLUETOOTH = 7
  };

  // One clock exchange: the client's send time, the host's time, the client's receive time.
  struct tTimeSyncMsg {
    uint32_t clientSend;
    uint32_t host;
    uint32_t clientReceive;
  };

  virtual int64_t GetAbsoluteTime() = 0;
  virtual void DetectDisconnect() {}
  virtual ~COnline();
  virtual std::string GetPlayerName() = 0;
  virtual bool IsNetworkConnected() = 0;
  virtual bool IsAgeRestricted() { return false; }

  static COnline* GetInstance();
  static void Destroy();
  int Initialize();
  int Terminate();
  void Update(float frameTime);
  void ReceivePackets();
  void SendPackets();
  void SetIsOnlineGame(bool online);
  bool IsOnlineGame() const { return m_onlineGame; }
  bool IsServer();
  int GetLocalMemberId();
  int GetPing();
  bool IsTimeSynced();
  void SyncTime();
  void ReportDisconnect(tDisconnectCause cause, uint32_t value);
  int32_t GetNetworkTime() const { return m_networkTime; }
  // The network time now: low 32 bits of the clock minus the low 32 bits of the base.
  int32_t ComputeNetworkTime();
  int64_t GetBaseTime() const { return m_baseTime.load(); }
  static void sPacketReceiverCallback(int member, void* data, int length);
  // Sends a clock request to the host (clients only).
  void SendTimeSyncRequest();
  // Forgets the instance without running Destroy's shutdown (tests).
  static void ResetForTests();

  enum { TIME_SYNC_SIZE = 12, TIME_SYNC_SAMPLES = 20, TIME_SYNC_RETRY_MS = 1000 };

  CEventQueue<EVENTS, 0u> m_eventQueue;

 protected:
  void ProcessTimeSync(int member, uint8_t* packet);
  void AddTimeSyncSample(uint8_t* packet);

  bool m_initialized = false;
  bool m_onlineGame = false;
  int32_t m_networkTime = 0;
  // Rewritten by the receiver thread at a synchronisation, read by the render thread.
  std::atomic<int64_t> m_baseTime{0};
  uint32_t m_frameCounter = 0;
  std::atomic<int32_t> m_lastSyncRequest{0};
  std::atomic<bool> m_timeSynced{true};
  CNetMutex m_sampleLock;
  std::list<tTimeSyncMsg> m_samples;
};

COnline* GetOnline();
