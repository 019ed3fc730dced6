#include "PeerServerCommands.h"

#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionsLock.h"
#include "net/core/COnline.h"
#include "net/game/GameMessages.h"
#include "net/message/CMessaging.h"
#include "net/transport/CSocket.h"
#include "net/transport/CTransportManager.h"
#include "support/net/FakeMatching.h"
#include "PeerGameCommands.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

// Every send() of the program comes here (linked with --wrap=send): the TCP transport's
// frames go out whole, or in pieces of five bytes once the server splits its writes.
extern "C" ssize_t __real_send(int descriptor, const void* data, size_t length, int flags);

namespace {

std::atomic<bool> s_split{false};
std::atomic<bool> s_mute{false};
std::atomic<int> s_splitWrites{0};
bool s_gameServer = false;
bool s_silent = false;

template <class T>
T* NewMessage() {
  return static_cast<T*>(CMessage::CreateMessage(T::TypeName(), true));
}

void Send(CMessage* message) {
  if (message != nullptr) CMessaging::Get()->SendMsg(message);
}

// The datagrams of a silent server (the receiver thread's answers too) go nowhere.
long DropDatagram(int, const void*, unsigned long length, const sockaddr_in&) { return static_cast<long>(length); }

// The server's own member packets (type 4) have no reader here; they travel over protocol 1.
void IgnorePacket(int, void*, int) {}

void LoadRace(std::istringstream& in) {
  MsgLoadRace* message = NewMessage<MsgLoadRace>();
  if (message == nullptr) return;
  std::memset(&message->m_data, 0, sizeof message->m_data);
  int member = 0, grid = 0;
  for (int i = 0; i < 6 && (in >> member >> grid); ++i) {
    message->m_data.memberIds[i] = static_cast<uint8_t>(member);
    message->m_data.grid[i] = static_cast<uint8_t>(grid);
  }
  Send(message);
}

}  // namespace

extern "C" ssize_t __wrap_send(int descriptor, const void* data, size_t length, int flags) {
  if (s_mute) return static_cast<ssize_t>(length);
  if (!s_split || length < 2) return __real_send(descriptor, data, length, flags);
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < length) {
    const ssize_t sent = __real_send(descriptor, bytes + done, std::min<size_t>(5, length - done), flags);
    if (sent < 0) return done > 0 ? static_cast<ssize_t>(done) : sent;
    done += static_cast<size_t>(sent);
  }
  ++s_splitWrites;
  return static_cast<ssize_t>(done);
}

bool RunServerCommand(const std::string& command, std::istringstream& in, FakeMatching* matching, void (*startStack)()) {
  if (command == "gameserver") {
    matching->SetTransportTypes(TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_TCP, TRANSPORT_TYPE_UDP);
    matching->HandOutIdsInOrder();
    matching->SetRoom(1, 1, {1});
    GetOnline()->SetIsOnlineGame(true);
    startStack();
    CConnectionManager::RegisterPacketType(PACKET_TYPE_MATCHING, PROTOCOL_TYPE_ROOM, &IgnorePacket);
    std::istringstream none;
    RunGameCommand("packets", none);
    s_gameServer = true;
    std::printf("listen %u %u\n", GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort,
                GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_TCP).m_tcpPort);
  } else if (command == "loadrace") {
    LoadRace(in);
  } else if (command == "startrace") {
    MsgStartRace* message = NewMessage<MsgStartRace>();
    if (message != nullptr) in >> message->m_data.value;
    Send(message);
  } else if (command == "syncping") {
    MsgSyncPing* message = NewMessage<MsgSyncPing>();
    if (message != nullptr) message->m_data.memberId = 1;
    Send(message);
  } else if (command == "carstate") {
    MsgCarState* message = NewMessage<MsgCarState>();
    if (message != nullptr) {
      std::memset(&message->m_data, 0, sizeof message->m_data);
      in >> message->m_data.memberId;
    }
    Send(message);
  } else if (command == "splitwrites") {
    s_split = true;
  } else if (command == "splits") {
    std::printf("splits %d\n", s_splitWrites.load());
  } else if (command == "silent") {
    s_silent = true;
    s_mute = true;
    net::SetSendToCall(&DropDatagram);
  } else {
    return false;
  }
  return true;
}

bool ServerFrame(FakeMatching* matching) {
  if (s_silent) return false;
  if (!s_gameServer || matching == nullptr) return true;
  std::vector<int> members = {1};
  if (CConnectionManager* manager = GetConnectionMgr()) {
    std::vector<int> listed;
    {
      ConnectionsLock hold;
      listed = manager->GetConnMemberIdList(true);
    }
    for (int member : listed) {
      if (manager->IsConnected(member)) members.push_back(member);
    }
  }
  std::sort(members.begin() + 1, members.end());
  if (members != matching->GetMemberIdList()) matching->SetRoom(1, 1, members);
  return true;
}
