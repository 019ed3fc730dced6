#include "online/web/OrbixUserFriend.h"

#include "online/web/OrbixReplyFields.h"
#include "online/web/OrbixRequestText.h"

namespace {
const char* text(const char* value) { return value != nullptr ? value : ""; }
}  // namespace

int OrbixUserFriend::sendGetUserFriendsCount() {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 73, static_cast<int>(m_TQI), text(m_UID));
  return sendText(73, request);
}

int OrbixUserFriend::sendGetUserFriends(int a, int c) {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 61, static_cast<int>(m_TQI), text(m_UID)).add("a|%d|c|%d|", a, c);
  return sendText(61, request);
}

int OrbixUserFriend::sendAddUserFriend(const char* user, const char* message, bool byName) {
  if (!OrbixRequestText::IsSafeValue(user) || !OrbixRequestText::IsSafeValue(message)) return refuseRequest(59);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 59, static_cast<int>(m_TQI), text(m_UID)).add(byName ? "un|%s|" : "n|%s|", text(user));
  if (message != nullptr) request.add("m|%.*s|", static_cast<int>(kMessageLength), message);
  return sendText(59, request);
}

int OrbixUserFriend::sendConfirmUserFriend(const char* user, int accept, bool byName) {
  if (!OrbixRequestText::IsSafeValue(user)) return refuseRequest(62);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 62, static_cast<int>(m_TQI), text(m_UID))
      .add(byName ? "un|%s|" : "n|%s|", text(user))
      .add("c|%d|", accept != 0 ? 1 : 0);
  return sendText(62, request);
}

int OrbixUserFriend::sendDelUserFriend(const char* user, bool byName) {
  if (!OrbixRequestText::IsSafeValue(user)) return refuseRequest(60);
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 60, static_cast<int>(m_TQI), text(m_UID)).add(byName ? "un|%s|" : "n|%s|", text(user));
  return sendText(60, request);
}

void OrbixUserFriend::OnUpdateSuccess(int functionId) {
  if (functionId == 61) {
    parseFriendList(restText());
  } else if (functionId == 73) {
    clearFriendsList();
    const int count = OrbixReplyFields(restText(), '|').integer(0);
    m_count = count > 0 ? count : 0;
  }
  OrbixWebComponent::OnUpdateSuccess(functionId);
}

void OrbixUserFriend::parseFriendList(const std::string& rest) {
  clearFriendsList();
  const OrbixReplyFields fields(rest, '|');
  int count = fields.integer(1);
  // No more friends than the reply carries entries.
  const int present = static_cast<int>(fields.entriesFrom(3));
  if (count > present) count = present;
  if (count <= 0) return;
  m_friends.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const OrbixReplyFields part(fields.text(static_cast<size_t>(i) + 3, kEntrySize), '^');
    const OrbixReplyFields reputation(part.text(3, 128), ',');
    Friend& f = m_friends[static_cast<size_t>(i)];
    f.userNumber = part.text(0, 128);
    f.name = part.text(1, 128);
    f.country = part.text(2, 128);
    f.reputation = reputation.number(0, 128);
    f.badReputation = reputation.integer(1);
    f.goodReputation = reputation.integer(2);
    f.totalTrophyScore = part.integer(4);
    f.state = part.integer(5);
    f.currentGame = part.text(6, 128);
    f.trophy = part.integer(7);
    f.language = part.text(8, 3);
    f.avatarKey = part.text(9, 32);
    f.avatarLastUpdate = part.text(10, 32);
  }
  m_count = count;
}

void OrbixUserFriend::clearFriendsList() {
  m_friends.clear();
  m_count = 0;
}

const OrbixUserFriend::Friend* OrbixUserFriend::at(int index) const {
  if (m_friends.empty() || index < 0 || index >= m_count) return nullptr;
  return &m_friends[static_cast<size_t>(index)];
}

const char* OrbixUserFriend::GetUserNumber(int i) const { return at(i) != nullptr ? at(i)->userNumber.c_str() : nullptr; }
const char* OrbixUserFriend::GetName(int i) const { return at(i) != nullptr ? at(i)->name.c_str() : nullptr; }
const char* OrbixUserFriend::GetCountry(int i) const { return at(i) != nullptr ? at(i)->country.c_str() : nullptr; }
double OrbixUserFriend::GetReputation(int i) const { return at(i) != nullptr ? at(i)->reputation : -1.0; }
int OrbixUserFriend::GetBadReputationCount(int i) const { return at(i) != nullptr ? at(i)->badReputation : -1; }
int OrbixUserFriend::GetGoodReputationCount(int i) const { return at(i) != nullptr ? at(i)->goodReputation : -1; }
int OrbixUserFriend::GetTotalTrophyScore(int i) const { return at(i) != nullptr ? at(i)->totalTrophyScore : -1; }
int OrbixUserFriend::GetState(int i) const { return at(i) != nullptr ? at(i)->state : -1; }
const char* OrbixUserFriend::GetCurrentGame(int i) const { return at(i) != nullptr ? at(i)->currentGame.c_str() : nullptr; }
int OrbixUserFriend::GetTrophy(int i) const { return at(i) != nullptr ? at(i)->trophy : -1; }
const char* OrbixUserFriend::GetLanguage(int i) const { return at(i) != nullptr ? at(i)->language.c_str() : nullptr; }
const char* OrbixUserFriend::GetAvatarKey(int i) const { return at(i) != nullptr ? at(i)->avatarKey.c_str() : nullptr; }
const char* OrbixUserFriend::GetAvatarLastUpdate(int i) const {
  return at(i) != nullptr ? at(i)->avatarLastUpdate.c_str() : nullptr;
}
