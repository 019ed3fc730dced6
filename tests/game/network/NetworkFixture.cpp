/*
 * Runs the network manager against a scripted game and a clock that moves only when a test sets
 * it. Calls into the game double become strings in one list, in call order, which tests search by
 * prefix; its answers come from fields the test fills in. The fixture installs the clock, the game
 * double and the matching provider around each test and takes the game and clock out again, since
 * they are process-wide. Rooms, players and messages are then put in directly, with no real peer.
 */
#include "NetworkFixture.h"

#include "net/core/COnline.h"
#include "net/game/NetCarStruct.h"
#include "net/message/CMessaging.h"
#include "net/root/ResetForTests.h"
#include "platform/hub/GameHeader.h"
#include "swfcore/as/as_value.h"

#include <cstring>
#include <sys/time.h>

namespace {

long s_clockMs = 0;

// Time is the fixed base plus s_clockMs: at 1500 it reads one second and 500000 microseconds past
// the base. The base is taken once per process, so later tests share it.
void TestClock(struct timeval* now) {
  // From the whole second after the real clock's first reading: the game header files fixed
  // their time bases at load time from the real clock.
  static long s_baseSeconds = 0;
  if (s_baseSeconds == 0) {
    struct timeval real;
    gettimeofday(&real, nullptr);
    s_baseSeconds = real.tv_sec + 1;
  }
  const long ms = s_baseSeconds * 1000L + s_clockMs;
  now->tv_sec = ms / 1000;
  now->tv_usec = (ms % 1000) * 1000;
}

// Strings are quoted so that the number 1 and the string '1' differ in a recorded call. Numbers
// keep six significant digits: 1234567 becomes 1.23457e+06.
std::string Text(const swfcore::as_value& value) {
  if (value.is_bool()) return value.to_bool() ? "true" : "false";
  if (value.get_type() == swfcore::as_value::NUMBER) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value.to_number());
    return text;
  }
  return std::string("'") + value.to_string() + "'";
}

}  // namespace

void SetTestClockMs(long ms) { s_clockMs = ms; }

void InstallTestClock(bool install) { SetGameHeaderWallClock(install ? &TestClock : nullptr); }

void RecordingNetGame::Invoke(int file, const char* function, swfcore::as_value* args, int count) {
  std::string call = std::string(function) + "(";
  for (int i = 0; i < count; ++i) call += (i ? "," : "") + Text(args[i]);
  call += ")";
  // Calls to file 4 carry no prefix; one to file 13 is recorded as "13:name(...)", so a search for
  // it has to begin with "13:".
  if (file != 4) call = std::to_string(file) + ":" + call;
  Record(call);
}

const char* RecordingNetGame::LocalisedString(int id) {
  // Static, because callers get a pointer into the stored text; map entries do not move when
  // others are added.
  static std::map<int, std::string> texts;
  if (id == 0x4004e) return "CPU %d";
  std::string& text = texts[id];
  if (text.empty()) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%x", id);
    text = hex;
  }
  return text.c_str();
}

void RecordingNetGame::BuildCarState(int index, NetCarStruct& state) {
  Record("BuildCarState(" + std::to_string(index) + ")");
  auto found = carX.find(index);
  if (found != carX.end()) state.m_position[0].SetValue(found->second);
}

void RecordingNetGame::BuildPlayerCarState(RaceCar*, NetCarStruct& state) {
  Record("BuildPlayerCarState");
  auto found = carX.find(-1);
  if (found != carX.end()) state.m_position[0].SetValue(found->second);
}

void RecordingNetGame::BuildPlayerCarInput(RaceCar*, NetCarStruct& state) {
  Record("BuildPlayerCarInput");
  state.m_input.SetValue(pad);
}

void RecordingNetGame::HandleCarState(int index, NetCarStruct& state) {
  ++handledStates;
  Record("HandleCarState(" + std::to_string(index) + "," + std::to_string(static_cast<int>(state.m_position[0].GetValue())) +
         ")");
}

int RecordingNetGame::CarInfo(int carId, int field) {
  if (field == 11) {
    auto found = carClasses.find(carId);
    return found == carClasses.end() ? 0 : found->second;
  }
  if (field == 42) return 1;
  // Keeps car and field apart in one number: car 7, field 60 gives 0x200007.
  if (field >= 59) return 0x100000 * (field - 58) + carId;  // colours 59 + 3k ... 61 + 3k
  if (field == 43) return 2;
  return 0;
}

std::vector<int> RecordingNetGame::CarList(int lowest, int highest) {
  std::vector<int> list;
  for (const auto& car : carClasses)
    if (car.second >= lowest && car.second <= highest) list.push_back(car.first);
  return list;
}

std::vector<tFriendInfo> RoomMatching::GetFriendsList(bool) {
  std::vector<tFriendInfo> list;
  for (const std::string& name : friends) {
    tFriendInfo entry;
    // Cuts a name to 15 characters. The names come from a set, so the list is sorted and free of
    // duplicates.
    std::snprintf(entry.name, sizeof entry.name, "%.15s", name.c_str());
    list.push_back(entry);
  }
  return list;
}

std::vector<std::string> RecordingNetGame::Calls(const std::string& prefix) const {
  std::vector<std::string> out;
  // A prefix also matches longer numbers: "RemoveCar(1" finds "RemoveCar(10)", so close the
  // bracket to mean one car.
  for (const std::string& call : calls)
    if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
  return out;
}

void NetworkManagerTest::SetUp() {
  net::ResetAllForTests();
  SetGameHeaderWallClock(&TestClock);
  SetTestClockMs(0);
  NetworkManager::ClockMs();  // the first reading fixes the time base at 0
  NetGameWorld::Install(&game);
  NetworkManager::ResetForTests();
  matching.reset(new RoomMatching());
  matching->SetRoom(1, 1, {1});
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_LOCAL);
  GetOnline()->SetIsOnlineGame(true);
  CMessaging::Initialize();
  // Drops whatever the setup itself recorded, so a test sees only its own calls.
  game.calls.clear();
}

void NetworkManagerTest::TearDown() {
  // The manager is reset while the provider and the game double still exist.
  NetworkManager::ResetForTests();
  matching.reset();
  net::ResetAllForTests();
  NetGameWorld::Install(nullptr);
  SetGameHeaderWallClock(nullptr);
}

tRoomInfo NetworkManagerTest::Room(unsigned long long id, const char* host, int members, bool isPrivate, int track,
                                   bool ai) {
  tRoomInfo room;
  room.roomId = id;
  room.hostName = host;
  room.memberCount = members;
  room.attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_1, track);
  room.attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_2, isPrivate ? 1 : 0);
  room.attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_3, ai ? 1 : 0);
  char name[16] = {};
  // Copies at most 16 bytes; a shorter name is followed by zeros, and a 16-character one fills the
  // array with no terminator.
  std::memcpy(name, host, strnlen(host, sizeof name));
  room.attributes.SetAttributeBin(ROOM_ATTRIBUTES_BIN_3, name, 16);
  return room;
}

PlayerInfo* NetworkManagerTest::AddRemote(int member, const char* name, int carId) {
  // Null tells the test that the manager did not take the player.
  if (!Net().AddPlayer(member, false)) return nullptr;
  PlayerInfo* player = Net().FindPlayer(member);
  std::memset(player->m_name, 0, sizeof player->m_name);
  std::memcpy(player->m_name, name, strnlen(name, sizeof player->m_name));
  player->m_carId = carId;
  return player;
}

// Goes straight into the receive queue, which needs the CMessaging::Initialize call in SetUp.
void NetworkManagerTest::Queue(CMessage* message) { CMessaging::Get()->AddToRecvQueue(message); }
