/*
 * Takes the library down from its users to its foundations and then sets counters, caches and
 * hooks back, so that one test cannot influence the next.
 */
#include "net/root/ResetForTests.h"

#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/core/CMatching.h"
#include "net/core/COnline.h"
#include "net/core/NetFrame.h"
#include "net/core/NetStruct.h"
#include "net/core/PlatformHooks.h"
#include "net/game/CSyncPointManager.h"
#include "net/message/CMessage.h"
#include "net/message/CMessaging.h"
#include "net/packet/CNetworkEmulation.h"
#include "net/packet/CPacketManager.h"
#include "net/players/CNetPlayerManager.h"
#include "net/transport/CSocket.h"
#include "net/transport/CTransportManager.h"
#include "net/transport/CTransportManagerImpl.h"
#include "net/transport/NetSettings.h"
#include "net/matching/CSignIn.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/VexnetClient.h"

namespace net {

void ResetAllForTests() {
  // Messaging and packets first, then connections and transports (they join the receiver
  // thread), then the root.
  CMatching::ResetForTests();
  CNetPlayerManager::Terminate();
  CNetPlayerManager::UnregisterPlayerInfoFunctions();
  CMessaging::Terminate();
  CPacketManager::Terminate();
  // Covers the whole range of slots, whoever registered them, so no callback of an earlier test
  // stays behind.
  for (int slot = 0; slot < CPacketManager::PACKET_SLOT_COUNT; ++slot) CPacketManager::UnregisterPacketSlot(slot);
  GetSyncPointMgr()->UnregisterDataStream();
  GetSyncPointMgr()->Reset();
  CSyncPointManager::SetSyncReceivedHook(nullptr);
  CNetworkEmulation::SetApplied(false);
  CNetworkEmulation::ResetMemories();
  CConnectionManager::Terminate();
  CTransportManager::Terminate();
  // Deletes the root without touching matching, which has its own resets before and after.
  COnline::ResetForTests();
  // The counters go back only now that the receiver thread has been joined and cannot advance them
  // again.
  CConnection::s_lastSeq = 0;
  ClearHostNameCache();
  ResetNetSettings();
  ResetSendToCall();
  SetFrameCounter(0);
  SetFrameNetworkTime(0);
  NetStruct::s_changeCounter = 0;
  CMessage::m_messageSerial = 0;
  CMatching::ResetForTests();
  CSignIn::SetProvider(1);
  CSignInVexnetObserver::Get()->Terminate();
  VexnetClient::Get().Reset();
  CMatchingVexnet::ResetForTests();
  // Last, so that everything above still ran with the clock and other hooks the test had
  // installed.
  ResetPlatformHooks();
}

}  // namespace net
