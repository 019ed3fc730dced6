// CMatchingBluetooth: two-device rooms over Bluetooth. It keeps the local-network
// provider's room list, room state, member directory and slot 0 data, but a server puts
// its room into its Bluetooth device name and searching devices read the names the
// Bluetooth layer reports ("Kart|m=1|i_1=5|i_3=1|b_3=Bob|": prefix, host member id,
// integer attributes 1 to 7, byte strings 3 and 4). Rooms come and go with the layer's
// device-found, device-lost and peer-lost events; on a platform without Bluetooth none
// ever arrive.
#pragma once

#include "net/matching/CMatchingLocal.h"

#include <map>
#include <string>

class CMatchingBluetooth : public CMatchingLocal {
 public:
  enum {
    EVENT_DEVICE_FOUND = 0x1000001,
    EVENT_DEVICE_LOST = 0x1000002,
    EVENT_PEER_LOST = 0x1000004,
    EVENT_UNAVAILABLE = 0x1000006,
    DEVICE_EVENT_SIZE = 260,
    DEVICE_NAME_SIZE = 256,
    MAX_NUMBER_TEXT = 31
  };

  int Initialize(int maxMembers, std::string name);
  int Initialize(int maxMembers) override;
  int Terminate() override;
  int Update() override;
  int SearchRoomInternal(CRoomSearchFilter& filter, bool restart, unsigned char flags) override;
  int CreateJoinRoomInternal(bool visible, CRoomAttributes& attributes) override;
  int JoinRoomInternal(unsigned long long room) override;
  int LeaveRoom() override;
  tTRANSPORT_TYPE GetTransportType(tPROTOCOL_TYPE protocol) override;

  void SetServerBroadcast();
  static std::string GenerateBluetoothDeviceName(const tMatchingPeer& peer);
  static tMatchingPeer ParseBluetoothDeviceName(std::string name);
  void AddBluetoothServer(int member, int room, tMatchingPeer peer);

  bool IsLeavePending() const { return m_leavePending; }

  static std::map<unsigned, std::string> s_peerNames;

 private:
  void ProcessBluetoothEvents();
  void CheckLeavePending();
  void TakeOverWithoutMessage();
  void DeviceFound(const uint8_t* data);
  void DeviceLost(uint32_t peer);
  void PeerLost(uint32_t peer);
  void RemoveRoom(uint32_t peer);
  static CNetworkId PeerNetworkId(uint32_t peer);

  std::string m_deviceNamePrefix;
  bool m_leavePending = false;
};
