// Everything the service keeps about a player: account changes (user name, password,
// e-mail, country, lost password), profile, state, reputation, best score, stored data,
// avatars, trophies, the games a player used, the general conditions, chat warnings and
// the advertising and promotion feeds.
//
//   user.sendRetrievalPassword("bob");                 // 52; then Update() every frame
//   user.sendGetUserBestScore("ann", true);            // 69 about another player, by name
//   user.getUserBestScore(); user.getOtherUserName();
//
// "by name" sends the player under "un" (user name), else under "n" (user number). A
// request with a missing or invalid argument, or with a caller value holding "|", is not
// sent: OnRequestFailure(function, -100) and false. Replies that concern another player
// start with "n" and the name; every later field then moves two places. The password copy
// of setPassword lives in memory only and is zero-filled when replaced or destroyed.
#pragma once

#include <string>
#include <vector>

#include "online/web/OrbixWebComponent.h"
#include "online/xml/RssFeed.h"

class OrbixUser : public OrbixWebComponent {
 public:
  enum { kName = 16, kText = 128, kAvatarText = 32, kShort = 8, kField = 256 };

  OrbixUser();
  ~OrbixUser() override;

  // Account.
  int sendChangeUserName(const char* user, const char* password, const char* newName, int flag);
  int sendChangePassword(const char* user, const char* password, const char* newPassword, const char* repeated);
  int sendChangeEmail(const char* user, const char* password, const char* newEmail);
  int sendRetrievalPassword(const char* user);
  int sendGetCountry(const char* user, const char* name, int flag);
  int sendChangeCountry(const char* user, const char* password, const char* country);
  int sendGetUsedApp(const char* user);
  // Players (null: the component's own user, where the player is optional).
  int sendGetUserUID(const char* player, bool byName);
  int sendGetUserGameList(const char* player, int d, int l, bool byName);
  int sendGetUserState(const char* player, bool byName);
  int sendGetUserStoreData(const char* key, const char* player, bool byName);
  int sendGetReputation(const char* player, bool byName);
  int sendGetUserBestScore(const char* player, bool byName);
  int sendGetUserInfo(const char* player, bool byName);
  int sendPointUserReputation(const char* player, int points, bool byName);
  int sendGetUserAvatar(const char* player, bool byName);
  int sendGetUserGameTrophyList(int number, const char* player, bool byName);
  // Own data.
  int sendSetUserStoreData(const char* key, const char* data);
  int sendDelUserStoreData(const char* key);
  // Texts null and numbers -1 are left out; nothing given: -100.
  int sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
                         const char* lastName, int sex, const char* birthday);
  int sendSetUserState(int state);
  int sendUploadUserAvatar(const char* data);
  int sendDownloadUserAvatar(const char* key);
  int sendDelUserAvatar(const char* key);
  int sendGetUserAvatarList();
  int sendAwardTrophy(const int* ids, int count);
  int sendGetGameTrophyList(int number);
  // An icon kind other than 0, 1 or 2 returns false without telling the observer.
  int sendGetTrophyIcon(int trophy, int iconKind);
  int sendGetGameIcon(int number, const char* name);
  // Service texts and feeds.
  int sendGetGeneralConditions(const char* language);
  int sendGetChatWarning();
  int sendGetAdvRSS(int number);
  int sendGetAdvAttachment(int attachmentId);
  int sendGetPromoRss(const char* user, int y, int nid, const char* language);
  int sendGetPromoAttachment(const char* user, int attachmentId);

  void OnUpdateSuccess(int functionId) override;

  // Profile.
  const char* getFirstValue() const { return textOf(m_firstValue); }
  const char* getUserName() const { return textOf(m_userName); }
  const char* getEmail() const { return textOf(m_email); }
  int getEmailFlag() const { return m_emailFlag; }
  const char* getCountry() const { return textOf(m_country); }
  const char* getFirstName() const { return textOf(m_firstName); }
  const char* getLastName() const { return textOf(m_lastName); }
  int getSex() const { return m_sex; }
  const char* getBirthday() const { return textOf(m_birthday); }
  int getOnlineTime() const { return m_onlineTime; }
  int getTotalTrophy() const { return m_totalTrophy; }
  const char* getUserAvatarKey() const { return textOf(m_avatarKey); }
  const char* getUserAvatarLastUpdate() const { return textOf(m_avatarLastUpdate); }
  const char* getUserAvatarData() const { return textOf(m_avatarData); }
  const char* getOtherUserAvatarKey() const { return textOf(m_otherAvatarKey); }
  const char* getOtherUserAvatarLastUpdate() const { return textOf(m_otherAvatarLastUpdate); }
  const char* getOtherUserAvatarData() const { return textOf(m_otherAvatarData); }
  const char* getOtherUserName() const { return textOf(m_otherUserName); }
  const char* getOtherUserID() const { return textOf(m_otherUserId); }
  // State, reputation, best score, stored data.
  int getCurrentUserState() const { return m_state; }
  const char* getUserStateText() const { return textOf(m_stateText); }
  int getUserStateValue() const { return m_stateValue; }
  double getUserReputation() const { return m_reputation; }
  int getUserBadReputationCount() const { return m_badReputation; }
  int getUserGoodReputationCount() const { return m_goodReputation; }
  int getUserBestScore() const { return m_bestScore; }
  const char* getUserData() const { return textOf(m_userData); }
  // Lists: null, -1 or 0 for an index outside the list.
  int getNumberUserGameList() const { return static_cast<int>(m_games.size()); }
  const char* getUserGamePID(int index) const;
  const char* getUserGameName(int index) const;
  int getUserGameTrophy(int index) const;
  int getNumberAvatarList() const { return static_cast<int>(m_avatars.size()); }
  const char* getAvatarKey(int index) const;
  const char* getAvatarLastUpdate(int index) const;
  int getAvatarStatus(int index) const;
  // Icons, conditions, warning, feeds.
  int getTrophyIconKind() const { return m_iconKind; }
  const char* getTrophyIcon(int which) const { return textOf(which == 0 ? m_trophyIcon0 : m_trophyIcon1); }
  const char* getGameIcon() const { return textOf(m_gameIcon); }
  const char* getGameIconText() const { return textOf(m_gameIconText); }
  int getGameIconNumber() const { return m_gameIconNumber; }
  const char* getGeneralConditions(int which) const { return textOf(which == 0 ? m_conditionsD : m_conditionsT); }
  const char* getChatWarning() const { return textOf(m_chatWarning); }
  const rss& getAdvFeed() const { return m_advFeed; }
  const rss& getPromoFeed() const { return m_promoFeed; }

  void setPassword(const char* password);
  const char* getPassword() const { return m_password; }

  void clearUserInformation();
  void clearUserState();
  void clearUserGameList() { m_games.clear(); }
  void clearAvatarList() { m_avatars.clear(); }

 private:
  struct Game {
    std::string pid, name;
    int trophy;
  };
  struct Avatar {
    std::string key, lastUpdate;
    int status;
  };

  static const char* textOf(const char* text) { return text; }
  int sendAccount(int function, const char* format, std::initializer_list<const char*> values, int number);
  int sendAboutPlayer(int function, const char* head, const char* player, bool byName, bool playerRequired);
  bool appendPlayer(class OrbixRequestText& request, const char* player, bool byName) const;
  // The fields of replies 63 to 81 that may start with the other-user prefix: the offset.
  size_t readOtherUserPrefix(const class OrbixReplyFields& fields);
  void parseGameList(const std::string& rest);
  void parseState(const std::string& rest);
  void parseAvatar(const std::string& rest);
  void parseProfile(const std::string& rest);
  void parseTrophyIcon(const std::string& rest);
  void parseGameIcon(const std::string& rest);
  void parseGeneralConditions();
  void parseAvatarData(const std::string& rest);
  void parseAvatarList(const std::string& rest);
  void parseFeed(const std::string& rest, rss& feed);

  char* m_firstValue;
  char* m_userName;
  char* m_email;
  int m_emailFlag;
  char* m_country;
  char* m_avatarKey;
  char* m_avatarLastUpdate;
  char* m_firstName;
  char* m_lastName;
  int m_sex;
  char* m_birthday;
  int m_onlineTime;
  int m_totalTrophy;
  char* m_otherUserName;
  char* m_otherUserId;
  int m_state;
  char* m_stateText;
  int m_stateValue;
  double m_reputation;
  int m_badReputation;
  int m_goodReputation;
  int m_bestScore;
  char* m_userData;
  char* m_otherAvatarKey;
  char* m_otherAvatarLastUpdate;
  char* m_avatarData;
  char* m_otherAvatarData;
  std::vector<Avatar> m_avatars;
  std::vector<Game> m_games;
  int m_iconKind;
  char* m_trophyIcon0;
  char* m_trophyIcon1;
  char* m_gameIcon;
  char* m_gameIconText;
  int m_gameIconNumber;
  char* m_conditionsD;
  char* m_conditionsT;
  char* m_chatWarning;
  rss m_advFeed;
  rss m_promoFeed;
  char* m_password;
};
