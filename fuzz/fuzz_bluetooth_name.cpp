// Bluetooth device names from outside bytes: ParseBluetoothDeviceName on the whole input,
// and the 260-byte device-found and peer-lost event data handed to a searching provider.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "net/matching/CMatchingBluetooth.h"
#include "net/transport/CBluetoothSocket.h"

namespace {

class SearchingBluetooth : public CMatchingBluetooth {
 public:
  SearchingBluetooth() {
    // The base's static instance points at this object only while it lives; the destructor resets
    // it, so no run leaves a dangling pointer.
    SetInstance(this);
    m_active = true;
    m_discoveryActive = true;
  }
  ~SearchingBluetooth() override { SetInstance(nullptr); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const tMatchingPeer peer = CMatchingBluetooth::ParseBluetoothDeviceName(std::string(reinterpret_cast<const char*>(data), size));
  CMatchingBluetooth::GenerateBluetoothDeviceName(peer);
  SearchingBluetooth provider;
  uint8_t event[CMatchingBluetooth::DEVICE_EVENT_SIZE] = {};
  // Shorter input leaves the tail zero and longer input is cut: 10 bytes give 10 copied and the
  // rest zero.
  std::memcpy(event, data, size < sizeof event ? size : sizeof event);
  CBluetoothSocketAbstract::s_eventQueue.AddEvent(CMatchingBluetooth::EVENT_DEVICE_FOUND, event, sizeof event);
  // The same event again with the input's own length, so sizes below and above the fixed block,
  // even 0, are queued too.
  CBluetoothSocketAbstract::s_eventQueue.AddEvent(CMatchingBluetooth::EVENT_DEVICE_FOUND, data, static_cast<int>(size));
  CBluetoothSocketAbstract::s_eventQueue.AddEvent(CMatchingBluetooth::EVENT_PEER_LOST, event, sizeof event);
  CBluetoothSocketAbstract::s_eventQueue.AddEvent(CMatchingBluetooth::EVENT_DEVICE_LOST, data, static_cast<int>(size < 4 ? size : 4));
  provider.Update();
  provider.GetRoomList();
  // The queue and the name table are static and outlive the provider, so both are emptied to keep
  // one input from affecting the next.
  CBluetoothSocketAbstract::s_eventQueue.Clear();
  CMatchingBluetooth::s_peerNames.clear();
  return 0;
}
