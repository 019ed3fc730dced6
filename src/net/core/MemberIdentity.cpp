/*
 * Forwards each identity question to the provider CMatching::Get returns at that moment, so
 * nothing is cached here and answers can change between calls. The local and server masks chain an
 * id lookup into MemberMask.
 */
#include "net/core/MemberIdentity.h"

#include "net/core/CMatching.h"

namespace net {

uint32_t MemberMask(int member) {
  CMatching* matching = CMatching::Get();
  return matching ? matching->GetMemberMask(member) : 0;
}

int LocalMemberId() {
  CMatching* matching = CMatching::Get();
  return matching ? matching->GetMemberId() : -1;
}

int ServerMemberId() {
  CMatching* matching = CMatching::Get();
  return matching ? matching->GetServerMemberId() : -1;
}

uint32_t LocalMemberMask() { return MemberMask(LocalMemberId()); }

uint32_t ServerMemberMask() { return MemberMask(ServerMemberId()); }

uint32_t RoomMask() {
  CMatching* matching = CMatching::Get();
  return matching ? matching->GetRoomMask() : 0;
}

// True when the mask covers every room bit: room 0b0110 accepts 0b1110 and refuses 0b0100. A room
// mask of 0 accepts any mask.
bool TestRoomMask(uint32_t mask) { return (mask & RoomMask()) == RoomMask(); }

bool IsRoomServer() {
  CMatching* matching = CMatching::Get();
  return matching ? matching->IsServer() : false;
}

bool IsMemberServer(int member) {
  CMatching* matching = CMatching::Get();
  return matching ? matching->IsMemberServer(member) : false;
}

}  // namespace net
