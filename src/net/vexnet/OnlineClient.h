// How network play reaches the online services client: one table of factories making the
// login, server-configuration and lobby components behind small interfaces. With nothing
// installed the table makes adapters over the client's own components (OrbixLogin,
// OrbixSereverConfig, OrbixMPLobby); tests install a table of scripted components.
//
//   net::LoginClient* login = net::OnlineClient().makeLogin(&observer);
//   login->SendLogin("u1", password, "Android");     // request 15, answered on Update()
//   net::SetOnlineClient(&scripted);                 // tests; null puts the client back
//
// Every component is owned by whoever made it and used on the render thread only.
#pragma once

class CLobbyParameterAndQuery;
class OrbixObserver;
class OrbixMPBaseObserver;

namespace net {

// The account service (login, logout, the lobby server's address).
class LoginClient {
 public:
  virtual ~LoginClient() {}
  // The web login (request 15): no device identifier, 1, the extra text, "EN", true.
  virtual int SendLogin(const char* user, const char* password, const char* extra) = 0;
  virtual int SendLogout() = 0;
  // Request 107: the reply text is the lobby server's address.
  virtual int SendGetLobbyServer() = 0;
  virtual void Update() = 0;
  virtual unsigned int GetTQI() const = 0;
  virtual const char* GetUID() const = 0;
  // The last login's player name in the service (its "n") and user number text ("un").
  virtual const char* GetName() const = 0;
  virtual const char* GetUserNumber() const = 0;
};

// The server configuration (request 1).
class ServerConfigClient {
 public:
  virtual ~ServerConfigClient() {}
  // result: -1 no configuration to ask with, 0 sent, 1 already loaded.
  virtual int SendGetServerConfig(int& result) = 0;
  virtual void Update() = 0;
  // The configuration is available.
  virtual bool IsConfigured() const = 0;
};

// The lobby server's client.
class LobbyClient {
 public:
  virtual ~LobbyClient() {}
  virtual void EstablishConnection() = 0;
  virtual void LobbyLogin(int gameId, const char* userId, int length, unsigned char flag) = 0;
  virtual void Update() = 0;
  // The client's state value (above 1: logged in to the lobby server).
  virtual int State() const = 0;
  virtual bool IsInRoom() const = 0;
  virtual bool IsMaster() const = 0;
  virtual void SetMaster(bool master) = 0;
  // The room requests; each needs the lobby login (else the observer hears network error 50).
  virtual void CreateLobby(const char* name, unsigned char visible, unsigned char closed, int capacity,
                           const char* attributes, int attributesLength, const char* userParameter,
                           int userParameterLength, CLobbyParameterAndQuery* parameters) = 0;
  virtual void JoinLobby(int lobbyId, unsigned char option, const char* userParameter, int length) = 0;
  virtual void GetLobbyListWithGameParam(int userNumber, int first, unsigned char count,
                                         CLobbyParameterAndQuery* query, unsigned char option) = 0;
  virtual void GetLobbyForNameWithGameParam(const char* name) = 0;
  virtual void LeaveLobby() = 0;
  virtual void KickOut(const char* name) = 0;
  virtual void SetUserParameter(const char* text, int length) = 0;
  virtual void SetGameParameter(const char* data, int length, CLobbyParameterAndQuery* parameters) = 0;
  virtual void SetPlayerStatus(unsigned char status) = 0;
  virtual void LaunchLobbyGame() = 0;
  virtual void Disconnect() = 0;
};

// The friends component: the list (request 61) and adding a friend (request 59).
class FriendsClient {
 public:
  virtual ~FriendsClient() {}
  virtual void SetUID(const char* uid) = 0;
  virtual int SendGetUserFriends(int offset, int count) = 0;
  virtual int SendAddUserFriend(const char* name, const char* message, bool byName) = 0;
  virtual void Update() = 0;
  // The last list; null or -1 outside it.
  virtual int GetFriendsCount() const = 0;
  virtual const char* GetUserNumber(int index) const = 0;
  virtual const char* GetName(int index) const = 0;
  virtual int GetState(int index) const = 0;
};

// In-service mail (request 77).
class MailClient {
 public:
  virtual ~MailClient() {}
  virtual void SetUID(const char* uid) = 0;
  virtual bool SendOnlineMessage(const char* recipient, int type, const char* title, const char* text, bool byName) = 0;
  virtual void Update() = 0;
};

// The user component: the lost password (request 52).
class UserClient {
 public:
  virtual ~UserClient() {}
  virtual int SendRetrievalPassword(const char* userName) = 0;
  virtual void Update() = 0;
};

// The leaderboard and weekly-challenge components as the provider drives them each frame.
class RankingClient {
 public:
  virtual ~RankingClient() {}
  virtual void SetUID(const char* uid) = 0;
  virtual void Update() = 0;
};

// The leaderboard (requests 110, 111 and 112). The kind is the number of extra values each row
// carries (0 track times, 2 the experience board), written before a request.
class LeaderboardClient : public RankingClient {
 public:
  virtual void SetKind(int kind) = 0;
  virtual int SendRankGetAroundPlayer(int board, int rowCount, int type) = 0;
  virtual int SendRankGet(int board, int firstRow, int rowCount, int type, bool withCountries) = 0;
  // The last ranking received: its row count (-1 before any), and each row's position,
  // name, score and extra values (null when the row carries none).
  virtual int RankingSize() const = 0;
  virtual int EntryPosition(int index) const = 0;
  virtual const char* EntryName(int index) const = 0;
  virtual int EntryScore(int index) const = 0;
  virtual const int* EntryScoreData(int index) const = 0;
  // A race result for the next upload (request 110): the score on a board of a type with
  // its extra values, kept with the others added since the last upload. SendHighScore
  // uploads them all in one request and starts a new list.
  virtual void AddScoreEntry(int board, int type, int score, const int* extras, int count) = 0;
  virtual int SendHighScore() = 0;
};

// The weekly challenge: the week's car and track, the weeks, the shown ranking and the
// score upload.
class AcademyClient : public RankingClient {
 public:
  virtual int InitAcademy() = 0;
  virtual int SendGetRankingAround(int week, int rowCount) = 0;
  virtual int SendGetRankingTop(int week, int rowCount, int firstRow) = 0;
  virtual int UploadScore(int score, int second) = 0;
  virtual int CarId() const = 0;
  virtual int Track() const = 0;
  virtual void SetTrack(int track) = 0;
  virtual int CurrentWeek() const = 0;
  virtual int SelectedWeek() const = 0;
  virtual void SetSelectedWeek(int week) = 0;
  // The shown week's first and last days, YYYYMMDD.
  virtual int PeriodStart() const = 0;
  virtual int PeriodEnd() const = 0;
  virtual bool LastRankingAround() const = 0;
  virtual bool RankingReceived() const = 0;
  virtual int RankingSize() const = 0;
  virtual int EntryPosition(int index) const = 0;
  virtual const char* EntryName(int index) const = 0;
  virtual int EntryScore(int index) const = 0;
};

struct OnlineClientTable {
  LoginClient* (*makeLogin)(OrbixObserver* observer);
  ServerConfigClient* (*makeServerConfig)(OrbixObserver* observer, const char* gameVersion);
  // url is "socket://host:port".
  LobbyClient* (*makeLobby)(OrbixMPBaseObserver* observer, const char* url);
  // The social components; a table may leave them null (the component is then missing).
  FriendsClient* (*makeFriends)(OrbixObserver* observer);
  MailClient* (*makeMail)(OrbixObserver* observer);
  UserClient* (*makeUser)(OrbixObserver* observer);
  LeaderboardClient* (*makeLeaderboard)(OrbixObserver* observer);
  AcademyClient* (*makeAcademy)(OrbixObserver* observer);
};

const OnlineClientTable& OnlineClient();
void SetOnlineClient(const OnlineClientTable* table);

}  // namespace net
