// The social components and observers, and the provider's friend, invitation and
// lost-password operations.
#include "net/vexnet/VexnetSocial.h"

#include <cstdlib>
#include <cstring>

#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/VexnetClient.h"

void CMatchingVexnetFriendObserver::OnRequestSuccess(int functionId, const char*, int) {
  if (functionId == kRequestFriendList) m_listLoaded = 1;
}

void CMatchingVexnetMessageObserver::OnRequestSuccess(int functionId, const char*, int) {
  if (functionId == kRequestMail) {
    CMatching::m_eventQueue.AddEvent(CMatching::EVENT_MAIL_SENT, nullptr, 0);
  } else if (functionId == kRequestRankingAround || functionId == kRequestRankingPage) {
    if (m_provider != nullptr) m_provider->m_rankingReceived = 1;
  }
}

void CMatchingVexnetMessageObserver::OnRequestFailure(int functionId, int) {
  if (functionId == kRequestMail) CMatching::m_eventQueue.AddEvent(CMatching::EVENT_MAIL_SEND_FAILED, nullptr, 0);
}

void CMatchingVexnetUserObserver::OnRequestSuccess(int functionId, const char*, int) {
  if (functionId == kRequestLostPassword) CMatching::m_eventQueue.AddEvent(CMatching::EVENT_PASSWORD_SENT, nullptr, 0);
}

void CMatchingVexnetUserObserver::OnRequestFailure(int functionId, int) {
  if (functionId == kRequestLostPassword) {
    CMatching::m_eventQueue.AddEvent(CMatching::EVENT_PASSWORD_SEND_FAILED, nullptr, 0);
  }
}

namespace net {

VexnetSocial::VexnetSocial(CMatchingVexnet* provider) : m_messageObserver(provider) {
  const OnlineClientTable& table = OnlineClient();
  if (table.makeMail != nullptr) m_mail = table.makeMail(&m_messageObserver);
  if (table.makeFriends != nullptr) m_friends = table.makeFriends(&m_friendObserver);
  if (table.makeUser != nullptr) m_user = table.makeUser(&m_userObserver);
  if (table.makeLeaderboard != nullptr) m_leaderboard = table.makeLeaderboard(&m_messageObserver);
  if (table.makeAcademy != nullptr) m_academy = table.makeAcademy(&m_messageObserver);
}

VexnetSocial::~VexnetSocial() {
  delete m_academy;
  delete m_leaderboard;
  delete m_user;
  delete m_friends;
  delete m_mail;
}

void VexnetSocial::UpdateUser() {
  if (m_user != nullptr) m_user->Update();
}

void VexnetSocial::SetUID(const char* uid) {
  const char* text = uid != nullptr ? uid : "";
  if (m_mail != nullptr) m_mail->SetUID(text);
  if (m_leaderboard != nullptr) m_leaderboard->SetUID(text);
  if (m_academy != nullptr) m_academy->SetUID(text);
}

void VexnetSocial::UpdateSignedIn() {
  if (m_mail != nullptr) m_mail->Update();
  if (m_friends != nullptr) m_friends->Update();
  if (m_leaderboard != nullptr) m_leaderboard->Update();
  if (m_academy != nullptr) m_academy->Update();
}

}  // namespace net

void CMatchingVexnet::InitializeFriend() {
  net::FriendsClient* friends = m_social != nullptr ? m_social->Friends() : nullptr;
  if (friends != nullptr) {
    net::LoginClient* login = GetOrbixLogin();
    const char* uid = login != nullptr ? login->GetUID() : nullptr;
    friends->SetUID(uid != nullptr ? uid : "");
    friends->SendGetUserFriends(0, 0);
  }
  m_friendsRequested = 1;
}

std::vector<tFriendInfo> CMatchingVexnet::GetFriendsList(bool onlineOnly) {
  std::vector<tFriendInfo> list;
  if (m_social == nullptr || m_social->m_friendObserver.m_listLoaded == 0 || m_social->Friends() == nullptr) return list;
  net::FriendsClient* friends = m_social->Friends();
  const int count = friends->GetFriendsCount();
  for (int i = 0; i < count; ++i) {
    tFriendInfo entry;
    entry.state = friends->GetState(i);
    if (onlineOnly && entry.state == 3) continue;
    const char* number = friends->GetUserNumber(i);
    entry.userNumber = number != nullptr ? std::atoi(number) : 0;
    const char* name = friends->GetName(i);
    std::snprintf(entry.name, sizeof entry.name, "%.15s", name != nullptr ? name : "");
    list.push_back(entry);
  }
  return list;
}

bool CMatchingVexnet::IsFriendWith(const char* name, bool onlineOnly) {
  if (name == nullptr) return false;
  for (const tFriendInfo& entry : GetFriendsList(onlineOnly)) {
    if (std::strcmp(entry.name, name) == 0) return true;
  }
  return false;
}

void CMatchingVexnet::SendQZFriendInvite(const char* name) {
  net::FriendsClient* friends = m_social != nullptr ? m_social->Friends() : nullptr;
  if (friends != nullptr && name != nullptr) friends->SendAddUserFriend(name, "", true);
}

void CMatchingVexnet::SendQZFriendsGameInvite(const char* name) {
  net::MailClient* mail = m_social != nullptr ? m_social->Mail() : nullptr;
  if (mail != nullptr && name != nullptr) mail->SendOnlineMessage(name, 8, nullptr, nullptr, true);
}

int CMatchingVexnet::SendInvitation(const char*, const char*, bool) {
  if (m_social == nullptr || m_social->m_friendObserver.m_listLoaded == 0) return 1;
  for (const tFriendInfo& entry : GetFriendsList(false)) SendQZFriendsGameInvite(entry.name);
  m_eventQueueInternal.AddEvent(INTERNAL_INVITATION_SENT, nullptr, 0);
  return 0;
}

int CMatchingVexnet::SendRequestLostPassword(const char* name) {
  net::UserClient* user = m_social != nullptr ? m_social->User() : nullptr;
  if (user != nullptr && name != nullptr) user->SendRetrievalPassword(name);
  return 1;
}
