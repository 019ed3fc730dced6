// Searching, filtering, creating, joining and leaving rooms.
#include "game/network/NetworkManager.h"

#include "game/network/NetworkRoomNames.h"
#include "game/network/NetGameWorld.h"
#include "net/core/COnline.h"
#include "net/matching/CRoomAttributes.h"
#include "net/matching/CRoomSearchFilter.h"
#include "net/matching/tRoomInfo.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "swfcore/as/as_value.h"

#include <cstring>
#include <strings.h>

namespace {

// Searches for rooms, filters what is found, and creates, joins and leaves rooms through the
// current matching provider. A list change reaches UpdateSearching through m_roomListChanged; it
// redraws the room page and then either joins at once (play now), resolves a search by host name,
// or leaves the choice to the player. CreateRoom writes the track, privacy, AI fill and host name
// as room attributes, which JoinRoom, RoomHostName and the room filter read back. Both ways into a
// room reset the lobby state first, and LeaveRoom goes back to searching.
bool Online() {
  const CMatching::MATCHING_PROVIDERS provider = CMatching::GetMatchingProvider();
  return provider == CMatching::MATCHING_PROVIDER_VEXNET || provider == CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED;
}

const int s_trackIdMap[12] = {1, 3, 6, 4, 2, 8, 9, 5, 7, 12, 11, 10};

// Index 3 gives id 4; index 12 or -1 gives 0, so a track number read from another player's room
// can't index past the table.
int TrackIdOf(int trackIndex) { return trackIndex >= 0 && trackIndex < 12 ? s_trackIdMap[trackIndex] : 0; }

}  // namespace

// The size has to match what CreateRoom writes for the same provider. The stored name may fill its
// bytes with no terminator, so the buffer has a 17th byte and the end is set from the count read,
// capped at the size.
std::string RoomHostName(const tRoomInfo& room) {
  const unsigned size = CMatching::GetMatchingProvider() == CMatching::MATCHING_PROVIDER_BLUETOOTH ? 10 : 16;
  char name[17] = {};
  const unsigned got = room.attributes.GetAttributeBin(ROOM_ATTRIBUTES_BIN_3, name, size);
  name[got < size ? got : size] = '\0';
  return name;
}

int NetworkTrackIdOf(int trackIndex) { return TrackIdOf(trackIndex); }

void NetworkManager::SearchRooms() {
  // While a search by name is pending, a general search is not started and the state stays as it
  // is.
  if (m_searchByName) return;
  CMatching* matching = CMatching::Get();
  if (matching) matching->SearchRoom(CRoomSearchFilter(), true, true);
  m_state = NS_SEARCHING;
}

void NetworkManager::SearchRoom(const char* hostName) {
  if (!Online()) return;
  if (CMatchingVexnet* online = CMatchingVexnet::Instance()) online->SearchRoomInternal(hostName ? hostName : "");
  m_state = NS_SEARCHING;
  // The name is kept only when m_searchByName is already set, so that flag must be set before this
  // call. UpdateSearching and the room filter compare hosts with it later. Clearing the buffer and
  // copying one byte less than its size keeps it terminated.
  if (m_searchByName) {
    std::memset(m_searchedName, 0, sizeof m_searchedName);
    if (hostName) std::strncpy(m_searchedName, hostName, sizeof m_searchedName - 1);
  }
}

void NetworkManager::SearchRoomLastHost() { SearchRoom(m_lastHostName); }

void NetworkManager::UpdateRoomList() {
  m_rooms.clear();
  CMatching* matching = CMatching::Get();
  if (matching) m_rooms = matching->GetRoomList();
  // Filtering comes right after the copy, because indices into m_rooms, such as the one JoinRoom
  // takes, count only the rooms kept.
  RemovePrivateAndFullRooms();
}

void NetworkManager::RemovePrivateAndFullRooms() {
  std::vector<tRoomInfo> kept;
  for (const tRoomInfo& room : m_rooms) {
    const std::string host = RoomHostName(room);
    // Six members fill a room: one with 5 stays listed, one with 6 goes, whoever its host is.
    bool remove = room.memberCount > 5;
    // Integer attribute 2 is the private flag CreateRoom writes. A private room stays listed only
    // if its host is a friend or is the very name being searched for, compared without regard to
    // case.
    if (!remove && room.attributes.GetAttributeInt(ROOM_ATTRIBUTES_INT_2) != 0) {
      const bool searched = m_searchByName && strncasecmp(host.c_str(), m_searchedName, sizeof m_searchedName) == 0;
      remove = !IsFriend(host.c_str(), true) && !searched;
    }
    if (!remove) kept.push_back(room);
  }
  m_rooms.swap(kept);
}

void NetworkManager::UpdateSearching() {
  CMatching* matching = CMatching::Get();
  // Off the online provider the change is found here, by comparing the provider's list with
  // m_rooms by size, room id and member count. The size test comes first, so the loop never reads
  // past the end of m_rooms.
  if (!Online() && !m_roomListChanged && matching) {
    const std::vector<tRoomInfo> current = matching->GetRoomList();
    bool differs = current.size() != m_rooms.size();
    for (size_t i = 0; !differs && i < current.size(); ++i)
      differs = current[i].roomId != m_rooms[i].roomId || current[i].memberCount != m_rooms[i].memberCount;
    if (differs) m_roomListChanged = true;
  }
  if (!m_roomListChanged) return;
  m_roomListChanged = false;
  swfcore::as_value notOnline(!Online());
  Invoke("multi_initRoomSelection", &notOnline, 1);
  // Play now is tried once: the flag is cleared whether a room was there or not. It goes before a
  // search by name when both are set.
  if (m_playNow) {
    if (!m_rooms.empty()) {
      JoinRoom(-1);
    } else {
      swfcore::as_value no(false);
      Invoke("play_now_success", &no, 1);
    }
    m_playNow = false;
  } else if (m_searchByName) {
    // An empty result ends the search with an error, and a single room of the searched host is
    // joined at once. Any other result leaves m_searchByName set, so the next list change is
    // tested again.
    if (m_rooms.empty()) {
      ShowErrorMessage(0x40072, "Multi_menu");
      m_searchByName = false;
    } else if (m_rooms.size() == 1 &&
               strncasecmp(RoomHostName(m_rooms[0]).c_str(), m_searchedName, sizeof m_searchedName) == 0) {
      JoinRoom(0);
      m_searchByName = false;
      m_playNow = false;
    }
  }
}

void NetworkManager::CreateRoom(int trackIndex, bool isPrivate, bool aiFill) {
  m_gameStarting = false;
  UpdatePlayerParam();
  m_waitForStartSignal = false;
  m_ready = false;
  m_lastCarStateTime = 0;
  ClearPlayerInfo();
  // The slots are redrawn after ClearPlayerInfo, since they are drawn from the player records.
  UpdateAllSlots();
  m_trackIndex = trackIndex;
  m_aiFill = aiFill;
  m_trackId = TrackIdOf(trackIndex);
  CRoomAttributes attributes;
  attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_1, trackIndex);
  attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_2, isPrivate ? 1 : 0);
  attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_3, aiFill ? 1 : 0);
  char host[16] = {};
  const std::string name = Online() ? SignedInName() : NetGameWorld::Current().ProfilePlayerName();
  const size_t size = CMatching::GetMatchingProvider() == CMatching::MATCHING_PROVIDER_BLUETOOTH ? 10 : 16;
  // The copy is bounded by the provider's size: with Bluetooth a 12-character name keeps its first
  // 10. Shorter names are followed by zeros.
  std::memcpy(host, name.c_str(), name.size() < size ? name.size() : size);
  attributes.SetAttributeBin(ROOM_ATTRIBUTES_BIN_3, host, static_cast<unsigned>(size));
  CMatching* matching = CMatching::Get();
  // An online room is made open to joiners: the lobby is told the room-locked flag, which
  // LockRoom would set whatever its argument, and the provider reports that flag as its
  // room being closed.
  if (Online() && matching) matching->ClearRoomLock();
  if (matching) matching->CreateJoinRoom(true, attributes);
  m_pauseWhenLoaded = false;
  m_aiCars.count = 0;
  m_state = NS_ROOM_CREATED;
  // With this set, UpdateSlotOnline does not take the room's creator for a member who has just
  // become host.
  m_isHost = true;
}

// Returns the room's AI fill setting, not whether the join succeeded; it is also false when no
// room could be asked for. A negative index means the fullest room.
bool NetworkManager::JoinRoom(int roomIndex) {
  m_ready = false;
  m_lastCarStateTime = 0;
  m_waitForStartSignal = true;
  m_gameStarting = false;
  UpdatePlayerParam();
  ClearPlayerInfo();
  UpdateAllSlots();
  int index = roomIndex;
  // The strict comparison keeps the first of equals: member counts 2, 4, 4 choose index 1. With no
  // rooms the index stays -1 and ends in the error below.
  if (index < 0) {
    index = -1;
    for (size_t i = 0; i < m_rooms.size(); ++i)
      if (index < 0 || m_rooms[i].memberCount > m_rooms[index].memberCount) index = static_cast<int>(i);
  }
  CMatching* matching = CMatching::Get();
  if (index < 0 || index >= static_cast<int>(m_rooms.size()) || !matching) {
    ShowErrorMessage(0x40072, "Multi_menu");
    return false;
  }
  const tRoomInfo& room = m_rooms[index];
  matching->JoinRoom(room.roomId);
  const int track = room.attributes.GetAttributeInt(ROOM_ATTRIBUTES_INT_1);
  m_trackIndex = track;
  m_aiFill = room.attributes.GetAttributeInt(ROOM_ATTRIBUTES_INT_3) == 1;
  m_trackId = TrackIdOf(track);
  m_state = NS_JOINING;
  m_pauseWhenLoaded = false;
  m_joinTimer = 0;
  m_aiCars.count = 0;
  m_isHost = false;
  return m_aiFill;
}

void NetworkManager::LeaveRoom() {
  CMatching* matching = CMatching::Get();
  if (matching) matching->LeaveRoom();
  ClearPlayerInfo();
  UpdateAllSlots();
  // The flag is static and so outlives the room; while it is set, UpdateSlotOnline shows every
  // member as ready.
  if (Online()) CMatchingVexnet::s_IsGameStarting = false;
  swfcore::as_value notOnline(!Online());
  Invoke("multi_initRoomSelection", &notOnline, 1);
  SearchRooms();
}

void NetworkManager::StartLobbyGame() {
  m_ready = true;
  m_gameStarting = true;
  UpdatePlayerParam();
  // Without an online provider instance, AskStartGame alone carries the request.
  if (CMatchingVexnet* online = CMatchingVexnet::Instance()) online->StartGame();
  AskStartGame(true);
}
