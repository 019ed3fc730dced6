// What the lobby client reports, one call per outcome, all from the client's Update or from
// the request call itself on the caller's thread. A packet handed over belongs to the client
// and is deleted as soon as the call returns; its cursor stands behind the result integer
// for replies and behind the type for pushes.
//
// Calls 1 to 11 must be implemented; the rest do nothing unless overridden. The client never
// deletes its observer (no virtual destructor).
#pragma once

class DataPacket;

class OrbixMPBaseObserver {
 public:
  // -2 the connection failed or is gone, 40 a reply without its result, 41 / 16434 a reply
  // timed out before / after login, 50 a request made before login.
  virtual void OnMPNetworkError(int code) = 0;
  // A reply's non-zero result; text is a copy of the whole reply message.
  virtual void OnMPFunctionError(const char* text, int code) = 0;
  virtual void OnMPEstablishConnectionSuccess() = 0;
  virtual void OnMPDisconnectSuccess() = 0;
  virtual void OnMPLoginSuccess(DataPacket* packet) = 0;
  virtual void OnMPCreateSessionSuccess(DataPacket* packet) = 0;
  // Lobby lists and searches (replies 14, 53, 55, 97, 98, 100).
  virtual void OnMPListSessionSuccess(DataPacket* packet) = 0;
  virtual void OnMPJoinSessionSuccess(DataPacket* packet) = 0;
  virtual void OnMPLeaveSessionSuccess() = 0;
  virtual void OnMPKickOutPlayerSuccess() = 0;
  virtual void OnMPStartGameSuccess(DataPacket* packet) = 0;
  virtual void OnMPFinishGameSuccess() {}
  virtual void OnMPuPnPTestSuccess() {}
  virtual void OnMPLeaveGameSuccess() {}
  // Replies 34, 37 and 40; the argument is the reply type.
  virtual void OnMPSetParamSuccess(int /*replyType*/) {}
  virtual void OnMPProcessPushMessages(DataPacket* /*packet*/, int /*type*/) {}
  virtual void OnMPRejoinLobbySuccess(DataPacket* /*packet*/, bool /*flag*/) {}
  virtual void OnMPGetLobbyInfo(DataPacket* /*packet*/) {}
  virtual void OnMPStartGameFailed(int /*code*/) {}
  virtual void OnMPGetLobbyForName(DataPacket* /*packet*/) {}
  virtual void OnMPGetLobbyForFriend(DataPacket* /*packet*/) {}
  // Reply 57 while auto-match is on, with result 0 or 16433.
  virtual void OnMPAutoMatchRequeset(int /*code*/) {}
  virtual void OnMPAutoMatchRequesetCancel() {}
  virtual void OnMPGetPlayerCounterSuccess(DataPacket* /*packet*/) {}
  virtual void OnMPJoinPreDefinedRoomSessionSuccess(DataPacket* /*packet*/) {}

 protected:
  ~OrbixMPBaseObserver() {}
};
