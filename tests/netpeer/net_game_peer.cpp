// The network manager in a process of its own over the real network core and the
// local-network provider, with recording doubles for the race state, the cars and the
// movies; driven by lines on standard input, every answer ends with "ok".
//   clock <ms> | wifi <ip>   the scripted clock (the network's and the game's) and Wi-Fi address
//   init                     InitConnection with the local network
//   step <ms>                clock, then one frame: receive, connections, root, the
//                            manager's Update, the local car's stream timers, send
//   drain                    every datagram received so far dispatched
//   create <track> <ai>      a room; search; rooms ("room <index> <host> <members>")
//   join <index>             JoinRoom; players ("player <id> <name> <car> <grid> <ai>")
//   calls                    the recorded movie and car calls since the last "calls"
//   load                     LoadRace; race (the racing menu of a loaded race, cars given
//                            indexes: the local player 0, the others 1.., the AI after)
//   pos <x>                  the local car's position x, built into its state
//   remote                   "remote <member> <x>" per other human, "ai <index> <x>" per AI car
//   finish <ms>              the local player finishes (table entry and MsgTotalTime)
//   result                   "row <name> <time> <id>" per non-empty result row
//   sync                     test the race start's sync point every frame until it passes;
//   synced                   "synced <0|1> watch <0|1>" (the silence watch armed)
//   host                     "host <0|1>"; seed <n> (srand48); queues (the message
//                            queues, printed); kill; quit
//   qsize                    "qsize recv <n> send <n>", then "from <member> <n>" per member
//                            with messages waiting to be read
//   directory                "dir <index> <member> <udp port>" per LAN directory entry
//   conns                    "conn <member> <state>" per connection
// The online lobby (the online provider over the stand-in service, its lobby a LobbyHub of
// the test on loopback; the game server a net_peer of its own):
//   online <port> <user> <service name>   InitConnection with the online provider and
//                            the sign-in as <user>; the service calls the player <service name>
//   signedin                 "signedin <0|1>"; provider: "provider <the matching provider>"
//   lobby                    "me <member id> server <server member id> starting <0|1>",
//                            "member <id> <name>" per lobby member record, "ids <member
//                            ids>" (the matching's list), "name <index> <name>" per
//                            member-name record that holds one and, once connected to
//                            the game server, "serverid <kind flags> <udp port> <tcp port>"
//   kick <member id>         the provider's KickMember: "kick <result>"
//   start                    the host's start button
#include "game/car/RaceNetwork.h"
#include "game/network/NetworkManager.h"
#include "game/network/NetGameWorld.h"
#include "net/connection/CConnection.h"
#include "net/connection/CConnectionManager.h"
#include "net/connection/ConnectionsLock.h"
#include "net/core/COnline.h"
#include "net/core/PlatformHooks.h"
#include "net/game/CSyncPointManager.h"
#include "net/game/GameMessages.h"
#include "net/game/NetCarStruct.h"
#include "net/matching/CMatchingLocal.h"
#include "net/matching/CSignIn.h"
#include "net/message/CMessaging.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "net/vexnet/CredentialStore.h"
#include "menu/pages/MultiplayerNetwork.h"
#include "platform/hub/GameHeader.h"
#include "support/TempDataFolder.h"
#include "support/net/OnlineStandIn.h"
#include "net/transport/CTransportManager.h"
#include "swfcore/as/as_value.h"

#include <arpa/inet.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::atomic<int64_t> s_clock{100000};
std::atomic<uint32_t> s_wifi{0};
int64_t ScriptedClock() { return s_clock.load(); }
uint32_t Wifi() { return s_wifi.load(); }

// The local member id as the race's end reads it: the matching provider's, else the
// network root's.
int MemberId() {
  CMatching* matching = CMatching::Get();
  return matching != nullptr ? matching->GetMemberId() : GetOnline()->GetLocalMemberId();
}

// The game's own clock (the car-state watch, the start time-outs) follows the scripted
// clock too, from the whole second after the real clock's first reading: the game files
// fixed their time bases from the real clock when they loaded.
void ScriptedWallClock(struct timeval* now) {
  static long s_baseSeconds = 0;
  if (s_baseSeconds == 0) {
    struct timeval real;
    gettimeofday(&real, nullptr);
    s_baseSeconds = real.tv_sec + 1;
  }
  const long ms = s_baseSeconds * 1000L + static_cast<long>(s_clock.load());
  now->tv_sec = ms / 1000;
  now->tv_usec = (ms % 1000) * 1000;
}

std::string Text(const swfcore::as_value& value) {
  if (value.is_bool()) return value.to_bool() ? "true" : "false";
  if (value.get_type() == swfcore::as_value::NUMBER) return std::to_string(static_cast<long>(value.to_number()));
  return std::string("'") + value.to_string() + "'";
}

class PeerGame : public NetGameWorld {
 public:
  const char* CurrentStateName() override { return racing ? "GS_Race" : "GS_MenuMain"; }
  bool RaceLoaded() override { return true; }
  void PauseRace(int reason) override { Record("PauseRace(" + std::to_string(reason) + ")"); }
  void PlayerDisconnected(const char* name) override { Record(std::string("PlayerDisconnected(") + name + ")"); }
  int CurrentMenu() override { return menu; }
  void SetCurrentMenu(int m) override {
    menu = m;
    Record("SetCurrentMenu(" + std::to_string(m) + ")");
  }
  void EndTrackPreview() override {}
  bool MovieLoaded(int) override { return true; }
  void Invoke(int file, const char* function, swfcore::as_value* args, int count) override {
    std::string call = (file == 4 ? "" : std::to_string(file) + ":") + std::string(function) + "(";
    for (int i = 0; i < count; ++i) call += (i ? "," : "") + Text(args[i]);
    Record(call + ")");
  }
  const char* LocalisedString(int id) override {
    if (id == 0x4004e) return "CPU %d";
    static std::string text;
    text = "#" + std::to_string(id);
    return text.c_str();
  }
  int LapCount() override { return 3; }
  int PadActionWord() override { return 0; }
  bool CarExists(int index) override { return racing && index >= 0 && index < carCount; }
  bool CarHasControl(int index) override { return CarExists(index); }
  void BuildCarState(int, NetCarStruct& state) override { state.m_position[0].SetValue(aiX); }
  void BuildPlayerCarState(RaceCar*, NetCarStruct& state) override { state.m_position[0].SetValue(x); }
  void BuildCarInput(int, NetCarStruct&) override {}
  void BuildPlayerCarInput(RaceCar*, NetCarStruct&) override {}
  void HandleCarState(int, NetCarStruct&) override { ++handled; }
  void HandleCarInput(int, NetCarStruct&) override {}
  void HandleCarInputValues(int, const int (&)[7]) override {}
  void ApplyCarStateMessage(int, const tMsgCarStateData&) override {}
  void SetAIControl(int index) override { Record("SetAIControl(" + std::to_string(index) + ")"); }
  void SetCarControls(int, const int (&)[9], const int (&)[10]) override {}
  void SetNitroLevel(int, int) override {}
  void SetCurrentLap(int, int) override {}
  void RemoveCar(int index) override { Record("RemoveCar(" + std::to_string(index) + ")"); }
  std::string ProfilePlayerName() override { return name; }
  int SelectedCarId() override { return car; }
  int CarInfo(int carId, int field) override { return field == 11 ? carId % 4 + 1 : 0; }
  std::vector<int> CarList(int lowest, int highest) override {
    std::vector<int> list;
    for (int id = 1; id <= 12; ++id)
      if (CarInfo(id, 11) >= lowest && CarInfo(id, 11) <= highest) list.push_back(id);
    return list;
  }
  std::string CarDisplayName(int carId) override { return "car" + std::to_string(carId); }
  int RankForXP(int points) override { return points / 100 + 1; }

  void Record(const std::string& call) { calls.push_back(call); }

  bool racing = false;
  int menu = 4;
  int carCount = 0;
  float x = 0.0f;
  float aiX = 0.0f;
  int handled = 0;
  std::string name = std::string("peer") + std::to_string(getpid() % 1000);
  int car = 1;
  std::vector<std::string> calls;
};

PeerGame s_game;
RaceCar* const s_playerCar = reinterpret_cast<RaceCar*>(&s_game);  // only handed back to the double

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
            ioctl(transport->GetWaitDescriptor(), FIONREAD, &bytes) == 0)
          pending += bytes;
      }
    }
    if (pending == 0) break;
    sched_yield();
  }
  CNetMutexLock hold(CTransportManager::s_mutex);
}

NetworkManager& Net() { return *NetworkManager::GetInstance(); }

// The race start's sync point: tested every frame once asked, until it passes.
bool s_syncing = false;
bool s_synced = false;

void Race() {
  NetworkManager& net = Net();
  const int local = net.LocalMemberId();
  int index = 1;
  for (PlayerInfo* player : net.m_players) player->m_carIndex = player->m_id == local ? 0 : index++;
  for (PlayerInfo* ai : net.m_aiPlayers) ai->m_carIndex = index++;
  s_game.carCount = index;
  s_game.racing = true;
  s_game.menu = NetworkManager::MENU_RACING;
  net.RegisterDataStream();
}

// The online service of this process: the stand-in with its lobby at the test's hub, a
// data folder of its own for the login profile and a credential store in memory.
struct OnlineSide {
  kestrtest::TempDataFolder folder;
  net::MemoryCredentialStore store;
  kestrtest::OnlineStandIn service;
  std::string user;
  std::unique_ptr<CSignInCredentials> credentials;
};
std::unique_ptr<OnlineSide> s_online;

void GoOnline(std::istringstream& in) {
  unsigned port = 0;
  std::string user, serviceName;
  in >> port >> user >> serviceName;
  s_online.reset(new OnlineSide());
  net::SetCredentialStore(&s_online->store);
  kestrtest::OnlineStandIn& service = s_online->service;
  service.immediate = true;
  service.lobbyOverSocket = true;
  service.lobbyAddress = "127.0.0.1:" + std::to_string(port);
  service.serviceName = serviceName;
  s_game.name = serviceName;
  s_online->user = user;
  NetworkManager& net = Net();
  net.InitConnection(CMatching::MATCHING_PROVIDER_VEXNET);
  CMatchingVexnet* provider = CMatchingVexnet::Instance();
  if (provider == nullptr) return;
  provider->Update();
  s_online->credentials.reset(new CSignInCredentials(s_online->user.c_str(), "pw", "Android"));
  if (CSignIn* signIn = CSignIn::Get()) signIn->SignIn(*s_online->credentials);
}

void PrintLobby() {
  CMatchingVexnet* provider = CMatchingVexnet::Instance();
  if (provider == nullptr) return;
  std::printf("me %d server %d starting %d\n", provider->GetMemberId(), provider->GetServerMemberId(),
              CMatchingVexnet::s_IsGameStarting ? 1 : 0);
  for (const tMemberInfo& member : CMatchingVexnet::GetOrbixMPLobbyObserver()->m_members)
    std::printf("member %d %s\n", member.m_memberId, member.m_name);
  std::printf("ids");
  for (int id : provider->GetMemberIdList()) std::printf(" %d", id);
  std::printf("\n");
  for (unsigned i = 0; i < CMatching::MEMBER_SLOTS; ++i) {
    const std::string name = provider->GetMemberNameRecord(i).m_name.GetValue();
    if (!name.empty()) std::printf("name %u %s\n", i, name.c_str());
  }
  CConnectionManager* connections = GetConnectionMgr();
  if (connections != nullptr && connections->IsConnected(1)) {
    const CNetworkId id = connections->GetMemberNetworkId(1);
    std::printf("serverid %u %u %u\n", static_cast<unsigned>(id.m_flags), static_cast<unsigned>(id.m_udpPort),
                static_cast<unsigned>(id.m_tcpPort));
  }
}

bool Run(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  NetworkManager& net = Net();
  if (command == "clock") {
    int64_t ms = 0;
    in >> ms;
    s_clock = ms;
  } else if (command == "wifi") {
    std::string ip;
    in >> ip;
    s_wifi = inet_addr(ip.c_str());
  } else if (command == "init") {
    net.InitConnection(CMatching::MATCHING_PROVIDER_LOCAL);
  } else if (command == "step") {
    int64_t ms = 0;
    in >> ms;
    s_clock = ms;
    GetOnline()->ReceivePackets();
    if (CConnectionManager* manager = GetConnectionMgr()) manager->Update();
    GetOnline()->Update(63.0f);
    net.Update(63);
    if (s_syncing && !s_synced)
      s_synced = CSyncPointManager::GetInstance()->TestSyncPoint(CSyncPointManager::SYNC_POINT_RACE_START, 0xFFFFFFFFu);
    if (s_game.racing) net.UpdateNetworkPlayerCar(63, s_playerCar);
    GetOnline()->SendPackets();
  } else if (command == "drain") {
    Drain();
  } else if (command == "create") {
    int track = 0, ai = 0;
    in >> track >> ai;
    net.CreateRoom(track, false, ai != 0);
  } else if (command == "search") {
    net.SearchRooms();
  } else if (command == "rooms") {
    for (size_t i = 0; i < net.m_rooms.size(); ++i)
      std::printf("room %zu %s %d\n", i, net.m_rooms[i].hostName.c_str(), net.m_rooms[i].memberCount);
  } else if (command == "join") {
    int index = 0;
    in >> index;
    net.JoinRoom(index);
  } else if (command == "players") {
    for (PlayerInfo* p : net.m_players)
      std::printf("player %d %.16s %d %d %d\n", p->m_id, p->m_name, p->m_carId, p->m_gridSlot, p->m_simulatesAI ? 1 : 0);
    for (PlayerInfo* p : net.m_aiPlayers) std::printf("aicar %d %d %d\n", p->m_id, p->m_carId, p->m_gridSlot);
  } else if (command == "calls") {
    for (const std::string& call : s_game.calls) std::printf("call %s\n", call.c_str());
    s_game.calls.clear();
  } else if (command == "seed") {
    long seed = 0;
    in >> seed;
    srand48(seed);
  } else if (command == "load") {
    net.LoadRace();
  } else if (command == "race") {
    Race();
  } else if (command == "pos") {
    in >> s_game.x;
    s_game.aiX = s_game.x + 1000.0f;
  } else if (command == "remote") {
    const int local = net.LocalMemberId();
    for (PlayerInfo* p : net.m_players)
      if (p->m_id != local) std::printf("remote %d %g\n", p->m_id, p->m_car.m_position[0].GetValue());
    for (PlayerInfo* p : net.m_aiPlayers) std::printf("ai %d %g\n", p->m_id, p->m_car.m_position[0].GetValue());
    std::printf("handled %d\n", s_game.handled);
  } else if (command == "finish") {
    int ms = 0;
    in >> ms;
    // As the race's end does it, through the race's network game.
    RaceNetwork& race = RaceNetwork::Current();
    const int local = MemberId();
    race.SendTotalTime(local, ms);
    race.ReceiveCompleteRace(ms, local, false);
  } else if (command == "result") {
    const NetRaceResult& t = *net.m_raceResult;
    for (int row = 0; row < 6; ++row)
      if (t.names[row][0]) std::printf("row %.16s %d %d\n", t.names[row], t.times[row], t.ids[row]);
  } else if (command == "view") {
    // The room as the race, the cars and the result page see it.
    RaceNetwork& race = RaceNetwork::Current();
    std::printf("view multi %d players %d member %d finishers %d position %d\n", GetOnline()->IsOnlineGame() ? 1 : 0,
                race.PlayerCount(), MemberId(), MultiplayerNetworkPlay().FinisherCount(), race.LocalFinishPosition());
  } else if (command == "host") {
    std::printf("host %d\n", net.m_isHost ? 1 : 0);
  } else if (command == "sync") {
    s_syncing = true;
  } else if (command == "synced") {
    std::printf("synced %d watch %d\n", s_synced ? 1 : 0, net.m_lastCarStateTime > 0 ? 1 : 0);
  } else if (command == "queues") {
    if (CMessaging::IsInitialized()) {
      CMessaging::Get()->PrintRecvQueue(stdout);
      CMessaging::Get()->PrintSendQueue(stdout);
    }
  } else if (command == "qsize") {
    if (CMessaging::IsInitialized()) {
      CMessaging* messaging = CMessaging::Get();
      std::printf("qsize recv %zu send %zu\n", messaging->GetRecvQueueSize(), messaging->GetSendQueueSize());
      CMatching* matching = CMatching::Get();
      for (int member : matching != nullptr ? matching->GetMemberIdList() : std::vector<int>())
        if (const int waiting = messaging->CountReceivedFrom(member)) std::printf("from %d %d\n", member, waiting);
    }
  } else if (command == "conns") {
    if (CConnectionManager* manager = GetConnectionMgr()) {
      ConnectionsLock hold;
      for (int member : manager->GetConnMemberIdList(true))
        if (CConnection* connection = manager->GetConnectionByMemberId(member))
          std::printf("conn %d %d\n", member, connection->GetState());
    }
  } else if (command == "directory") {
    if (CMatchingLocal* local = dynamic_cast<CMatchingLocal*>(CMatching::Get())) {
      for (unsigned i = 0; i < CMatching::MEMBER_SLOTS; ++i) {
        const CMatchingLocal::MemberInfoNetStruct& entry = local->GetDirectoryEntry(i);
        if (entry.m_memberId.GetValue() == -1) continue;
        std::printf("dir %u %d %u\n", i, entry.m_memberId.GetValue(), entry.m_networkId.GetValue().m_udpPort);
      }
    }
  } else if (command == "online") {
    GoOnline(in);
  } else if (command == "provider") {
    std::printf("provider %d\n", static_cast<int>(CMatching::GetMatchingProvider()));
  } else if (command == "signedin") {
    CMatchingVexnet* provider = CMatchingVexnet::Instance();
    std::printf("signedin %d\n", provider != nullptr && provider->IsLoggedIn() ? 1 : 0);
  } else if (command == "lobby") {
    PrintLobby();
  } else if (command == "kick") {
    int member = -1;
    in >> member;
    CMatching* matching = CMatching::Get();
    std::printf("kick %d\n", matching != nullptr ? matching->KickMember(member) : -1);
  } else if (command == "start") {
    // As the lobby's start button does it for the online lobby's host.
    net.StartLobbyGame();
  } else if (command == "kill") {
    std::fflush(stdout);
    _exit(0);
  } else if (command == "quit") {
    return false;
  } else {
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
  SetGameHeaderWallClock(&ScriptedWallClock);
  NetGameWorld::Install(&s_game);
  std::string line;
  while (std::getline(std::cin, line)) {
    const bool more = Run(line);
    std::printf("ok\n");
    std::fflush(stdout);
    if (!more) break;
  }
  Net().TerminateConnection();
  CMatching::Destroy();
  COnline::ResetForTests();
  NetGameWorld::Install(nullptr);
  if (s_online) net::SetCredentialStore(nullptr);
  s_online.reset();
  return 0;
}
