// The service's mail between players: counts by type (74), received headers (75), one
// message (76), sending (77, type 8 is the game invitation), deleting (78), and the same
// for the messages the player sent (91 to 94). Every request goes by GET.
//
//   mail.SendOnlineMessage("1234", 8, nullptr, nullptr, false);   // an invitation
//   mail.SendGetMessageCount(1 | 8, 0);                           // then Update() every frame
//   mail.getMsgCount(8, 0);
//
// Message types are the bits 1, 2, 4, 8, 16 and 32. The list holds as many messages as the
// reply carries entries, never more than its count.
#pragma once

#include <vector>

#include "online/web/OrbixWebComponent.h"

class OrbixMessage : public OrbixWebComponent {
 public:
  enum { kTypes = 6, kTextSize = 128, kNameSize = 16 };

  OrbixMessage();
  ~OrbixMessage() override;

  int SendGetMessageCount(int typeBits, int r);
  int SendGetMessageHeader(int typeBits, int r, int a, int c);
  int SendReadMessage(int messageId);
  // Refused (-100, false) without a recipient; other than invitations also type 1, no
  // subject, or an empty body. An invitation sends an empty subject and body.
  bool SendOnlineMessage(const char* recipient, int type, const char* subject, const char* body, bool byName);
  int SendDeleteMessage(int messageId);
  int SendGetMySentMessageCount();
  int SendGetMySentMessageHeader(int a, int c);
  int SendReadMySentMessage(int messageId);
  int SendDelMySentMessage(int messageId);

  void OnUpdateSuccess(int functionId) override;

  int getMsgCount(int type, int which) const;
  int getMySentMsgCount() const { return m_sentCount; }
  int getMsgListCount() const { return static_cast<int>(m_list.size()); }
  int getMsgID(int index) const;
  int getMsgType(int index) const;
  const char* getMsgTitle(int index) const;
  const char* getMsgSender(int index) const;
  const char* getMsgSenderNumber(int index) const;
  const char* getMsgDesUserNumberList(int index) const;
  const char* getMsgDesUserNameList(int index) const;
  const char* getMsgCreatedTime(int index) const;
  char getMsgReadState(int index) const;
  // A new 16-byte text (the caller's, delete[]) with item n of the message's destination
  // names or numbers; null without destinations or for an index outside the list.
  char* getMsgDesUserName(int index, int n) const;
  char* getMsgDesUserNumber(int index, int n) const;
  const char* getMsgBody() const { return m_body; }
  int getCurrentMsgID() const { return m_currentId; }
  int getCurrentMsgPosition() const;
  void clearMsgCount();
  void clearMessageList();

 private:
  enum ListKind { LIST_NONE, LIST_RECEIVED, LIST_SENT };
  struct Entry {
    int id, type;
    char title[kTextSize], sender[kTextSize], senderNumber[kTextSize], desNumbers[kTextSize], desNames[kTextSize],
        created[kTextSize];
    char read;
  };

  int sendNumbered(int function, const char* format, int value);
  void parseCounts(const std::string& rest);
  void parseHeaders(const std::string& rest, ListKind kind);
  const Entry* at(int index) const;
  const Entry* received(int index) const { return m_kind == LIST_RECEIVED ? at(index) : nullptr; }
  const Entry* sent(int index) const { return m_kind == LIST_SENT ? at(index) : nullptr; }
  static char* destinationItem(const char* list, int n);

  int m_counts[kTypes][3];
  int m_sentCount;
  ListKind m_kind;
  std::vector<Entry> m_list;
  int m_currentId;
  char* m_body;
};
