// The lobby requests: the login check, the builder, then the outstanding request's kind.
#include <cstring>

#include "online/lobby/CLobbyParameterAndQuery.h"
#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/OrbixMPLobby.h"
#include "online/lobby/PacketBytes.h"
#include "online/platform/ZQ_API.h"
#include "online/web/OrbixUserFriend.h"

namespace {

// Lengths are passed on as 16-bit signed values, so callers have to stay within 32767.
short asShort(int length) { return static_cast<short>(length); }

}  // namespace

// The check every request but the logins starts with. A true result also means the connection
// exists, so the callers use it without a test of their own. On failure the observer is called
// before the request method returns.
bool OrbixMPLobby::loggedIn() {
  if (m_state >= 2 && m_lobbyConnection != nullptr) {
    m_errorCode = -1;
    return true;
  }
  m_errorCode = 50;
  m_observer->OnMPNetworkError(50);
  return false;
}

// Runs after the builder and starts the 18000 ms that Update checks. A second request replaces the
// kind of the first: with 11 outstanding, a new 13 makes reply 14 fail matchReply, and the clock
// starts again.
void OrbixMPLobby::sent(int kind) {
  m_lobbyConnection->setRequestTime(ZQ_API_GET_TIME());
  m_LobbyStatus = kind;
  m_awaitingReply = true;
}

void OrbixMPLobby::mpSendLobbyLogin(int gameId, const char* userId, int length, unsigned char flag) {
  // loggedIn cannot be used here, as only the answer to this request raises the state to 2.
  // Without a connection nothing is sent and the observer hears nothing.
  if (m_lobbyConnection == nullptr) return;
  m_errorCode = -1;
  m_lobbyConnection->sendLobbyLoginPackage(gameId, userId, asShort(length), flag);
  sent(1);
}

void OrbixMPLobby::mpSendLobbyLoginWithGameCenter(int gameId, const char* playerId, int length, unsigned char flag1,
                                                  unsigned char flag2, const char* alias, const char* extra) {
  if (m_lobbyConnection == nullptr) return;
  m_errorCode = -1;
  m_lobbyConnection->sendLobbyLoginPackageWithGameCenter(gameId, playerId, asShort(length), flag1, flag2, alias,
                                                         extra);
  // The same kind as the plain login, so reply 6 completes either form.
  sent(1);
}

void OrbixMPLobby::mpSendGetPlayerCounter() {
  if (!loggedIn()) return;
  m_lobbyConnection->sendGetPlayerCounter();
  // The kind has to be the one paired with the reply type in handleReply, here 2 with reply 102;
  // with another number the reply would be dropped and the request would time out.
  sent(2);
}

void OrbixMPLobby::mpSendLeaveLobby() {
  if (!loggedIn()) return;
  m_lobbyConnection->sendLeaveLobbyPackage();
  // The state stays as it is until reply 20 brings a zero result and sets it to 2.
  sent(3);
}

void OrbixMPLobby::mpSendSetPlayerStatus(unsigned char status) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendSetPlayerStatusPackage(status);
  sent(4);
}

void OrbixMPLobby::mpSendCreateLobby(const char* name, unsigned char b1, unsigned char b2, short s,
                                     const char* data1, int length1, const char* data2, int length2,
                                     CLobbyParameterAndQuery* set) {
  if (!loggedIn()) return;
  // The game id is the member that LoadConfig fills, not the one passed to the login.
  m_lobbyConnection->sendCreateLobbyPackage(m_gameId, name, b1, b2, s, data1, asShort(length1), data2,
                                            asShort(length2), set);
  sent(5);
}

void OrbixMPLobby::mpSendCreateLobbyWithGameCenter(const char* name, unsigned char b1, unsigned char b2, short s,
                                                   const char* data1, int length1, const char* data2, int length2,
                                                   CLobbyParameterAndQuery* set,
                                                   const std::vector<std::string>& texts) {
  if (!loggedIn()) return;
  const std::vector<std::string> copies(texts);
  m_lobbyConnection->sendCreateLobbyPackageWithGameCenter(m_gameId, name, b1, b2, s, data1, asShort(length1), data2,
                                                          asShort(length2), set, copies);
  // Shares kind 5 with mpSendCreateLobby, so reply 12 sets the state and m_master for both.
  sent(5);
}

void OrbixMPLobby::mpSendKickOut(const char* name) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendKickOutPackage(name);
  sent(6);
}

void OrbixMPLobby::mpSendSetUserParameter(const char* data, int length) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendSetUserParameter(data, asShort(length));
  sent(7);
}

void OrbixMPLobby::mpSendSetGameParameter(const char* data, int length, CLobbyParameterAndQuery* set) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendSetGameParameter(data, asShort(length), set);
  // Reply 34 answers this one, 37 the user parameter and 40 the player status. All three end in
  // OnMPSetParamSuccess, where the reply type tells them apart.
  sent(8);
}

void OrbixMPLobby::mpSendLaunchLobbyGame() {
  if (!loggedIn()) return;
  m_lobbyConnection->sendLunchLobbyGamePackage();
  // mpIsInGame turns true only with reply 43 or push 44, not on sending.
  sent(9);
}

void OrbixMPLobby::mpSendGetLobbyForName(const char* name) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendGetLobbyForName(name);
  sent(10);
}

void OrbixMPLobby::mpSendGetLobbyList(int userNumber, int start, int count, CLobbyParameterAndQuery* set,
                                      unsigned char flag) {
  if (!loggedIn()) return;
  // A start of -3 becomes 0 and a count of 0 becomes 1. The count is cut to one byte, so it has to
  // stay within 255.
  m_lobbyConnection->sendGetLobbyListPackage(m_gameId, userNumber, start < 0 ? 0 : start,
                                             static_cast<unsigned char>(count == 0 ? 1 : count), set, flag);
  sent(11);
}

// The caller passes the names already packed in the layout of BuildFriendNames, with the matching
// count; the overload taking the friends does that packing itself.
void OrbixMPLobby::mpSendGetLobbyForFriend(int id, unsigned char flag, unsigned char count, const char* names,
                                           int length) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendGetLobbyForFriend(id, flag, count, names, asShort(length));
  sent(12);
}

// Packs the names back to front, each behind its 2-byte length. Friends "ann" and "bob" give a
// count of 2 and 10 bytes: length 3, "bob", length 3, "ann".
std::string OrbixMPLobby::BuildFriendNames(const OrbixUserFriend* friends, unsigned char& count) {
  std::string names;
  const int total = friends != nullptr ? friends->GetFriendsCount() : 0;
  // Null friends or a negative count give 0, 12 stays 12 and 45 becomes 30; in the last case the
  // names at indexes 29 down to 0 are packed.
  const int n = total < kMaxFriends ? (total > 0 ? total : 0) : kMaxFriends;
  count = static_cast<unsigned char>(n);
  for (int i = n - 1; i >= 0; --i) {
    const char* name = friends->GetName(i);
    if (name == nullptr) continue;
    size_t length = std::strlen(name);
    // The cut bounds the whole list at 30 times 129, or 3870 bytes, which fits the 16-bit length
    // of the request.
    if (length > kFriendNameMax) length = kFriendNameMax;
    unsigned char prefix[2];
    online::putBigEndian16(prefix, static_cast<int>(length));
    // For lengths up to 127 one of the two bytes is zero, so the append needs its explicit size; a
    // plain text append would stop there.
    names.append(reinterpret_cast<const char*>(prefix), 2);
    names.append(name, length);
  }
  return names;
}

void OrbixMPLobby::mpSendGetLobbyForFriend(int id, unsigned char flag, const OrbixUserFriend* friends) {
  if (!loggedIn()) return;
  unsigned char count = 0;
  const std::string names = BuildFriendNames(friends, count);
  // The packed list contains zero bytes, so its length comes from size() and not from a search for
  // the end. With no friends the request still goes out, with count 0 and an empty list.
  m_lobbyConnection->sendGetLobbyForFriend(id, flag, count, names.data(), asShort(static_cast<int>(names.size())));
  sent(12);
}

void OrbixMPLobby::mpSendGetLobbyInfo(int lobbyId) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendGetLobbyInfo(lobbyId);
  sent(13);
}

void OrbixMPLobby::mpSendJoinLobby(int lobbyId, unsigned char flag, const char* data, int length) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendJoinLobbyPackage(lobbyId, flag, data, asShort(length));
  sent(14);
}

void OrbixMPLobby::mpSendJoinPredefinedLobby(const char* name, int nameLength, const char* data, int dataLength,
                                             short s, const std::map<int, std::string>& values) {
  if (!loggedIn()) return;
  // Both sets live on the stack and are passed by address, so the builder may use them only during
  // the call.
  CLobbyParameterAndQuery conditions;
  CLobbyParameterAndQuery parameters;
  for (const auto& value : values) {
    // Each map entry serves twice: an entry 5 with "x" becomes a query condition on 5 and also
    // parameter 5 with the value "x".
    conditions.AddQueryCondition(value.first, 2, value.second.c_str());
    parameters.SetParameterValue(value.first, value.second.c_str());
  }
  m_lobbyConnection->sendJoinPredefinedLobbyPackage(name, asShort(nameLength), data, asShort(dataLength), s,
                                                    &conditions, &parameters);
  sent(14);
}

void OrbixMPLobby::mpSendRejoinLobby(int lobbyId) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendRejoinLobbyPackage(lobbyId);
  sent(15);
}

void OrbixMPLobby::mpSendCancelAutoMatchRequest() {
  if (!loggedIn()) return;
  m_lobbyConnection->sendCancelAutoMatchPackage();
  sent(17);
  // Auto-match ends here without waiting for reply 75: a 57 or 76 still on its way is dropped, and
  // the state 3 a match may have set goes back to 2.
  m_autoMatch = false;
  m_state = 2;
}

void OrbixMPLobby::mpSendGetLobbyForNameWithGameParam(const char* name) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendGetLobbyForNameWithGameParam(name);
  // The searches with game parameters have kinds of their own, 18 to 20, so that reply 98 cannot
  // complete a plain name search, which waits for 53.
  sent(18);
}

void OrbixMPLobby::mpSendGetLobbyListWithGameParam(int userNumber, int start, int count,
                                                   CLobbyParameterAndQuery* set, unsigned char flag) {
  if (!loggedIn()) return;
  // The same limits as in mpSendGetLobbyList: no negative start, at least one lobby, and a count
  // within one byte.
  m_lobbyConnection->sendGetLobbyListPackageWithGameParam(m_gameId, userNumber, start < 0 ? 0 : start,
                                                          static_cast<unsigned char>(count == 0 ? 1 : count), set,
                                                          flag);
  sent(19);
}

void OrbixMPLobby::mpSendGetLobbyForFriendWithGameParam(int id, unsigned char flag, unsigned char count,
                                                        const char* names, int length, CLobbyParameterAndQuery* set) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendGetLobbyForFriendWithGameParam(id, flag, count, names, asShort(length), set);
  sent(20);
}

void OrbixMPLobby::mpSendGetLobbyForFriendWithGameParam(int id, unsigned char flag, const OrbixUserFriend* friends,
                                                        CLobbyParameterAndQuery* set) {
  if (!loggedIn()) return;
  unsigned char count = 0;
  // The list has to stay alive until the builder returns, because only a pointer into it is
  // passed.
  const std::string names = BuildFriendNames(friends, count);
  m_lobbyConnection->sendGetLobbyForFriendWithGameParam(id, flag, count, names.data(),
                                                        asShort(static_cast<int>(names.size())), set);
  sent(20);
}

void OrbixMPLobby::mpSendAutoMatchRequest(const char* data1, int length1, const char* data2, int length2, int valueA,
                                          int valueB, short w) {
  if (!loggedIn()) return;
  m_lobbyConnection->sendAutoMatchPackage(data1, asShort(length1), data2, asShort(length2), valueA, valueB, w);
  // sent is not used here: the answer, reply 57, is let through by this flag and not by a request
  // kind.
  m_autoMatch = true;
  // No deadline runs for a match, so waiting longer than 18000 ms does not drop the connection.
  // This also ends the deadline of an earlier request, though its reply still matches
  // m_LobbyStatus when it comes.
  m_awaitingReply = false;
}
