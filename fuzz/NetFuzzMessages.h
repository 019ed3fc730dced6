// Message types for the message fuzz target and its seeds: an empty payload, a small one
// and a large one, registered as ids 0, 1 and 2.
#pragma once

#include "net/message/CMessage.h"

#include <cstring>

namespace netfuzz {

template <unsigned Size>
class MsgFuzz : public CMessage {
 public:
  explicit MsgFuzz(bool assignSerial) : CMessage(Name(), assignSerial) {}
  static CMessage* Create(bool assignSerial) { return new MsgFuzz(assignSerial); }
  static const char* Name() { return Size == 0 ? "MsgFuzzEmpty" : Size < 64 ? "MsgFuzzSmall" : "MsgFuzzLarge"; }
  void* GetDataPtr() override { return Size ? m_data : nullptr; }
  void SetProperties() override {
    m_typeName = Name();
    m_routing = ROUTING_DESTINATIONS;
  }
  uint32_t GetDataSize() override { return Size; }
  uint8_t m_data[Size ? Size : 1];
};

inline void RegisterTypes() {
  CMessage::InitializeMessageRegistration();
  CMessage::RegisterMessageType(MsgFuzz<0>::Name(), &MsgFuzz<0>::Create);
  CMessage::RegisterMessageType(MsgFuzz<12>::Name(), &MsgFuzz<12>::Create);
  CMessage::RegisterMessageType(MsgFuzz<300>::Name(), &MsgFuzz<300>::Create);
  CMessage::TerminateMessageRegistration();
}

}  // namespace netfuzz
