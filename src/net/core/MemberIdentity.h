// Member identity as the replicated structures and messages ask for it: the current
// matching provider's answers (CMatching::Get), or the neutral ones (mask 0, id -1, not
// the server) while no provider exists.
#pragma once

#include <cstdint>

namespace net {

uint32_t MemberMask(int member);
int LocalMemberId();
int ServerMemberId();
uint32_t LocalMemberMask();
uint32_t ServerMemberMask();
uint32_t RoomMask();
bool TestRoomMask(uint32_t mask);
bool IsRoomServer();
bool IsMemberServer(int member);

}  // namespace net
