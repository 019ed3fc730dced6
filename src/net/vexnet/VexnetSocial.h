// The online provider's social layer: the friends, mail, user, leaderboard and weekly-
// challenge components (made through the client's factory table once the server
// configuration is there) and the three observers their replies reach. The provider's
// friend and mail operations (CMatchingVexnet) work through it. Render thread only.
//
//   friend list loaded (request 61) -> GetFriendsList / IsFriendWith read the last list
//   mail 77 -> EVENT_MAIL_SENT / EVENT_MAIL_SEND_FAILED; lost password 52 -> 0x400016 / 0x400017
//   ranking pages 111 and 112 -> the provider's ranking-received byte
#pragma once

#include "net/vexnet/OnlineClient.h"
#include "online/web/OrbixObserver.h"

class CMatchingVexnet;

class CMatchingVexnetFriendObserver : public OrbixObserver {
 public:
  enum { kRequestFriendList = 61 };
  virtual ~CMatchingVexnetFriendObserver() {}
  void OnNetworkError() override {}
  void OnRequestTimeout(int) override {}
  void OnRequestSuccess(int functionId, const char* rest, int length) override;
  void OnRequestFailure(int, int) override {}

  unsigned char m_listLoaded = 0;
};

class CMatchingVexnetMessageObserver : public OrbixObserver {
 public:
  enum { kRequestMail = 77, kRequestRankingAround = 111, kRequestRankingPage = 112 };
  explicit CMatchingVexnetMessageObserver(CMatchingVexnet* provider) : m_provider(provider) {}
  virtual ~CMatchingVexnetMessageObserver() {}
  void OnNetworkError() override {}
  void OnRequestTimeout(int) override {}
  void OnRequestSuccess(int functionId, const char* rest, int length) override;
  void OnRequestFailure(int functionId, int errorCode) override;

 private:
  CMatchingVexnet* m_provider;
};

class CMatchingVexnetUserObserver : public OrbixObserver {
 public:
  enum { kRequestLostPassword = 52 };
  virtual ~CMatchingVexnetUserObserver() {}
  void OnNetworkError() override {}
  void OnRequestTimeout(int) override {}
  void OnRequestSuccess(int functionId, const char* rest, int length) override;
  void OnRequestFailure(int functionId, int errorCode) override;
};

namespace net {

class VexnetSocial {
 public:
  explicit VexnetSocial(CMatchingVexnet* provider);
  ~VexnetSocial();
  VexnetSocial(const VexnetSocial&) = delete;
  VexnetSocial& operator=(const VexnetSocial&) = delete;

  // The user component's frame (signed in or not).
  void UpdateUser();
  // The signed-in user id for the mail, leaderboard and weekly-challenge components.
  void SetUID(const char* uid);
  // The frames of the mail, friends, leaderboard and weekly-challenge components.
  void UpdateSignedIn();

  FriendsClient* Friends() const { return m_friends; }
  MailClient* Mail() const { return m_mail; }
  UserClient* User() const { return m_user; }
  LeaderboardClient* Leaderboard() const { return m_leaderboard; }
  AcademyClient* Academy() const { return m_academy; }

  CMatchingVexnetFriendObserver m_friendObserver;
  CMatchingVexnetMessageObserver m_messageObserver;
  CMatchingVexnetUserObserver m_userObserver;

 private:
  MailClient* m_mail = nullptr;
  FriendsClient* m_friends = nullptr;
  UserClient* m_user = nullptr;
  LeaderboardClient* m_leaderboard = nullptr;
  AcademyClient* m_academy = nullptr;
};

}  // namespace net
