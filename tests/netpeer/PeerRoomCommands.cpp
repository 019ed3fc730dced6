/*
 * Runs one text command against the current matching object and prints its answer as lines on
 * standard output. RunRoomCommand picks the branch by the command word, takes arguments from the
 * rest of the stream and calls the matching directly or through a printing helper. The matching is
 * fetched afresh for each command, so the ones after a provider switch act on the new object.
 * Printing events also consumes them, with one exception among the player events, so a second
 * listing shows only newer ones.
 */
#include "PeerRoomCommands.h"

#include "net/core/CMatching.h"
#include "net/matching/CMatchingLocal.h"
#include "net/matching/CRoomAttributes.h"
#include "net/matching/CRoomSearchFilter.h"
#include "net/matching/tRoomInfo.h"
#include "net/players/CNetPlayerManager.h"

#include <cstdio>

namespace {

void ChooseProvider(std::istringstream& in) {
  int provider = 1, maximum = 6;
  in >> provider;
  // A word that is not a number makes the failed read store 0, so the default is put back here.
  if (!(in >> maximum)) maximum = 6;
  // Fetched before the reset, while Get() still answers the old object, which is then freed;
  // deleting null does nothing.
  CMatching* scripted = CMatching::Get();
  CMatching::ResetForTests();
  delete scripted;
  CMatching::SetMatchingProvider(static_cast<CMatching::MATCHING_PROVIDERS>(provider));
  CMatching* matching = CMatching::Get();
  std::printf("provider %d\n", matching != nullptr ? matching->Initialize(maximum) : -1);
}

// Missing arguments keep their defaults: "create" alone makes a visible room of level 0, "create 0
// 7" a hidden one of level 7.
void Create(CMatching& matching, std::istringstream& in) {
  int visible = 1, level = 0;
  in >> visible >> level;
  CRoomAttributes attributes;
  attributes.SetAttributeInt(ROOM_ATTRIBUTES_INT_1, level);
  std::printf("create %d\n", matching.CreateJoinRoom(visible != 0, attributes));
}

void PrintRooms(CMatching& matching) {
  for (const tRoomInfo& room : matching.GetRoomList()) {
    std::printf("room %llu %s %d\n", room.roomId, room.hostName.c_str(), room.memberCount);
  }
}

void PrintMembers(CMatching& matching) {
  std::printf("self %d server %d\n", matching.GetMemberId(), matching.GetServerMemberId());
  std::string line = "members";
  // Ids 1 and 17 give "members 1 17"; an empty list still prints the bare word.
  for (int member : matching.GetMemberIdList()) line += " " + std::to_string(member);
  std::printf("%s\n", line.c_str());
}

void PrintDirectory(CMatching& matching) {
  // With any other provider the cast gives null: no dir lines, yet the command counts as run.
  CMatchingLocal* local = dynamic_cast<CMatchingLocal*>(&matching);
  if (local == nullptr) return;
  for (unsigned i = 0; i < CMatching::MEMBER_SLOTS; ++i) {
    const CMatchingLocal::MemberInfoNetStruct& entry = local->GetDirectoryEntry(i);
    if (entry.m_memberId.GetValue() == -1) continue;
    std::printf("dir %u %d %u\n", i, entry.m_memberId.GetValue(), entry.m_networkId.GetValue().m_udpPort);
  }
}

// Player slots in use and the player list's public events (0x300001 is left for the
// matching, which turns it into its local-player-ready event).
void PrintPlayers() {
  CNetPlayerManager* players = GetNetPlayerMgr();
  if (players == nullptr) return;
  for (int id = 0; id < players->GetMaxPlayers(); ++id) {
    CNetPlayerInfo* player = players->GetPlayerInternal(id);
    if (player->GetState() == CNetPlayerInfo::STATE_FREE) continue;
    std::printf("player %d %d %d %s\n", id, player->GetMemberId(), player->GetState(), player->GetName().c_str());
  }
  std::printf("host %d\n", players->GetHostPlayerId());
  for (int id = CNetPlayerManager::EVENT_PLAYER_ACTIVE; id <= CNetPlayerManager::EVENT_HOST_CHANGED; ++id) {
    int data = 0;
    if (id == CNetPlayerManager::EVENT_LOCAL_PLAYER_ACTIVE) {
      // Read once with if, not while: the event stays queued, so a loop here would never end.
      if (players->m_eventQueue.GetEventData(id, &data, sizeof data) >= 0) std::printf("pevent 0x%x %d\n", id, data);
      continue;
    }
    while (players->m_eventQueue.GetEventData(id, &data, sizeof data) >= 0) {
      std::printf("pevent 0x%x %d\n", id, data);
      players->m_eventQueue.ConsumeEvent(id);
      // Cleared so that one event's number cannot show up under the next.
      data = 0;
    }
  }
}

void PrintEvents() {
  // Events come out grouped by ascending id, not in order of arrival.
  for (int id = CMatching::EVENT_ERROR; id <= CMatching::EVENT_MAIL_SEND_FAILED; ++id) {
    int data = 0;
    while (CMatching::m_eventQueue.GetEventData(id, &data, sizeof data) >= 0) {
      std::printf("mevent 0x%x %d\n", id, data);
      CMatching::m_eventQueue.ConsumeEvent(id);
      data = 0;
    }
  }
}

}  // namespace

bool RunRoomCommand(const std::string& command, std::istringstream& in) {
  // Handled before the lookup below, because it works without a current matching and deletes the
  // one there is.
  if (command == "provider") {
    ChooseProvider(in);
    return true;
  }
  CMatching* matching = CMatching::Get();
  if (matching == nullptr) return false;
  // Stays 0 when the number is left out, so a bare "lock" calls LockRoom(false).
  int value = 0;
  if (command == "create") {
    Create(*matching, in);
  } else if (command == "search") {
    std::printf("search %d\n", matching->SearchRoom(CRoomSearchFilter(), true, 0));
  } else if (command == "rooms") {
    PrintRooms(*matching);
  } else if (command == "join") {
    unsigned long long room = 0;
    in >> room;
    std::printf("join %d\n", matching->JoinRoom(room));
  } else if (command == "leave") {
    matching->LeaveRoom();
  } else if (command == "kick") {
    in >> value;
    matching->KickMember(value);
  } else if (command == "lock") {
    in >> value;
    matching->LockRoom(value != 0);
  } else if (command == "close") {
    matching->CloseRoom();
  } else if (command == "open") {
    in >> value;
    matching->OpenRoom(value != 0);
  } else if (command == "hide") {
    matching->HideRoom();
  } else if (command == "members") {
    PrintMembers(*matching);
  } else if (command == "players") {
    PrintPlayers();
  } else if (command == "directory") {
    PrintDirectory(*matching);
  } else if (command == "mevents") {
    PrintEvents();
  } else {
    return false;
  }
  return true;
}
