// The default factory table: adapters over the online services client's own components.
#include "net/vexnet/OnlineClient.h"

#include <android/log.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

#include "online/lobby/ConnectionLobby.h"
#include "online/lobby/OrbixMPLobby.h"
#include "online/web/OrbixAcademy.h"
#include "online/web/OrbixLeaderboard.h"
#include "online/web/OrbixLogin.h"
#include "online/web/OrbixMessage.h"
#include "online/web/OrbixSereverConfig.h"
#include "online/web/OrbixUser.h"
#include "online/web/OrbixUserFriend.h"

namespace net {
namespace {

// The adapter holds its component by value and registers the observer while it is being
// constructed, before a request can be made through it. Deleting the adapter therefore destroys
// the component as well, but not the observer, which is passed on as a bare pointer and stays its
// owner's to delete.
class OrbixLoginClient : public LoginClient {
 public:
  explicit OrbixLoginClient(OrbixObserver* observer) { m_login.RegisterObserver(observer); }
  int SendLogin(const char* user, const char* password, const char* extra) override {
    return m_login.SendLogin(user, password, nullptr, 1, extra, "EN", true);
  }
  int SendLogout() override { return m_login.SendLogout(); }
  int SendGetLobbyServer() override { return m_login.SendGetLobbyServer(); }
  void Update() override { m_login.Update(); }
  unsigned int GetTQI() const override { return m_login.GetTQI(); }
  const char* GetUID() const override { return m_login.GetUID(); }
  const char* GetName() const override { return m_login.GetN(); }
  const char* GetUserNumber() const override { return m_login.GetUN(); }

 private:
  OrbixLogin m_login;
};

class OrbixConfigClient : public ServerConfigClient {
 public:
  OrbixConfigClient(OrbixObserver* observer, const char* version) : m_config(version) {
    m_config.RegisterObserver(observer);
  }
  // Two answers come back: the component's own return value, and the state it writes into result
  // through the reference.
  int SendGetServerConfig(int& result) override { return m_config.SendGetServerConfig(result); }
  void Update() override { m_config.Update(); }
  // Asks the class, not m_config: the answer is shared by the whole process, so a newly made
  // adapter can report a configuration it never requested itself.
  bool IsConfigured() const override { return OrbixSereverConfig::IsConfigured(); }

 private:
  OrbixSereverConfig m_config;
};

// The lobby client tracks one request at a time and drops a reply that no longer matches
// the request it waits for. A request made while another still waits for its reply
// therefore waits here, in the order made, and goes out on the update that brings that
// reply (or its failure): the leave request's reply arrives before the room list is asked
// for, and the ready status's before the parameters. Texts and blocks are copied when the
// request is made; the parameter set is the caller's and is packed when the request goes.
// When the connection is gone the waiting requests are dropped (and a line says so).
class OrbixLobbyClient : public LobbyClient {
 public:
  OrbixLobbyClient(OrbixMPBaseObserver* observer, const char* url) : m_lobby(observer, url) {}
  void EstablishConnection() override {
    // The queue is emptied before connecting because a leftover request would go out ahead of the
    // new connection's login, which Send would line up behind it.
    DropWaiting("a new connection is opened");
    m_lobby.mpSendEstablishConnection();
  }
  void LobbyLogin(int gameId, const char* userId, int length, unsigned char flag) override {
    // Copies exactly length bytes, so the text needs no terminating zero but that many bytes must
    // be readable. A null text or a length of zero or less gives an empty string, and the size
    // sent is the copy's, not the caller's number.
    const std::string user(userId != nullptr ? userId : "", userId != nullptr && length > 0 ? length : 0);
    // The closure copies the arguments but holds this as a pointer. Its only store is the
    // m_waiting member, so it cannot outlive the adapter it calls.
    Send([=] { m_lobby.mpSendLobbyLogin(gameId, user.c_str(), static_cast<int>(user.size()), flag); });
  }
  void Update() override {
    // The update comes first because it is what takes in a reply and ends the wait; the queue is
    // then tried in the same call. The other way round, the next request would be held back for
    // one more update.
    m_lobby.Update();
    SendWaiting();
  }
  int State() const override { return m_lobby.GetState(); }
  bool IsInRoom() const override { return m_lobby.mpIsInRoom(); }
  bool IsMaster() const override { return m_lobby.mpIsMaster(); }
  // Goes straight to the component without queueing, so it takes effect ahead of requests that are
  // still waiting.
  void SetMaster(bool master) override { m_lobby.setMaster(master); }
  // The name and both blocks may be freed as soon as this returns. The parameter set may not: only
  // its pointer is captured, so it must stay alive until the request has gone out, and changes
  // made to it meanwhile are sent too.
  void CreateLobby(const char* name, unsigned char visible, unsigned char closed, int capacity, const char* attributes,
                   int attributesLength, const char* userParameter, int userParameterLength,
                   CLobbyParameterAndQuery* parameters) override {
    const std::string room = Text(name);
    const OptionalBlock block(attributes, attributesLength), player(userParameter, userParameterLength);
    Send([=] {
      // The capacity is narrowed to a short here, so callers must keep it within 32767.
      m_lobby.mpSendCreateLobby(room.c_str(), visible, closed, static_cast<short>(capacity), block.Data(), block.Size(),
                                player.Data(), player.Size(), parameters);
    });
  }
  void JoinLobby(int lobbyId, unsigned char option, const char* userParameter, int length) override {
    const OptionalBlock player(userParameter, length);
    Send([=] { m_lobby.mpSendJoinLobby(lobbyId, option, player.Data(), player.Size()); });
  }
  // The query is captured as a bare pointer, so a caller must not pass a local object that may be
  // gone before the queue reaches this request.
  void GetLobbyListWithGameParam(int userNumber, int first, unsigned char count, CLobbyParameterAndQuery* query,
                                 unsigned char option) override {
    Send([=] { m_lobby.mpSendGetLobbyListWithGameParam(userNumber, first, count, query, option); });
  }
  void GetLobbyForNameWithGameParam(const char* name) override {
    const std::string host = Text(name);
    Send([=] { m_lobby.mpSendGetLobbyForNameWithGameParam(host.c_str()); });
  }
  // Leaving is queued like the other requests, so the client may still report being in the room
  // after this returns.
  void LeaveLobby() override {
    Send([=] { m_lobby.mpSendLeaveLobby(); });
  }
  void KickOut(const char* name) override {
    const std::string member = Text(name);
    Send([=] { m_lobby.mpSendKickOut(member.c_str()); });
  }
  // A null text and an empty one are kept apart: the first reaches the component as a null
  // pointer, the second as a valid pointer with size 0.
  void SetUserParameter(const char* text, int length) override {
    const OptionalBlock player(text, length);
    Send([=] { m_lobby.mpSendSetUserParameter(player.Data(), player.Size()); });
  }
  // Follows the same lifetime rule as CreateLobby: the block is copied now, the parameter set is
  // read through its pointer when the request is sent.
  void SetGameParameter(const char* data, int length, CLobbyParameterAndQuery* parameters) override {
    const OptionalBlock block(data, length);
    Send([=] { m_lobby.mpSendSetGameParameter(block.Data(), block.Size(), parameters); });
  }
  void SetPlayerStatus(unsigned char status) override {
    Send([=] { m_lobby.mpSendSetPlayerStatus(status); });
  }
  void LaunchLobbyGame() override {
    Send([=] { m_lobby.mpSendLaunchLobbyGame(); });
  }
  // Requests still queued are given up, not flushed, so a caller that needs a leave request
  // delivered must let it go out before disconnecting.
  void Disconnect() override {
    DropWaiting("the connection is closed");
    m_lobby.mpDisconnect();
  }

 private:
  static std::string Text(const char* text) { return text != nullptr ? text : ""; }
  // A caller's optional block of bytes, copied so that a waiting request still has it:
  // no block stays no block (a null pointer), an empty one stays empty.
  class OptionalBlock {
   public:
    // A null pointer gives Data() null and Size() 0 whatever the length says; ("ab", 2) gives two
    // bytes; a non-null pointer with length 0 or less gives a non-null Data() and size 0. The
    // bytes are counted, so zeros inside a block survive.
    OptionalBlock(const char* data, int length)
        : m_present(data != nullptr),
          m_bytes(m_present && length > 0 ? std::string(data, static_cast<size_t>(length)) : std::string()) {}
    // The pointer is taken from the string at each call and not stored, so it stays right when the
    // closure holding the block is copied or moved into the queue.
    const char* Data() const { return m_present ? m_bytes.data() : nullptr; }
    int Size() const { return static_cast<int>(m_bytes.size()); }

   private:
    // Must stay declared before m_bytes: members are initialised in declaration order, and the
    // initialiser of m_bytes reads this flag.
    bool m_present;
    std::string m_bytes;
  };
  // Runs the request at once or puts it at the back of the queue. A request run at once is not
  // checked for a live connection here; that is left to the component, unlike the queued ones in
  // SendWaiting.
  void Send(std::function<void()> request) {
    // The second test keeps the order. Once a reply has come the client no longer waits, yet older
    // requests may still be queued until SendWaiting runs; without the test a request made in that
    // gap would overtake them.
    if (m_lobby.IsAwaitingReply() || !m_waiting.empty()) {
      m_waiting.push_back(std::move(request));
      return;
    }
    request();
  }
  void SendWaiting() {
    // Sends until a request makes the client wait again. With three queued requests that each
    // expect a reply, one update sends the first and leaves two; a request that starts no wait
    // lets the next one follow in the same call.
    while (!m_waiting.empty() && !m_lobby.IsAwaitingReply()) {
      // Checked again before every request, since the connection may have gone while the previous
      // one was being sent.
      const ConnectionLobby* connection = m_lobby.GetConnection();
      if (connection == nullptr || !connection->isConnected()) {
        DropWaiting("the lobby connection is gone");
        return;
      }
      // The request is moved out and removed before it runs. Should it lead back into this
      // adapter, a new Send sees a queue without it, and DropWaiting cannot destroy the function
      // that is still executing.
      std::function<void()> request = std::move(m_waiting.front());
      m_waiting.pop_front();
      request();
    }
  }
  // Stays silent when nothing was queued, so an ordinary connect or disconnect logs nothing. The
  // count has to be logged before the clear.
  void DropWaiting(const char* why) {
    if (m_waiting.empty()) return;
    __android_log_print(ANDROID_LOG_WARN, "Net", "%u lobby requests not sent: %s",
                        static_cast<unsigned>(m_waiting.size()), why);
    m_waiting.clear();
  }

  mutable OrbixMPLobby m_lobby;  // its flag readers are not const
  std::deque<std::function<void()>> m_waiting;
};

// Forwards each call unchanged; indices are not checked here, so the answers outside the list are
// the component's own.
class OrbixFriendsClient : public FriendsClient {
 public:
  explicit OrbixFriendsClient(OrbixObserver* observer) { m_friends.RegisterObserver(observer); }
  void SetUID(const char* uid) override { m_friends.SetUID(uid); }
  int SendGetUserFriends(int offset, int count) override { return m_friends.sendGetUserFriends(offset, count); }
  int SendAddUserFriend(const char* name, const char* message, bool byName) override {
    return m_friends.sendAddUserFriend(name, message, byName);
  }
  void Update() override { m_friends.Update(); }
  int GetFriendsCount() const override { return m_friends.GetFriendsCount(); }
  const char* GetUserNumber(int index) const override { return m_friends.GetUserNumber(index); }
  const char* GetName(int index) const override { return m_friends.GetName(index); }
  int GetState(int index) const override { return m_friends.GetState(index); }

 private:
  OrbixUserFriend m_friends;
};

// Unlike the other senders in these adapters, sending mail reports a bool, not a request result
// number.
class OrbixMailClient : public MailClient {
 public:
  explicit OrbixMailClient(OrbixObserver* observer) { m_mail.RegisterObserver(observer); }
  void SetUID(const char* uid) override { m_mail.SetUID(uid); }
  bool SendOnlineMessage(const char* recipient, int type, const char* title, const char* text, bool byName) override {
    return m_mail.SendOnlineMessage(recipient, type, title, text, byName);
  }
  void Update() override { m_mail.Update(); }

 private:
  OrbixMessage m_mail;
};

class OrbixUserClient : public UserClient {
 public:
  explicit OrbixUserClient(OrbixObserver* observer) { m_user.RegisterObserver(observer); }
  int SendRetrievalPassword(const char* userName) override { return m_user.sendRetrievalPassword(userName); }
  void Update() override { m_user.Update(); }

 private:
  OrbixUser m_user;
};

class OrbixLeaderboardClient : public LeaderboardClient {
 public:
  explicit OrbixLeaderboardClient(OrbixObserver* observer) { m_board.RegisterObserver(observer); }
  void SetUID(const char* uid) override { m_board.SetUID(uid); }
  void Update() override { m_board.Update(); }
  // Only stores the number in the component and sends nothing, so it has to be set before the
  // request it is meant for.
  void SetKind(int kind) override { m_board.m_scoreDataCount = kind; }
  int SendRankGetAroundPlayer(int board, int rowCount, int type) override {
    return m_board.sendRankGetAroundPlayer(board, rowCount, type);
  }
  int SendRankGet(int board, int firstRow, int rowCount, int type, bool withCountries) override {
    return m_board.sendRankGet(board, firstRow, rowCount, type, withCountries);
  }
  int RankingSize() const override { return m_board.getLeaderboardSize(); }
  int EntryPosition(int index) const override { return m_board.getLeaderboardEntryPlayerPosition(index); }
  const char* EntryName(int index) const override { return m_board.getLeaderboardEntryPlayerName(index); }
  int EntryScore(int index) const override { return m_board.getLeaderboardEntryPlayerScore(index); }
  const int* EntryScoreData(int index) const override { return m_board.getLeaderboardEntryPlayerScoreData(index); }
  // An entry that would not fit in the waiting text is dropped; the others still go up.
  void AddScoreEntry(int board, int type, int score, const int* extras, int count) override {
    // The argument order changes here: this method takes board, type, score, while addScoreEntry
    // takes score, board, type. All three are ints, so a mix-up would compile unnoticed.
    OrbixLeaderboard::addScoreEntry(m_entries, sizeof m_entries, score, board, type, extras, count);
  }
  int SendHighScore() override {
    // The list is emptied whatever the component returns, so a caller that wants to retry a failed
    // upload must add its entries again.
    const int sent = m_board.sendHighScore(m_entries);
    m_entries[0] = '\0';
    return sent;
  }

 private:
  OrbixLeaderboard m_board;
  // Holds the entries of all results added since the last upload, so the 1024 bytes are a limit on
  // the whole list and not on one entry. It starts as an empty text.
  char m_entries[1024] = "";
};

class OrbixAcademyClient : public AcademyClient {
 public:
  explicit OrbixAcademyClient(OrbixObserver* observer) { m_academy.RegisterObserver(observer); }
  void SetUID(const char* uid) override { m_academy.SetUID(uid); }
  void Update() override { m_academy.Update(); }
  int InitAcademy() override { return m_academy.initAcademy(); }
  int SendGetRankingAround(int week, int rowCount) override { return m_academy.SendGetRankingAround(week, rowCount); }
  // Takes the row count before the first row, the reverse of the leaderboard's SendRankGet; both
  // are ints, so the compiler will not catch a swap.
  int SendGetRankingTop(int week, int rowCount, int firstRow) override {
    return m_academy.SendGetRankingTop(week, rowCount, firstRow);
  }
  int UploadScore(int score, int second) override { return m_academy.UploadScore(score, second); }
  int CarId() const override { return m_academy.m_challengeCarId; }
  int Track() const override { return m_academy.m_challengeTrack; }
  // Changes only the component's stored value; no request is sent.
  void SetTrack(int track) override { m_academy.m_challengeTrack = track; }
  int CurrentWeek() const override { return m_academy.m_latestWeek; }
  int SelectedWeek() const override { return m_academy.m_selectedWeek; }
  // Selecting a week does not fetch its ranking: the entries read below stay those last received
  // until a ranking request is made and answered.
  void SetSelectedWeek(int week) override { m_academy.m_selectedWeek = week; }
  int PeriodStart() const override { return m_academy.m_periodStart; }
  int PeriodEnd() const override { return m_academy.m_periodEnd; }
  bool LastRankingAround() const override { return m_academy.m_lastRankingAround; }
  bool RankingReceived() const override { return m_academy.m_rankingReady; }
  int RankingSize() const override { return m_academy.getLeaderboardSize(); }
  int EntryPosition(int index) const override { return m_academy.getLeaderboardEntryPlayerPosition(index); }
  const char* EntryName(int index) const override { return m_academy.getLeaderboardEntryPlayerName(index); }
  int EntryScore(int index) const override { return m_academy.getLeaderboardEntryPlayerScore(index); }

 private:
  OrbixAcademy m_academy;
};

// Each factory returns a new object that the caller owns and deletes through the interface, whose
// virtual destructor reaches the adapter.
LoginClient* makeLogin(OrbixObserver* observer) { return new OrbixLoginClient(observer); }
FriendsClient* makeFriends(OrbixObserver* observer) { return new OrbixFriendsClient(observer); }
MailClient* makeMail(OrbixObserver* observer) { return new OrbixMailClient(observer); }
UserClient* makeUser(OrbixObserver* observer) { return new OrbixUserClient(observer); }
LeaderboardClient* makeLeaderboard(OrbixObserver* observer) { return new OrbixLeaderboardClient(observer); }
AcademyClient* makeAcademy(OrbixObserver* observer) { return new OrbixAcademyClient(observer); }
ServerConfigClient* makeConfig(OrbixObserver* observer, const char* version) {
  return new OrbixConfigClient(observer, version);
}
LobbyClient* makeLobby(OrbixMPBaseObserver* observer, const char* url) {
  return new OrbixLobbyClient(observer, url);
}

// Filled by position in the order of OnlineClientTable. Every factory has its own return type, so
// a swapped pair does not compile, but a member added at the end of the struct would silently be
// null here.
const OnlineClientTable kClient = {makeLogin, makeConfig,      makeLobby,      makeFriends,
                                   makeMail,  makeUser,        makeLeaderboard, makeAcademy};
const OnlineClientTable* g_table = nullptr;

}  // namespace

// The choice is made at each call, so an installed table affects only components made afterwards;
// existing ones keep their implementation.
const OnlineClientTable& OnlineClient() { return g_table != nullptr ? *g_table : kClient; }

// Only the pointer is kept, so the table must live for as long as it is installed.
void SetOnlineClient(const OnlineClientTable* table) { g_table = table; }

}  // namespace net
