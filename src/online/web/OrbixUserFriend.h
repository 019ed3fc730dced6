// The friend list service: the number of friends (73), a page of the list (61), adding a
// friend with an optional message (59), confirming or refusing a request (62) and deleting
// a friend (60). Every request goes by GET.
//
//   friends.sendGetUserFriends(0, 0);            // then Update() every frame
//   for (int i = 0; i < friends.GetFriendsCount(); ++i) friends.GetName(i);
//
// The list holds as many friends as the reply carries entries, never more than its count.
#pragma once

#include <string>
#include <vector>

#include "online/web/OrbixWebComponent.h"

class OrbixUserFriend : public OrbixWebComponent {
 public:
  enum { kEntrySize = 512, kMessageLength = 250 };

  OrbixUserFriend() : m_count(0) {}

  int sendGetUserFriendsCount();
  int sendGetUserFriends(int a, int c);
  // The user's name when byName is set, else the user's number; the message is cut to 250.
  int sendAddUserFriend(const char* user, const char* message, bool byName);
  int sendConfirmUserFriend(const char* user, int accept, bool byName);
  int sendDelUserFriend(const char* user, bool byName);

  void OnUpdateSuccess(int functionId) override;

  int GetFriendsCount() const { return m_count; }
  // Null, -1 or -1.0 when no list is held or the index is outside 0..count-1.
  const char* GetUserNumber(int index) const;
  const char* GetName(int index) const;
  const char* GetCountry(int index) const;
  double GetReputation(int index) const;
  int GetBadReputationCount(int index) const;
  int GetGoodReputationCount(int index) const;
  int GetTotalTrophyScore(int index) const;
  int GetState(int index) const;
  const char* GetCurrentGame(int index) const;
  int GetTrophy(int index) const;
  const char* GetLanguage(int index) const;
  const char* GetAvatarKey(int index) const;
  const char* GetAvatarLastUpdate(int index) const;
  void clearFriendsList();

 private:
  struct Friend {
    std::string userNumber, name, country, currentGame, language, avatarKey, avatarLastUpdate;
    double reputation;
    int badReputation, goodReputation, totalTrophyScore, state, trophy;
  };

  void parseFriendList(const std::string& rest);
  const Friend* at(int index) const;

  int m_count;
  std::vector<Friend> m_friends;  // empty: the columns are absent
};
