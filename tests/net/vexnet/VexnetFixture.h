// The online provider over the stand-in service on loopback: a scripted clock, the
// provider installed as the matching singleton and initialised for six members (which
// brings up the connection manager and its transports), immediate answers, and a sign-in
// as "Ann" whose name in the service is "ann".
#pragma once

#include "net/NetTestSupport.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "net/matching/CSignIn.h"
#include "online/lobby/DataPacket.h"
#include "support/net/LobbyWriter.h"
#include "support/net/NetLoopback.h"
#include "support/net/OnlineStandIn.h"

#include <memory>
#include <string>
#include <vector>

// The provider with the test's reach into its member-name records and member information.
class TestVexnet : public CMatchingVexnet {
 public:
  TestVexnet() : CMatchingVexnet(false) { SetInstance(this); }
  void SetMemberName(int index, const std::string& name) { m_memberNames[index].m_name.SetValue(name); }
  void SetMemberInfoId(int index, int member) { m_memberInfo[static_cast<unsigned>(index)].m_memberId.SetValue(member); }
};

class VexnetTest : public NetTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // One provider frame.
  void Frame() { m_provider->Update(); }
  void SignIn();
  bool Public(int id) { return CMatching::m_eventQueue.HasEventOccured(id, true); }
  bool Internal(int id) { return CMatching::m_eventQueueInternal.HasEventOccured(id, true); }
  CMatchingVexnetLobbyObserver* Observer() { return CMatchingVexnet::GetOrbixMPLobbyObserver(); }
  // The members' names and ids in list order ("bob:0 cy:1").
  std::string Members();
  // Game attributes: the game tag and a level in integer attribute 1.
  static CRoomAttributes GameAttributes(int level);
  static std::vector<uint8_t> AttributeBlock(CRoomAttributes attributes);
  void Deliver(int kind, const kestrtest::LobbyWriter& body);

  kestrtest::OnlineStandIn m_service;
  std::unique_ptr<TestVexnet> m_provider;
  CSignInCredentials m_credentials{"Ann", "pw", "Android"};
};
