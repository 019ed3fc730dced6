// A local-network provider for the fuzz targets: installed as the matching singleton
// without starting transports, placed in a room as its server (member 1) or as client 17
// of server 1, with members 1, 17 and 33 in its directory.
#pragma once

#include "net/matching/CMatchingLocal.h"

namespace netfuzz {

class LanProvider : public CMatchingLocal {
 public:
  explicit LanProvider(bool server) {
    SetInstance(this);
    m_active = true;
    m_maxMembers = 6;
    m_localMemberId = server ? 1 : 17;
    m_serverMemberId = 1;
    m_discoveryActive = !server;
    m_roomState.m_successor.SetValue(17);
    for (int member : {1, 17, 33}) {
      m_directory[GetMemberIndex(member)].m_memberId.SetValue(member);
      m_memberInfo[static_cast<unsigned>(GetMemberIndex(member))].m_memberId.SetValue(member);
    }
    MarkRoomMaskDirty();
  }
  ~LanProvider() override { SetInstance(nullptr); }
};

}  // namespace netfuzz
