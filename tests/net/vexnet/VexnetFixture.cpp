#include "net/vexnet/VexnetFixture.h"

#include <gtest/gtest.h>

void VexnetTest::SetUp() {
  NetTest::SetUp();
  nettest::InstallLoopbackHooks();
  nettest::UseFreeDiscoveryPort();
  m_service.immediate = true;
  m_service.serviceName = "ann";
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_VEXNET);
  m_provider.reset(new TestVexnet());
  m_provider->Initialize(6);
  Frame();
  ASSERT_TRUE(m_provider->IsActive());
}

void VexnetTest::TearDown() {
  // The provider shuts down while the base fixture still stands, and its object is released after
  // the base teardown. The check covers a SetUp that stopped early.
  if (m_provider) m_provider->Terminate();
  NetTest::TearDown();
  m_provider.reset();
}

void VexnetTest::SignIn() {
  CSignIn::Get()->SignIn(m_credentials);
  Frame();
  ASSERT_TRUE(m_provider->IsLoggedIn());
}

std::string VexnetTest::Members() {
  std::string text;
  for (const tMemberInfo& member : Observer()->m_members) {
    if (!text.empty()) text += " ";
    text += std::string(member.m_name) + ":" + std::to_string(member.m_memberId);
  }
  return text;
}

CRoomAttributes VexnetTest::GameAttributes(int level) {
  CRoomAttributes attributes;
  attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_0, CRoomAttributes::GAME_TAG);
  attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_1, level);
  return attributes;
}

std::vector<uint8_t> VexnetTest::AttributeBlock(CRoomAttributes attributes) {
  char block[CMatchingVexnet::ATTRIBUTE_BLOCK] = {};
  attributes.Serialize(block, sizeof block, CRoomAttributes::SECTION_ALL);
  return std::vector<uint8_t>(block, block + sizeof block);
}

void VexnetTest::Deliver(int kind, const kestrtest::LobbyWriter& body) {
  std::unique_ptr<DataPacket> packet = body.Packet();
  Observer()->OnMPProcessPushMessages(packet.get(), kind);
}
