// The network manager's construction, the connection and the movie calls.
#include "game/network/NetworkManager.h"

#include "game/network/NetGameWorld.h"
#include "net/core/COnline.h"
#include "net/matching/CSignIn.h"
#include "net/matching/tRoomInfo.h"
#include "net/message/CMessaging.h"
#include "net/root/COnlineImpl.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "platform/Application.h"
#include "swfcore/as/as_value.h"

#include <android/log.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// Builds the one manager object, opens and closes a connection through a matching provider, and
// sends calls to the menu movie. InitConnection and TerminateConnection work on three things
// together: the chosen provider, its matching object and the online-game flag, which IsMultiplayer
// reports. Movie calls made here pass through Invoke, where they can be traced, and end at the
// installed NetGameWorld.
CMatching::MATCHING_PROVIDERS Provider() { return CMatching::GetMatchingProvider(); }

bool IsOnline(CMatching::MATCHING_PROVIDERS provider) {
  return provider == CMatching::MATCHING_PROVIDER_VEXNET || provider == CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED;
}

}  // namespace

// In a new record -1 marks values not set yet: car, decal, grid slot, ping count, experience
// points and the upgrade levels.
PlayerInfo::PlayerInfo()
    : m_id(0),
      m_name{},
      m_carId(-1),
      m_colours{0, 0, 0},
      m_decal(-1),
      m_gridSlot(-1),
      m_carIndex(0),
      m_lobbyReadySent(false),
      m_loaded(false),
      m_simulatesAI(false),
      m_finished(false),
      m_controlSettings{},
      m_pingCount(-1),
      m_experiencePoints(-1) {
  for (int32_t& level : m_upgrades) level = -1;
  m_car.SetEnabled(true);
}

NetworkManager* NetworkManager::GetInstance() {
  static NetworkManager s_networkManager;
  return &s_networkManager;
}

// Destroys the object and builds a new one in the same storage, so pointers from GetInstance stay
// valid and the static's own destructor at exit still finds a live object.
void NetworkManager::ResetForTests() {
  NetworkManager* manager = GetInstance();
  manager->~NetworkManager();
  new (manager) NetworkManager();
}

NetworkManager::NetworkManager()
    : m_state(NS_START),
      m_roomListChanged(false),
      m_academyRace(false),
      m_academyRaceDone(false),
      m_academyRefreshPending(false),
      m_trackId(0),
      m_trackIndex(-1),
      m_aiFill(false),
      m_isHost(false),
      m_gameStarting(false),
      m_ready(false),
      m_playNow(false),
      m_searchByName(false),
      m_searchedName{},
      m_leaderboardKind(-1),
      m_pauseWhenLoaded(false),
      m_raceResult(new NetRaceResult()),
      m_experiencePoints(-1),
      m_startDelay(0),
      m_carStateTimer(0),
      m_carInputTimer(0),
      m_aiStateTimers{},
      m_aiInputTimers{},
      m_joinTimer(0),
      m_addedFriendNext(0),
      m_addedFriends{},
      m_wasHost(false),
      m_lastHostName{},
      m_startRequested(false),
      m_startTimeout(0),
      m_startWaitTimeout(0),
      m_waitForStartSignal(true),
      m_lastCarStateTime(0),
      m_singleCar(false),
      m_multiplayerAI(false),
      m_academyState(0),
      m_lobbyReturn(false),
      m_lobbyReturnKept(false),
      m_terminateFlag(false) {
  // The result is cleared byte by byte, so NetRaceResult must stay plain data; a member with a
  // constructor of its own, such as a string, would be overwritten.
  std::memset(m_raceResult, 0, sizeof *m_raceResult);
  // The host relays a member's message only of a kind a member may send.
  CMessaging::SetRelayFilter(&NetworkManager::MayRelay);
}

NetworkManager::~NetworkManager() {
  TerminateConnection();
  ClearPlayerInfo();
  delete m_raceResult;
  m_raceResult = nullptr;
  m_rooms.clear();
}

bool NetworkManager::IsMultiplayer() { return GetOnline()->IsOnlineGame(); }

int NetworkManager::RoomSize() { return Provider() == CMatching::MATCHING_PROVIDER_BLUETOOTH ? 2 : 6; }

int NetworkManager::LocalMemberId() const { return GetOnline()->GetLocalMemberId(); }

bool NetworkManager::InRaceState() const { return std::strcmp(NetGameWorld::Current().CurrentStateName(), "GS_Race") == 0; }

// A game already online with the same provider is kept, and only the fields at the end are reset.
// A switch from one usable provider to another drops the online flag first, which lets the second
// block set up the new one. A value outside the three known ones, MATCHING_PROVIDER_NONE for
// example, reaches only the reset.
void NetworkManager::InitConnection(CMatching::MATCHING_PROVIDERS provider) {
  const bool known = provider == CMatching::MATCHING_PROVIDER_LOCAL || provider == CMatching::MATCHING_PROVIDER_BLUETOOTH ||
                     provider == CMatching::MATCHING_PROVIDER_VEXNET;
  COnline* online = GetOnline();
  const CMatching::MATCHING_PROVIDERS selected = Provider();
  if (known && online->IsOnlineGame() && selected != provider) {
    const bool lanOrBluetooth = provider != CMatching::MATCHING_PROVIDER_VEXNET;
    if (lanOrBluetooth && (IsOnline(selected) || selected == CMatching::MATCHING_PROVIDER_LOCAL ||
                           selected == CMatching::MATCHING_PROVIDER_BLUETOOTH)) {
      // The old object is fetched while its provider is still the chosen one; it is terminated
      // only after the choice has been cleared.
      CMatching* old = CMatching::Get();
      CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_NONE);
      if (old) old->Terminate();
      online->SetIsOnlineGame(false);
    } else if (!lanOrBluetooth) {
      online->SetIsOnlineGame(false);
    }
  }
  if (known && !online->IsOnlineGame()) {
    static_cast<COnlineImpl*>(online)->Initialize();
    CMatching::Destroy();
    CMatching::SetMatchingProvider(provider);
    CMatching* matching = CMatching::Get();
    if (provider == CMatching::MATCHING_PROVIDER_LOCAL) {
      COnlineImpl* impl = static_cast<COnlineImpl*>(online);
      if (!impl->IsSignedIn()) impl->SignIn();
      if (matching) matching->Terminate();
      if (matching) matching->Initialize(6);
    } else if (provider == CMatching::MATCHING_PROVIDER_BLUETOOTH) {
      if (matching) matching->Terminate();
      if (matching) matching->Initialize(2);
    } else {
      if (matching) matching->Terminate();
      Application* app = Application::GetInstance();
      const char* version = app ? app->GetVersion() : "";
      // Version and player text are handed over before Initialize, so the provider has them from
      // the start.
      CMatchingVexnet::m_GameVersion = version != nullptr ? version : "";
      char text[96];
      GetPlayerParam(text, sizeof text);
      if (CMatchingVexnet* lobby = CMatchingVexnet::Instance()) lobby->SetPlayerParam(text, false);
      if (matching) matching->Initialize(6);
    }
    online->SetIsOnlineGame(true);
  }
  m_pauseWhenLoaded = false;
  m_state = NS_IDLE;
  m_experiencePoints = -1;
  m_roomListChanged = false;
  m_isHost = false;
}

void NetworkManager::TerminateConnection() {
  ClearPlayerInfo();
  const CMatching::MATCHING_PROVIDERS provider = Provider();
  if (provider != CMatching::MATCHING_PROVIDER_NONE) {
    CMatching* matching = CMatching::Get();
    // An inactive matching object leaves the provider and the online flag as they are; the
    // players, the host flag and the car-state time are cleared in either case.
    if (matching && matching->IsActive()) {
      GetOnline()->SetIsOnlineGame(false);
      matching->Terminate();
      if (CSignIn* signIn = CSignIn::Get()) signIn->Terminate();
      if (IsOnline(provider)) CMatchingVexnet::s_eventQueueVexnetInternal.Clear();
      CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_NONE);
    }
  }
  m_isHost = false;
  // At 0 the time is no longer refreshed by ApplyCarState, until a received sync point starts it
  // again.
  m_lastCarStateTime = 0;
}

bool NetworkManager::TraceOn() {
  // The variable is read on each call, and only the exact value 1 turns the trace on.
  const char* flag = std::getenv("KESTRV9Q_NET_TRACE");
  return flag && std::strcmp(flag, "1") == 0;
}

void NetworkManager::Invoke(const char* function, swfcore::as_value* args, int count, int flashFile) {
  if (TraceOn()) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      swfcore::bx_string buffer;
      if (i) text += ',';
      text += args[i].to_string(&buffer).c_str();
    }
    __android_log_print(ANDROID_LOG_INFO, "NetTrace", "movie %d calls %s(%s)", flashFile, function, text.c_str());
  }
  NetGameWorld::Current().Invoke(flashFile, function, args, count);
}

void NetworkManager::ShowErrorText(const char* text, const char* menu) {
  swfcore::as_value args[2] = {swfcore::as_value(text ? text : ""), swfcore::as_value(menu ? menu : "")};
  // Without a menu the count is 1, so the movie function gets one argument rather than an empty
  // second one.
  Invoke("showErrorMessage", args, menu ? 2 : 1);
}

void NetworkManager::ShowErrorMessage(int stringId, const char* menu) {
  ShowErrorText(NetGameWorld::Current().LocalisedString(stringId), menu);
}

void NetworkManager::EnterLobby() {
  Invoke("gotoLobby", nullptr, 0);
  UpdateAllSlots();
  m_state = NS_LOBBY;
}

std::string NetworkManager::AIName(int number) const {
  const char* pattern = NetGameWorld::Current().LocalisedString(0x4004e);
  char text[64];
  // The pattern holds one %d for the car's number; one without it is shown as it is.
  if (pattern && std::strstr(pattern, "%d") && !std::strchr(std::strstr(pattern, "%d") + 2, '%') &&
      std::strchr(pattern, '%') == std::strstr(pattern, "%d")) {
    // The pattern serves as the format only when its first percent sign starts %d and no other
    // follows. "Car %d" with 3 gives "Car 3", while "100% %d" is copied unchanged, since a stray
    // specifier could read an argument that was not passed. Either way at most 63 characters are
    // kept.
    std::snprintf(text, sizeof text, pattern, number);
  } else {
    std::snprintf(text, sizeof text, "%s", pattern ? pattern : "");
  }
  return text;
}
