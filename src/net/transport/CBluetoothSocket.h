// The Bluetooth socket layer. This platform has none: every operation does nothing and
// reports that there is nothing (no connection, no data, no peer). A platform with a
// Bluetooth layer implements CBluetoothSocket's operations (channels under a session and
// device name, per-peer send and receive, peer ids and names, server or client, broadcast),
// posts its events to s_eventQueue and advertises s_DisplayName.
#pragma once

#include "net/core/EventQueue.h"

#include <string>

enum _BLUETOOTH_EVENTS { BLUETOOTH_EVENT_BASE = 0x1000000 };
enum _tBLUETOOTH_SESSION { BLUETOOTH_SESSION_DEFAULT = 0 };

class CBluetoothSocketAbstract {
 public:
  virtual int SetSocketOptions(unsigned int) { return 0; }
  virtual int GetSocketError() { return 0; }
  virtual int WouldBlock() { return 0; }
  virtual ~CBluetoothSocketAbstract() = default;
  virtual bool IsConnected() const = 0;
  virtual bool IsConnecting() const { return false; }
  virtual int OpenReliable(const std::string& name, unsigned int channel, bool listen) = 0;
  virtual int OpenUnreliable(const std::string& name, unsigned int channel, bool listen) = 0;
  virtual int Close() = 0;
  virtual void Terminate() {}
  virtual int Connect(unsigned int peer) = 0;
  virtual int Send(const void* data, int length) = 0;
  virtual int SendTo(unsigned int peer, const void* data, int length) = 0;
  virtual int Receive(char* buffer, int size) = 0;
  virtual int ReceiveFrom(unsigned int peer, char* buffer, int size) = 0;
  virtual unsigned int GetLocalPeerId() const = 0;
  virtual unsigned int GetRemotePeerId() const = 0;
  virtual std::string GetRemoteDeviceName() const = 0;
  virtual void StartBroadcast() = 0;
  virtual void StopBroadcast() = 0;
  virtual bool IsPeer() const = 0;
  virtual bool IsClient() const = 0;
  virtual bool IsServer() const = 0;
  virtual void UpdateConnecting() {}

  static std::string GetDeviceNameByPeerId(unsigned int) { return std::string(); }

  static CEventQueue<_BLUETOOTH_EVENTS, 20u> s_eventQueue;
  static std::string s_DisplayName;

 protected:
  std::string m_deviceName;
};

class CBluetoothSocket : public CBluetoothSocketAbstract {
 public:
  bool IsConnected() const override { return false; }
  int OpenReliable(const std::string&, unsigned int, bool) override { return 0; }
  int OpenUnreliable(const std::string&, unsigned int, bool) override { return 0; }
  int Close() override { return 0; }
  int Connect(unsigned int) override { return 0; }
  int Send(const void*, int) override { return 0; }
  int SendTo(unsigned int, const void*, int) override { return 0; }
  int Receive(char*, int) override { return 0; }
  int ReceiveFrom(unsigned int, char*, int) override { return 0; }
  unsigned int GetLocalPeerId() const override { return 0; }
  unsigned int GetRemotePeerId() const override { return 0; }
  std::string GetRemoteDeviceName() const override { return std::string(); }
  void StartBroadcast() override {}
  void StopBroadcast() override {}
  bool IsPeer() const override { return false; }
  bool IsClient() const override { return false; }
  bool IsServer() const override { return false; }
  void RestartBluetooth() {}
  int DisconnectFromAllPeers() { return 1; }
};
