// One multiplayer library instance in a process of its own (the stack is process-wide
// singletons), driven by lines on standard input; every command's answer ends with "ok".
//   clock <ms>        the scripted clock (nothing else moves it)
//   wifi <ip>         the Wi-Fi address the transports report
//   tcp               protocol 1 travels over TCP (the online lobby's mapping)
//   online            the online-game flag
//   listen            become server member 1; answers "listen <udp port> <tcp port>"
//   connect <member> <udp port> <tcp port>   connect to server <member> on 127.0.0.1
//   frame             one frame: ReceivePackets, the connections' update, the root's
//                     update, SendPackets
//   step <ms>         clock <ms>, then frame
//   send <type> <hex> send to every connected member
//   sync              start a clock synchronisation
//   time              "time <network time> synced <0|1>"
//   state             "member <id>" and one "conn <member> <state> <last receive>" per connection
//   events            "event 0x<id> <data>" for each queued connection and root event
//   drain             returns once every datagram already received has been dispatched
//   kill              exits at once, without any goodbye to the others
//   quit
// and the packet, message and sync point commands of PeerGameCommands.h, the room
// commands of PeerRoomCommands.h (a real matching provider in place of the scripted one)
// and the game-server mode of PeerServerCommands.h.
#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionsLock.h"
#include "net/core/COnline.h"
#include "net/message/CMessaging.h"
#include "net/packet/CPacketManager.h"
#include "net/players/CNetPlayerManager.h"
#include "net/core/PlatformHooks.h"
#include "net/root/COnlineImpl.h"
#include "net/transport/CTransportManager.h"
#include "support/net/FakeMatching.h"
#include "PeerGameCommands.h"
#include "PeerRoomCommands.h"
#include "PeerServerCommands.h"

#include <unistd.h>

#include <arpa/inet.h>
#include <sched.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::atomic<int64_t> s_clock{100000};
std::atomic<uint32_t> s_wifi{0};
int64_t ScriptedClock() { return s_clock.load(); }
uint32_t Wifi() { return s_wifi.load(); }

FakeMatching* s_matching = nullptr;

void StartStack() {
  CConnectionManager::Initialize();
  static_cast<COnlineImpl*>(GetOnline())->Initialize();
}

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

template <typename Queue>
void PrintEvents(Queue& queue, const std::vector<int>& ids) {
  for (int id : ids) {
    int data = 0;
    while (queue.GetEventData(id, &data, sizeof data) >= 0) {
      std::printf("event 0x%x %d\n", id, data);
      queue.ConsumeEvent(id);
      data = 0;
    }
  }
}

void PrintState() {
  std::printf("member %d\n", CMatching::Get()->GetMemberId());
  CConnectionManager* manager = GetConnectionMgr();
  if (manager == nullptr) return;
  ConnectionsLock hold;
  for (int member : manager->GetConnMemberIdList(true)) {
    CConnection* connection = manager->GetConnectionByMemberId(member);
    if (connection == nullptr) continue;
    std::printf("conn %d %d %u\n", member, connection->GetState(), connection->GetLastRecvTime());
  }
}

// Waits until no socket holds unread bytes, then for the receiver's current pass to end.
void Drain() {
  CTransportManager* transports = GetTransportMgr();
  if (transports == nullptr) return;
  for (;;) {
    int pending = 0;
    {
      CNetMutexLock hold(CTransportManager::s_mutex);
      for (int slot = 0; slot < CTransportManager::TABLE_SLOTS; ++slot) {
        CTransport* transport = transports->GetTransport(slot);
        int bytes = 0;
        if (transport != nullptr && transport->GetWaitDescriptor() >= 0 &&
            ioctl(transport->GetWaitDescriptor(), FIONREAD, &bytes) == 0) {
          pending += bytes;
        }
      }
    }
    if (pending == 0) break;
    sched_yield();
  }
  CNetMutexLock hold(CTransportManager::s_mutex);
}

bool Run(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  if (command == "clock") {
    int64_t ms = 0;
    in >> ms;
    s_clock = ms;
  } else if (command == "wifi") {
    std::string ip;
    in >> ip;
    s_wifi = inet_addr(ip.c_str());
  } else if (command == "provider") {
    RunRoomCommand(command, in);  // the scripted matching is gone from here on
    s_matching = nullptr;
    GetOnline()->Initialize();
  } else if (command == "tcp") {
    s_matching->SetTransportTypes(TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_TCP, TRANSPORT_TYPE_UDP);
  } else if (command == "online") {
    GetOnline()->SetIsOnlineGame(true);
  } else if (command == "listen") {
    s_matching->SetRoom(1, 1, {1});
    StartStack();
    std::printf("listen %u %u\n", GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort,
                GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_TCP).m_tcpPort);
  } else if (command == "connect") {
    int member = 0;
    unsigned udp = 0, tcp = 0;
    in >> member >> udp >> tcp;
    s_matching->SetRoom(-1, member, {});
    StartStack();
    CNetworkId id;
    id.m_flags = CNetworkId::FLAG_UDP;
    id.m_udpAddress = inet_addr("127.0.0.1");
    id.m_udpPort = static_cast<uint16_t>(udp);
    if (tcp != 0) {
      id.m_flags |= CNetworkId::FLAG_TCP;
      id.m_tcpAddress = id.m_udpAddress;
      id.m_tcpPort = static_cast<uint16_t>(tcp);
    }
    std::printf("connect %d\n", GetConnectionMgr()->Connect(member, id));
  } else if (command == "frame" || command == "step") {
    if (command == "step") {
      int64_t ms = 0;
      in >> ms;
      s_clock = ms;
    }
    if (!ServerFrame(s_matching)) return true;
    GetOnline()->ReceivePackets();
    if (CConnectionManager* manager = GetConnectionMgr()) manager->Update();
    GetOnline()->Update(16.0f);
    GetOnline()->SendPackets();
  } else if (command == "send") {
    int type = 0;
    std::string hex;
    in >> type >> hex;
    std::vector<uint8_t> bytes = FromHex(hex);
    GetConnectionMgr()->SendToAll(static_cast<tPACKET_TYPE>(type), bytes.data(), static_cast<int>(bytes.size()));
  } else if (command == "sync") {
    GetOnline()->SyncTime();
  } else if (command == "time") {
    std::printf("time %d synced %d\n", GetOnline()->ComputeNetworkTime(), GetOnline()->IsTimeSynced() ? 1 : 0);
  } else if (command == "state") {
    PrintState();
  } else if (command == "events") {
    if (CConnectionManager* manager = GetConnectionMgr()) {
      PrintEvents(manager->m_eventQueue, {0x600001, 0x600002, 0x600003, 0x600004});
    }
    PrintEvents(GetOnline()->m_eventQueue, {0x500002, 0x500003});
  } else if (command == "drain") {
    Drain();
  } else if (command == "quit") {
    return false;
  } else if (command == "kill") {
    std::fflush(stdout);
    _exit(0);
  } else if (!RunGameCommand(command, in) && !RunRoomCommand(command, in) &&
             !RunServerCommand(command, in, s_matching, &StartStack)) {
    std::printf("unknown %s\n", command.c_str());
  }
  return true;
}

}  // namespace

int main() {
  net::PlatformHooks hooks;
  hooks.milliseconds = &ScriptedClock;
  hooks.wifiAddress = &Wifi;
  net::SetPlatformHooks(hooks);
  s_matching = new FakeMatching();
  std::string line;
  while (std::getline(std::cin, line)) {
    const bool more = Run(line);
    std::printf("ok\n");
    std::fflush(stdout);
    if (!more) break;
  }
  if (s_matching != nullptr) {
    CNetPlayerManager::Terminate();
    CMessaging::Terminate();
    CPacketManager::Terminate();
    CConnectionManager::Terminate();
    COnline::ResetForTests();
    delete s_matching;
  } else {
    CMatching::Destroy();
    COnline::ResetForTests();
  }
  return 0;
}
