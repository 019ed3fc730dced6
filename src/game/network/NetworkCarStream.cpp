// The car-state stream on packet slot 3: the local car's (and the AI host's AI cars')
// replicated states and inputs, written per destination and read per source, and the
// timers that decide when the cars refill them.
#include "game/network/NetworkManager.h"

#include "game/network/NetGameWorld.h"
#include "net/core/COnline.h"
#include "net/game/CSyncPointManager.h"
#include "net/packet/CPacketManager.h"

#include <android/log.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Exchanges the cars' states and inputs between the machines of a race. RegisterDataStream hooks
// the write and read callbacks to the packet slot; UpdateNetworkPlayerCar refills the m_car
// structures on timers, WritePacketData sends them, and ReadPacketData loads them and hands
// complete ones to the game through ApplyCarState. Writer and reader must agree on the layout:
// first the humans' part, whose form depends on whether the server writes, then a count byte and
// the AI cars. A change to one side needs the same change to the other.
bool InRacingMenus() {
  const int menu = NetGameWorld::Current().CurrentMenu();
  return menu >= NetworkManager::MENU_RACING && menu <= NetworkManager::MENU_RACING_LAST;
}

// Stamps the clock even when the time stood at 0, which starts the silence watch; ApplyCarState
// only refreshes a time that is already above 0.
void OnSyncReceived() { NetworkManager::GetInstance()->m_lastCarStateTime = NetworkManager::ClockMs(); }

// A structure read whole that carried something: applied once.
bool Applies(int loaded, const NetBitStream& stream) {
  return loaded != NetStruct::LOAD_NOTHING && !stream.HasReadError();
}

// A structure that something was written for.
bool Wrote(int result) { return result != NetStruct::SERIALIZE_NOTHING; }

}  // namespace

bool NetworkManager::sWritePacketData(int member, int packetId, NetBitStream& stream) {
  return GetInstance()->WritePacketData(member, packetId, stream);
}

void NetworkManager::sReadPacketData(int member, int packetId, NetBitStream& stream) {
  GetInstance()->ReadPacketData(member, packetId, stream);
}

void NetworkManager::RegisterDataStream() {
  // The slot is checked first, so a second call does not register it twice; the sync points and
  // the hook are set on every call.
  if (!CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_CAR_STATES)) {
    CPacketManager::RegisterPacketSlot(CPacketManager::PACKET_SLOT_CAR_STATES, &sWritePacketData, &sReadPacketData,
                                       &sProcessAcknowledgedPacket, &sProcessLostPacket);
  }
  CSyncPointManager::GetInstance()->RegisterDataStream(CPacketManager::PACKET_SLOT_SYNC_POINTS);
  CSyncPointManager::SetSyncReceivedHook(&OnSyncReceived);
}

void NetworkManager::UnregisterDataStream() {
  if (CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_CAR_STATES))
    CPacketManager::UnregisterPacketSlot(CPacketManager::PACKET_SLOT_CAR_STATES);
  CSyncPointManager::GetInstance()->UnregisterDataStream();
  CSyncPointManager::SetSyncReceivedHook(nullptr);
}

bool NetworkManager::WritePacketData(int member, int packetId, NetBitStream& stream) {
  if (!InRacingMenus()) return false;
  bool wrote = false;
  if (GetOnline()->IsServer()) {
    // The count is that of the entries that follow: every human but the destination.
    int entries = 0;
    // With four humans the server writes to one of them the count 3 and then three pairs of id
    // byte and car. Both loops must skip the same player, or the count would no longer match.
    for (const PlayerInfo* player : m_players)
      if (player->m_id != member) ++entries;
    stream.WriteByte(static_cast<uint32_t>(entries), 8);
    for (PlayerInfo* player : m_players) {
      if (player->m_id == member) continue;
      stream.WriteByte(static_cast<uint32_t>(player->m_id) & 0xFF, 8);
      // The |= evaluates its right side even when wrote is already true; a short-circuiting ||
      // would leave out cars that the count has promised.
      wrote |= Wrote(player->m_car.Serialize(stream, member, packetId));
    }
  } else {
    PlayerInfo* local = FindPlayer(LocalMemberId());
    if (local) {
      wrote |= Wrote(local->m_car.Serialize(stream, member, packetId));
    } else {
      // Without a local player a disabled structure fills the place, so the server still finds the
      // AI count where it expects it.
      NetCarStruct none;
      none.SerializeDisabled(stream);
    }
  }
  // The AI cars go out from the host alone; the others write a count of 0. They carry no id: the
  // reader matches them by position, so m_aiPlayers must have the same order on all machines.
  if (m_isHost) {
    stream.WriteByte(static_cast<uint32_t>(m_aiPlayers.size()), 8);
    for (PlayerInfo* ai : m_aiPlayers) wrote |= Wrote(ai->m_car.Serialize(stream, member, packetId));
  } else {
    stream.WriteByte(0, 8);
  }
  return wrote;
}

void NetworkManager::ApplyCarState(PlayerInfo& player) {
  NetGameWorld& game = NetGameWorld::Current();
  if (!game.CarExists(player.m_carIndex)) return;
  game.HandleCarState(player.m_carIndex, player.m_car);
  if (game.CarHasControl(player.m_carIndex)) game.HandleCarInput(player.m_carIndex, player.m_car);
  // The stream keeps the silence watch fed: without it a race on the local network, where
  // states travel only here, would pause 40 s after its start.
  if (m_lastCarStateTime > 0) m_lastCarStateTime = NetworkManager::ClockMs();
  if (TraceOn()) TraceCarState(player);
}

void NetworkManager::TraceCarState(const PlayerInfo& player) {
  // Each car's state is traced at most once a second of the network clock (and again when
  // the clock goes back), so a trace follows a car without a line for every packet.
  static std::map<const PlayerInfo*, int> lastTraced;
  const int now = ClockMs();
  const auto at = lastTraced.find(&player);
  if (at != lastTraced.end() && now - at->second < 1000 && now >= at->second) return;
  lastTraced[&player] = now;
  const bool ai = std::find(m_aiPlayers.begin(), m_aiPlayers.end(), &player) != m_aiPlayers.end();
  __android_log_print(ANDROID_LOG_INFO, "NetTrace", "car state of %s %d (car %d) at %.2f %.2f %.2f",
                      ai ? "AI car" : "member", player.m_id, player.m_carIndex, player.m_car.m_position[0].GetValue(),
                      player.m_car.m_position[1].GetValue(), player.m_car.m_position[2].GetValue());
}

void NetworkManager::ReadPacketData(int member, int, NetBitStream& stream) {
  if (GetOnline()->IsServer()) {
    PlayerInfo* sender = FindPlayer(member);
    if (sender) {
      const int loaded = sender->m_car.Load(stream, member, 0);
      if (Applies(loaded, stream)) ApplyCarState(*sender);
    } else {
      // The car of an unknown sender is still read, into a throwaway structure, because the AI
      // count follows directly behind it.
      NetCarStruct dropped;
      dropped.Load(stream, member, 0);
    }
  } else {
    const uint32_t count = stream.ReadByte(8);
    for (uint32_t i = 0; i < count && !stream.HasReadError(); ++i) {
      const int id = static_cast<int>(stream.ReadByte(8));
      if (stream.HasReadError()) return;
      PlayerInfo* player = FindPlayer(id);
      if (player) {
        const int loaded = player->m_car.Load(stream, member, 0);
        if (Applies(loaded, stream)) ApplyCarState(*player);
      } else {
        NetCarStruct dropped;
        dropped.Load(stream, member, 0);
      }
    }
  }
  // After a read error the position in the stream means nothing, so the AI part is not touched.
  if (stream.HasReadError()) return;
  const uint32_t aiCount = stream.ReadByte(8);
  for (uint32_t j = 0; j < aiCount && !stream.HasReadError(); ++j) {
    if (j < m_aiPlayers.size()) {
      PlayerInfo& ai = *m_aiPlayers[j];
      const int loaded = ai.m_car.Load(stream, member, 0);
      if (Applies(loaded, stream)) ApplyCarState(ai);
    } else {
      NetCarStruct dropped;
      dropped.Load(stream, member, 0);
    }
  }
}

void NetworkManager::UpdateNetworkPlayerCar(int frameMs, RaceCar* playerCar) {
  NetGameWorld& game = NetGameWorld::Current();
  if (!IsMultiplayer() || game.CurrentMenu() != MENU_RACING) return;
  PlayerInfo* local = FindPlayer(LocalMemberId());
  // The timers run down by the frame time and fire below 0: at 16 ms a frame, 300 reaches -4 on
  // the 19th frame. They are then set afresh, without carrying the remainder over.
  m_carStateTimer -= frameMs;
  if (m_carStateTimer < 0) {
    m_carStateTimer = 300;
    if (local && playerCar) game.BuildPlayerCarState(playerCar, local->m_car);
  }
  static int oldButtons = 0;
  const int buttons = game.PadActionWord();
  m_carInputTimer -= frameMs;
  // A change of the buttons refreshes the input at once instead of waiting for the 100 ms to run
  // out, and restarts the timer.
  if (m_carInputTimer < 0 || buttons != oldButtons) {
    oldButtons = buttons;
    m_carInputTimer = 100;
    if (local && playerCar) game.BuildPlayerCarInput(playerCar, local->m_car);
  }
  if (m_isHost && m_aiFill) {
    for (size_t i = 0; i < m_aiPlayers.size() && i < 6; ++i) {
      PlayerInfo& ai = *m_aiPlayers[i];
      // A car that has left the race is passed over before its timers are touched, so they stand
      // still and its structure is not refilled.
      if (!game.CarExists(ai.m_carIndex)) continue;
      m_aiStateTimers[i] -= frameMs;
      if (m_aiStateTimers[i] < 0) {
        m_aiStateTimers[i] = 300;
        game.BuildCarState(ai.m_carIndex, ai.m_car);
      }
      m_aiInputTimers[i] -= frameMs;
      if (m_aiInputTimers[i] < 0) {
        m_aiInputTimers[i] = 100;
        game.BuildCarInput(ai.m_carIndex, ai.m_car);
      }
    }
  }
}
