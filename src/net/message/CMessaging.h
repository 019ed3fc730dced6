// CMessaging: reliable delivery of messages through the server member, with send and
// receive queues, relaying, acknowledgements and re-sends on packet slot 1. Its body comes
// with reliable messaging.
//
//   CMessage* message = CMessage::CreateMessage("MsgName", true);
//   CMessaging::Get()->SendMsg(message);
#pragma once

class CMessage;

class CMessaging {
 public:
  virtual ~CMessaging();

  static int Initialize();
  static int Terminate();
  static bool IsInitialized();
  static CMessaging* Get();
  static CMessaging* GetInstance();

  void ResetQueues(bool resetSerials);
  int Update();
  void ProcessRecvQueue();
  void ProcessSendQueue();
  void SendMsg(CMessage* message);
  void SendMsgTo(CMessage* message, int member);
  void SendMsgToServer(CMessage* message);
  CMessage* GetMessageFromQueue(const char* typeName);
  bool IsMessageReceived(const char* typeName);
  bool AreMessagesAcknowledged(const char* typeName);

  static CMessaging* s_messaging;
};

CMessaging* GetMessaging();
