#include "PeerServerCommands.h"

#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionsLock.h"
#include "net/core/COnline.h"
#include "net/game/CSyncPointManager.h"
#include "net/game/GameMessages.h"
#include "net/game/NetCarStruct.h"
#include "net/message/CMessaging.h"
#include "net/packet/CPacketManager.h"
#include "net/players/CNetPlayerManager.h"
#include "net/vexnet/CMatchingVexnet.h"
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
#include <map>
#include <memory>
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
// From a race's load until every device has passed it, the server holds the race start's
// sync point: the devices' race start pages wait there for each other.
bool s_raceStartHeld = false;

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
  // "ai <count> <car id> ...": the AI cars of the race.
  in.clear();
  std::string word;
  int count = 0;
  if (in >> word >> count && word == "ai") {
    message->m_data.aiCount = count < 0 ? 0 : (count > 6 ? 6 : count);
    for (int i = 0; i < message->m_data.aiCount && (in >> message->m_data.aiCarIds[i]); ++i) {
    }
  }
  Send(message);
}

// Slot 0 as the online devices lay it out: the base's room attributes and member
// information, then one name record per member-mask bit. The server holds every record
// but its own, loaded from the device that owns it, and writes them all to everyone.
class GameServerMatching : public FakeMatching {
 public:
  GameServerMatching() {
    for (CMatchingVexnet::MemberInfoNetStruct& record : m_names) record.SetEnabled(true);
  }
  bool WritePacketData(int member, int sequence, NetBitStream& stream) override {
    bool wrote = CMatching::WritePacketData(member, sequence, stream);
    for (CMatchingVexnet::MemberInfoNetStruct& record : m_names)
      wrote |= record.Serialize(stream, member, sequence) != NetStruct::SERIALIZE_NOTHING;
    return wrote;
  }
  void ReadPacketData(int member, int sequence, NetBitStream& stream) override {
    CMatching::ReadPacketData(member, sequence, stream);
    const int own = GetMemberIndex(GetMemberId());
    const int sender = GetMemberIndex(member);
    for (int i = 0; i < MEMBER_SLOTS && !stream.HasReadError(); ++i) {
      // A device speaks for its own record only.
      if (i == own || i != sender) m_names[i].Erase(stream);
      else m_names[i].Load(stream, member, static_cast<uint32_t>(sequence));
    }
  }
  void ProcessAcknowledgedPacket(int member, int sequence) override {
    CMatching::ProcessAcknowledgedPacket(member, sequence);
    for (CMatchingVexnet::MemberInfoNetStruct& record : m_names) record.ProcessAcknowledgedPacket(member, sequence);
  }
  void ProcessLostPacket(int member, int sequence) override {
    CMatching::ProcessLostPacket(member, sequence);
    for (CMatchingVexnet::MemberInfoNetStruct& record : m_names) record.ProcessLostPacket(member, sequence);
  }
  // "name <member> <name>" per device whose name record has come.
  void PrintNames() {
    for (int member : GetMemberIdList()) {
      const int index = GetMemberIndex(member);
      if (member == GetMemberId() || index < 0 || index >= MEMBER_SLOTS) continue;
      const std::string& name = m_names[index].m_name.GetValue();
      if (!name.empty() && name[0] != 0) std::printf("name %d %s\n", member, name.c_str());
    }
  }

 private:
  CMatchingVexnet::MemberInfoNetStruct m_names[MEMBER_SLOTS];
};

// Slot 3 relayed. A device writes its own car and, when it hosts them, a count and its AI
// cars; it reads from the server a count of (member id, car) entries and the AI block.
struct CarRelay {
  std::map<int, std::unique_ptr<NetCarStruct>> cars;  // by the member that drives it
  std::vector<std::unique_ptr<NetCarStruct>> aiCars;
  int aiSource = -1;  // the member whose AI cars these are

  NetCarStruct& CarOf(int member) {
    std::unique_ptr<NetCarStruct>& car = cars[member];
    if (!car) {
      car.reset(new NetCarStruct());
      car->SetEnabled(true);
    }
    return *car;
  }
};
CarRelay s_relay;

bool WriteCars(int member, int sequence, NetBitStream& stream) {
  bool wrote = false;
  int entries = 0;
  for (const auto& car : s_relay.cars)
    if (car.first != member) ++entries;
  stream.WriteByte(static_cast<uint32_t>(entries), 8);
  for (const auto& car : s_relay.cars) {
    if (car.first == member) continue;
    stream.WriteByte(static_cast<uint32_t>(car.first) & 0xFF, 8);
    wrote |= car.second->Serialize(stream, member, sequence) != NetStruct::SERIALIZE_NOTHING;
  }
  // The AI host is never sent its own AI cars back.
  if (member == s_relay.aiSource) {
    stream.WriteByte(0, 8);
    return wrote;
  }
  stream.WriteByte(static_cast<uint32_t>(s_relay.aiCars.size()), 8);
  for (const auto& ai : s_relay.aiCars) wrote |= ai->Serialize(stream, member, sequence) != NetStruct::SERIALIZE_NOTHING;
  return wrote;
}

void ReadCars(int member, int, NetBitStream& stream) {
  s_relay.CarOf(member).Load(stream, member, 0);
  if (stream.HasReadError()) return;
  const uint32_t count = stream.ReadByte(8);
  if (stream.HasReadError() || count == 0) return;
  if (s_relay.aiSource != member) {
    s_relay.aiCars.clear();
    s_relay.aiSource = member;
  }
  for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
    if (i >= 6) {
      NetCarStruct dropped;
      dropped.Load(stream, member, 0);
      continue;
    }
    if (i >= s_relay.aiCars.size()) {
      s_relay.aiCars.emplace_back(new NetCarStruct());
      s_relay.aiCars.back()->SetEnabled(true);
    }
    s_relay.aiCars[i]->Load(stream, member, 0);
  }
}

void CarsAcknowledged(int member, int sequence) {
  for (auto& car : s_relay.cars) car.second->ProcessAcknowledgedPacket(member, sequence);
  for (auto& ai : s_relay.aiCars) ai->ProcessAcknowledgedPacket(member, sequence);
}

void CarsLost(int member, int sequence) {
  for (auto& car : s_relay.cars) car.second->ProcessLostPacket(member, sequence);
  for (auto& ai : s_relay.aiCars) ai->ProcessLostPacket(member, sequence);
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

bool RunServerCommand(const std::string& command, std::istringstream& in, FakeMatching*& matching, void (*startStack)()) {
  if (command == "gameserver") {
    delete matching;
    matching = new GameServerMatching();
    matching->SetTransportTypes(TRANSPORT_TYPE_UDP, TRANSPORT_TYPE_TCP, TRANSPORT_TYPE_UDP);
    matching->HandOutIdsInOrder();
    matching->SetRoom(1, 1, {1});
    GetOnline()->SetIsOnlineGame(true);
    startStack();
    CConnectionManager::RegisterPacketType(PACKET_TYPE_MATCHING, PROTOCOL_TYPE_ROOM, &IgnorePacket);
    std::istringstream none;
    RunGameCommand("packets", none);
    matching->EnableMemberInfo();
    CPacketManager::RegisterPacketSlot(CPacketManager::PACKET_SLOT_MEMBER_INFO, &CMatching::sWritePacketData,
                                       &CMatching::sReadPacketData, &CMatching::sProcessAcknowledgedPacket,
                                       &CMatching::sProcessLostPacket);
    CNetPlayerManager::Initialize(6);
    CPacketManager::RegisterPacketSlot(CPacketManager::PACKET_SLOT_CAR_STATES, &WriteCars, &ReadCars, &CarsAcknowledged,
                                       &CarsLost);
    s_gameServer = true;
    std::printf("listen %u %u\n", GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort,
                GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_TCP).m_tcpPort);
  } else if (command == "loadrace") {
    LoadRace(in);
    s_raceStartHeld = true;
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
  } else if (command == "cars") {
    for (const auto& car : s_relay.cars)
      std::printf("car %d %g\n", car.first, car.second->m_position[0].GetValue());
    std::printf("aicars %zu from %d\n", s_relay.aiCars.size(), s_relay.aiSource);
  } else if (command == "lobbyready") {
    while (CMessage* message = CMessaging::Get()->GetMessageFromQueue(MsgLobbyReady::TypeName())) {
      const tMsgLobbyReadyData& ready = static_cast<MsgLobbyReady*>(message)->m_data;
      const int count = ready.aiCount < 0 ? 0 : (ready.aiCount > 6 ? 6 : ready.aiCount);
      std::printf("ready %d ai %d", message->GetSender(), count);
      for (int i = 0; i < count; ++i) std::printf(" %d", ready.aiCarIds[i]);
      std::printf("\n");
      message->SetHandled(true);
    }
  } else if (command == "names") {
    if (s_gameServer && matching != nullptr) static_cast<GameServerMatching*>(matching)->PrintNames();
  } else if (command == "syncstate") {
    std::printf("syncstate %u %d held %d reached", GetSyncPointMgr()->GetCurrentId(),
                GetSyncPointMgr()->IsReleased() ? 1 : 0, s_raceStartHeld ? 1 : 0);
    for (int i = 0; i < CSyncPointManager::MEMBER_COUNT; ++i)
      if (GetSyncPointMgr()->HasReached(i)) std::printf(" %d", i);
    std::printf("\n");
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
  if (members != matching->GetMemberIdList()) {
    matching->SetRoom(1, 1, members);
    // The devices learn the game's members from the member list (type 4, kind 3): a
    // count, then 32-byte entries led by the little-endian member id.
    std::vector<uint8_t> list = {3, static_cast<uint8_t>(members.size() - 1)};
    for (size_t i = 1; i < members.size(); ++i) {
      const uint32_t id = static_cast<uint32_t>(members[i]);
      uint8_t entry[32] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
                           static_cast<uint8_t>(id >> 24)};
      list.insert(list.end(), entry, entry + sizeof entry);
    }
    if (CConnectionManager* manager = GetConnectionMgr())
      manager->SendToAll(PACKET_TYPE_MATCHING, list.data(), static_cast<int>(list.size()));
  }
  if (s_raceStartHeld && GetSyncPointMgr()->TestSyncPoint(CSyncPointManager::SYNC_POINT_RACE_START, 0xFFFFFFFFu))
    s_raceStartHeld = false;
  return true;
}
