// CNetPlayerInfo: one player slot of the replicated player list (wire order as declared).
// States: 0 free, 1 adding, 2 activating, 3 active, 4 disconnected, 5 disconnecting (a
// client's request), 6 removing (a client's request).
#pragma once

#include "net/core/NetStruct.h"
#include "net/core/NetStructMembers.h"

// The manager makes slots through replaceable create and delete functions, and the virtual methods
// and destructor let it hold a derived type. A member takes part in replication by being passed to
// DeclareMember in the constructor.
class CNetPlayerInfo : public NetStruct {
 public:
  enum STATE {
    STATE_FREE = 0,
    STATE_ADDING = 1,
    STATE_ACTIVATING = 2,
    STATE_ACTIVE = 3,
    STATE_DISCONNECTED = 4,
    STATE_DISCONNECTING = 5,
    STATE_REMOVING = 6
  };
  // Negative, so IsActive is false for the manager's null player whatever its other fields hold.
  // Pending requests use -(localIndex + 1), which meets this value only at local index 63.
  enum { NULL_PLAYER_ID = -64 };

  CNetPlayerInfo();
  ~CNetPlayerInfo() override;

  virtual void Update();
  virtual void Reset();
  virtual bool IsLocal();
  virtual bool IsLocalTo(int member);
  virtual bool IsInRoom();
  virtual bool IsActive();
  virtual bool IsActivating();

  void Add();
  void Remove();
  void Disconnect();
  bool IsRemote() { return !IsLocal(); }
  bool IsHost();

  int GetPlayerId() const { return m_playerId.GetValue(); }
  int GetMemberId() const { return m_memberId.GetValue(); }
  int GetLocalIndex() const { return m_localIndex.GetValue(); }
  int GetState() const { return static_cast<int>(m_state.GetValue()); }
  const std::string& GetName() const { return m_name.GetValue(); }
  void SetPlayerId(int id) { m_playerId.SetValue(id); }
  void SetMemberId(int member) { m_memberId.SetValue(member); }
  void SetLocalIndex(int index) { m_localIndex.SetValue(index); }
  void SetState(int state) { m_state.SetValue(static_cast<uint32_t>(state)); }
  void SetName(const std::string& name) { m_name.SetValue(name); }

  static CNetPlayerInfo* Create();
  static void Delete(CNetPlayerInfo* player);

  NetStructInt<17u> m_reserved0;
  NetStructInt<8u> m_playerId;
  NetStructInt<17u> m_memberId;
  NetStructInt<16u> m_localIndex;
  NetStructUInt<8u> m_state;
  NetStructUInt<8u> m_reserved1;
  NetStructUInt<8u> m_reserved2;
  NetStructString<32u> m_name;

 private:
  // The state Update last handled. It is not declared for replication, so each device notices a
  // change by itself, and it starts as STATE_FREE, so a new slot posts nothing.
  int m_lastState = 0;
};
