// One SendPackets round of the packet manager to five connected members over loopback:
// per member a structure of 15 floats with new values on its slot, ten queued messages
// that go into every packet, the sync points, slot 0's 32 member-information entries
// (new team ids every round) and slot 2's six players (renamed every round). Against memcpy of the bytes the round
// produces; the round's share of a 16.7 ms frame is printed as a counter (goal under 1 %).
// And the car-state slot's writer of a networked race on its own: six players and four AI
// cars, all moving, written for each of the five other players (goal under 0.5 %).
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "game/network/NetworkManager.h"
#include "game/network/NetGameWorld.h"
#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionPackets.h"
#include "net/core/COnline.h"
#include "net/core/NetStruct.h"
#include "net/core/NetStructMembers.h"
#include "net/transport/CTransportManager.h"
#include "net/game/CSyncPointManager.h"
#include "net/message/CMessage.h"
#include "net/message/CMessaging.h"
#include "net/packet/CPacketManager.h"
#include "net/players/CNetPlayerManager.h"
#include "net/root/ResetForTests.h"
#include "support/net/FakeMatching.h"
#include "support/net/NetLoopback.h"

namespace {

const int kMembers = 5;
const uint32_t kFrameMicroseconds = 16700;

struct Floats : NetStruct {
  Floats() {
    for (auto& f : values) DeclareMember(&f);
    SetEnabled(true);
  }
  NetStructFloat values[15];
};
Floats* s_floats = nullptr;

bool WriteFloats(int member, int sequence, NetBitStream& stream) {
  return s_floats->Serialize(stream, member, sequence) != NetStruct::SERIALIZE_NOTHING;
}
void ReadNothing(int, int, NetBitStream&) {}
void Acknowledged(int member, int sequence) { s_floats->ProcessAcknowledgedPacket(member, sequence); }
void Lost(int member, int sequence) { s_floats->ProcessLostPacket(member, sequence); }

// A message that goes into every packet until acknowledged (priority 0).
class MsgBench : public CMessage {
 public:
  explicit MsgBench(bool assignSerial) : CMessage("MsgBench", assignSerial) {}
  static CMessage* Create(bool assignSerial) { return new MsgBench(assignSerial); }
  void* GetDataPtr() override { return m_data; }
  void SetProperties() override {
    m_typeName = "MsgBench";
    m_routing = ROUTING_DESTINATIONS;
    m_priority = 0;
  }
  uint32_t GetDataSize() override { return sizeof m_data; }
  int32_t m_data[2] = {};
};

// The library hosts as member 1; five raw peers join as members 17, 33, 49, 65 and 81.
struct Room {
  std::unique_ptr<FakeMatching> owned;
  std::vector<std::unique_ptr<nettest::TestPeer>> peers;
  Floats floats;
  bool ready = false;

  Room() {
    net::ResetAllForTests();
    owned.reset(new FakeMatching());
    FakeMatching& matching = *owned;
    nettest::InstallLoopbackHooks();
    nettest::UseFreeDiscoveryPort();
    matching.SetRoom(1, 1, {1});
    if (CConnectionManager::Initialize() != 0) return;
    const uint16_t port = GetTransportMgr()->GetListenNetworkId(TRANSPORT_TYPE_UDP).m_udpPort;
    std::vector<int> members = {1};
    for (int i = 0; i < kMembers; ++i) {
      peers.emplace_back(new nettest::TestPeer());
      nettest::TestPeer& peer = *peers.back();
      const uint64_t key = 0x1000 + static_cast<uint64_t>(i);
      peer.SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(CONTROL_CONNECT_REQUEST, -1, 0, key));
      nettest::Frame response;
      if (!peer.ReceiveType(PACKET_TYPE_CONNECTION_CONTROL, &response)) return;
      const int member = nettest::Le32(response.payload, 5);
      peer.SendFrame(port, PACKET_TYPE_CONNECTION_CONTROL, nettest::Handshake(CONTROL_CONNECT_FINALIZE, member, 1, key));
      if (!nettest::WaitUntil([&] {
            GetConnectionMgr()->Update();
            return GetConnectionMgr()->IsConnected(member);
          })) {
        return;
      }
      members.push_back(member);
      matching.SetRoom(1, 1, members);
    }
    CPacketManager::Initialize();
    CMessage::RegisterMessageType("MsgBench", &MsgBench::Create);
    CMessaging::Initialize();
    GetSyncPointMgr()->RegisterDataStream(CPacketManager::PACKET_SLOT_SYNC_POINTS);
    s_floats = &floats;
    CPacketManager::RegisterPacketSlot(CPacketManager::PACKET_SLOT_CAR_STATES, &WriteFloats, &ReadNothing, &Acknowledged,
                                       &Lost);
    for (int i = 0; i < 10; ++i) CMessaging::Get()->SendMsg(CMessage::CreateMessage("MsgBench", true));
    GetOnline()->SetIsOnlineGame(true);
    GetSyncPointMgr()->TestSyncPoint(1, 0xFFFFFFFFu);
    matching.EnableMemberInfo();
    CPacketManager::RegisterPacketSlot(CPacketManager::PACKET_SLOT_MEMBER_INFO, &CMatching::sWritePacketData,
                                       &CMatching::sReadPacketData, &CMatching::sProcessAcknowledgedPacket,
                                       &CMatching::sProcessLostPacket);
    CNetPlayerManager::Initialize(6);
    for (int index = 0; index < 6; ++index) GetNetPlayerMgr()->AddPlayer(1, index);
    GetNetPlayerMgr()->Update(0);
    ready = true;
  }
  ~Room() {
    CPacketManager::UnregisterPacketSlot(CPacketManager::PACKET_SLOT_CAR_STATES);
    CNetPlayerManager::Terminate();
    s_floats = nullptr;
    net::ResetAllForTests();
    owned.reset();
  }

  // New float values, the clock 63 ms on, one round.
  void Round(float base) {
    for (int i = 0; i < 15; ++i) floats.values[i].SetValue(base + static_cast<float>(i));
    const unsigned char team = static_cast<unsigned char>(static_cast<int>(base) & 0xFF);
    for (int index = 0; index < CMatching::MEMBER_SLOTS; ++index) owned->SetTeamId(FakeMatching::IdOfIndex(index), team);
    for (int id = 0; id < 6; ++id) GetNetPlayerMgr()->GetPlayerInternal(id)->SetName("p" + std::to_string(team));
    nettest::AdvanceClock(63);
    GetOnline()->ReceivePackets();
    GetPacketManager()->SendPackets();
  }
};

Room* s_room = nullptr;
size_t s_roundBytes = 0;

Room& TheRoom() {
  if (s_room == nullptr) {
    s_room = new Room();
    s_room->Round(0.0f);
  }
  return *s_room;
}

void BM_SendPacketsRound(benchmark::State& state) {
  Room& room = TheRoom();
  if (!room.ready) {
    state.SkipWithError("the room did not form");
    return;
  }
  float base = 1.0f;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    room.Round(base);
    base += 1.0f;
    benchmark::ClobberMemory();
  }
  const double micros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  state.counters["frame_percent"] = 100.0 * micros / kFrameMicroseconds;
  // One packet per member in a round; each peer's next packet tells its size.
  size_t bytes = 0;
  for (auto& peer : room.peers) {
    nettest::Frame frame;
    if (peer->ReceiveType(PACKET_TYPE_SEQUENCED, &frame, 0.5)) bytes += frame.payload.size();
  }
  if (bytes != 0) s_roundBytes = bytes;
  state.counters["round_bytes"] = static_cast<double>(s_roundBytes);
}

void BM_MemcpyRoundBytes(benchmark::State& state) {
  TheRoom();
  const size_t bytes = s_roundBytes != 0 ? s_roundBytes : kMembers * 400;
  std::vector<uint8_t> source(bytes, 0x5A), destination(bytes);
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), bytes);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}

// The racing menu is shown; nothing else of the game is asked.
class RacingMenu : public NetGameWorld {
 public:
  int CurrentMenu() override { return NetworkManager::MENU_RACING; }
};

const int kRacePlayers[6] = {1, 17, 33, 49, 65, 81};
size_t s_carStateBytes = 0;

NetworkManager& RaceOfSixAndFour() {
  static RacingMenu menu;
  static bool made = false;
  NetworkManager& net = *NetworkManager::GetInstance();
  if (!made) {
    made = true;
    TheRoom();  // its matching names this peer the server
    NetGameWorld::Install(&menu);
    net.m_isHost = true;
    for (int id : kRacePlayers) net.AddPlayer(id, true);
    for (int i = 0; i < 4; ++i) net.AddAIPlayer(i + 1);
  }
  return net;
}

void MoveCars(NetworkManager& net, float base) {
  for (unsigned i = 0; i < 10; ++i) {
    PlayerInfo* player = net.GetPlayerInfo(i);
    for (int m = 0; m < 3; ++m) player->m_car.m_position[m].SetValue(base + static_cast<float>(i * 3 + m));
    player->m_car.m_yaw.SetValue(base * 0.01f);
  }
}

void BM_CarStateSlotWriter(benchmark::State& state) {
  NetworkManager& net = RaceOfSixAndFour();
  NetBitStream stream(1400);
  float base = 1.0f;
  int sequence = 0;
  size_t bytes = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    MoveCars(net, base);
    base += 1.0f;
    ++sequence;
    bytes = 0;
    for (int d = 1; d < 6; ++d) {
      stream.Reset();
      net.WritePacketData(kRacePlayers[d], sequence & 0xFFFF, stream);
      bytes += stream.GetSizeBytes();
      // Acknowledged at once: the history stays short, as in a room that answers.
      for (unsigned i = 0; i < 10; ++i) net.GetPlayerInfo(i)->m_car.ProcessAcknowledgedPacket(kRacePlayers[d], sequence & 0xFFFF);
    }
    benchmark::ClobberMemory();
  }
  const double micros =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / state.iterations();
  state.counters["frame_percent"] = 100.0 * micros / kFrameMicroseconds;
  s_carStateBytes = bytes;
  state.counters["slot_bytes"] = static_cast<double>(bytes);
}

void BM_MemcpyCarStateBytes(benchmark::State& state) {
  const size_t bytes = s_carStateBytes != 0 ? s_carStateBytes : 5 * 400;
  std::vector<uint8_t> source(bytes, 0x5A), destination(bytes);
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), bytes);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_SendPacketsRound);
BENCHMARK(BM_MemcpyRoundBytes);
BENCHMARK(BM_CarStateSlotWriter);
BENCHMARK(BM_MemcpyCarStateBytes);

}  // namespace

int main(int argc, char** argv) {
  const int result = kestrbench::runWithMedianRatios(argc, argv, {{"BM_SendPacketsRound", "BM_MemcpyRoundBytes", 0}});
  delete s_room;
  return result;
}
