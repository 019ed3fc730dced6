#include "online/web/OrbixMessage.h"

#include <cstring>
#include <string>

#include "online/platform/ZQ_API.h"
#include "online/web/OrbixReplyFields.h"
#include "online/web/OrbixRequestText.h"

namespace {

const int kTypeBits[OrbixMessage::kTypes] = {1, 2, 4, 8, 16, 32};

const char* text(const char* value) { return value != nullptr ? value : ""; }

// The set bits among the first `types` message types, comma-separated.
std::string typeList(int bits, int types) {
  std::string list;
  for (int i = 0; i < types; ++i) {
    if ((bits & kTypeBits[i]) == 0) continue;
    if (!list.empty()) list += ",";
    list += std::to_string(kTypeBits[i]);
  }
  return list;
}

void copyCut(char* out, size_t size, const std::string& value) {
  std::memset(out, 0, size);
  std::memcpy(out, value.data(), value.size() < size - 1 ? value.size() : size - 1);
}

}  // namespace

OrbixMessage::OrbixMessage() : m_counts(), m_sentCount(0), m_kind(LIST_NONE), m_currentId(-1), m_body(nullptr) {}

OrbixMessage::~OrbixMessage() { delete[] m_body; }

int OrbixMessage::SendGetMessageCount(int typeBits, int r) {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 74, static_cast<int>(m_TQI), text(m_UID));
  if (typeBits != -1) request.add("t|%s|r|%d|", typeList(typeBits, 5).c_str(), r);
  return sendText(74, request);
}

int OrbixMessage::SendGetMessageHeader(int typeBits, int r, int a, int c) {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 75, static_cast<int>(m_TQI), text(m_UID));
  if (typeBits != -1) request.add("t|%s|", typeList(typeBits, 6).c_str());
  request.add("r|%d|a|%d|c|%d|", r, a, c);
  return sendText(75, request);
}

int OrbixMessage::sendNumbered(int function, const char* format, int value) {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", function, static_cast<int>(m_TQI), text(m_UID)).add(format, value);
  return sendText(function, request);
}

int OrbixMessage::SendReadMessage(int messageId) {
  m_currentId = messageId;
  return sendNumbered(76, "m|%d|", messageId);
}
int OrbixMessage::SendDeleteMessage(int messageId) { return sendNumbered(78, "m|%d|", messageId); }
int OrbixMessage::SendReadMySentMessage(int messageId) {
  m_currentId = messageId;
  return sendNumbered(93, "m|%d|", messageId);
}
int OrbixMessage::SendDelMySentMessage(int messageId) { return sendNumbered(94, "m|%d|", messageId); }

int OrbixMessage::SendGetMySentMessageCount() {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 91, static_cast<int>(m_TQI), text(m_UID));
  return sendText(91, request);
}

int OrbixMessage::SendGetMySentMessageHeader(int a, int c) {
  OrbixRequestText request;
  request.add("f|%d|i|%d|u|%s|", 92, static_cast<int>(m_TQI), text(m_UID)).add("a|%d|c|%d|", a, c);
  return sendText(92, request);
}

bool OrbixMessage::SendOnlineMessage(const char* recipient, int type, const char* subject, const char* body,
                                     bool byName) {
  const bool invitation = type == 8;
  if (invitation) subject = body = "";
  const bool given = recipient != nullptr &&
                     (invitation || (subject != nullptr && type != 1 && body != nullptr && body[0] != '\0'));
  if (!given || !OrbixRequestText::IsSafeValue(recipient) || !OrbixRequestText::IsSafeValue(subject) ||
      !OrbixRequestText::IsSafeValue(body))
    return refuseRequest(77) != 0;
  OrbixRequestText request;
  request.add(byName ? "f|%d|i|%d|u|%s|t|%d|l|%s|o|%s|un|%s|" : "f|%d|i|%d|u|%s|t|%d|l|%s|o|%s|n|%s|", 77,
              static_cast<int>(m_TQI), text(m_UID), type, subject, body, recipient);
  return sendText(77, request) != 0;
}

void OrbixMessage::OnUpdateSuccess(int functionId) {
  switch (functionId) {
    case 74: parseCounts(restText()); break;
    case 75: parseHeaders(restText(), LIST_RECEIVED); break;
    case 92: parseHeaders(restText(), LIST_SENT); break;
    case 76:
    case 93:
      delete[] m_body;
      m_body = ZQ_API_STRNEW(restText().c_str());
      break;
    case 91: m_sentCount = OrbixReplyFields(restText(), '|').integer(0, 16); break;
    default: break;
  }
  OrbixWebComponent::OnUpdateSuccess(functionId);
}

void OrbixMessage::parseCounts(const std::string& rest) {
  clearMsgCount();
  if (rest.empty()) return;
  const OrbixReplyFields fields(rest, '|');
  for (int g = 0; g < kTypes; ++g) {
    const OrbixReplyFields group(fields.text(static_cast<size_t>(g), 32), '^');
    for (int k = 0; k < 3; ++k) m_counts[g][k] = group.integer(static_cast<size_t>(k) + 1, 8);
  }
}

void OrbixMessage::parseHeaders(const std::string& rest, ListKind kind) {
  clearMessageList();
  if (rest.empty()) return;
  const OrbixReplyFields fields(rest, '|');
  int count = fields.integer(1);
  // No more messages than the reply carries entries.
  const int present = static_cast<int>(fields.entriesFrom(3));
  if (count > present) count = present;
  if (count < 0) count = 0;
  m_kind = kind;
  m_list.assign(static_cast<size_t>(count), Entry());
  for (int i = 0; i < count; ++i) {
    const OrbixReplyFields part(fields.text(static_cast<size_t>(i) + 3, 256), '^');
    Entry& e = m_list[static_cast<size_t>(i)];
    e.id = part.integer(0);
    if (kind == LIST_RECEIVED) {
      e.type = part.integer(1);
      copyCut(e.title, kTextSize, part.text(2, kTextSize));
      copyCut(e.sender, kTextSize, part.text(3, kTextSize));
      copyCut(e.senderNumber, kTextSize, part.text(4, kTextSize));
      copyCut(e.created, kTextSize, part.text(5, kTextSize));
      e.read = part.integer(6) != 0 ? 1 : 0;
    } else {
      copyCut(e.title, kTextSize, part.text(1, kTextSize));
      copyCut(e.desNumbers, kTextSize, part.text(2, kTextSize));
      copyCut(e.desNames, kTextSize, part.text(3, kTextSize));
      copyCut(e.created, kTextSize, part.text(4, kTextSize));
    }
  }
}

int OrbixMessage::getMsgCount(int type, int which) const {
  if (which < 0 || which > 2) return -1;
  for (int g = 0; g < kTypes; ++g)
    if (kTypeBits[g] == type) return m_counts[g][which];
  return -1;
}

const OrbixMessage::Entry* OrbixMessage::at(int index) const {
  if (index < 0 || index >= static_cast<int>(m_list.size())) return nullptr;
  return &m_list[static_cast<size_t>(index)];
}

int OrbixMessage::getMsgID(int index) const { return at(index) != nullptr ? at(index)->id : -1; }
int OrbixMessage::getMsgType(int index) const { return received(index) != nullptr ? received(index)->type : -1; }
const char* OrbixMessage::getMsgTitle(int index) const { return at(index) != nullptr ? at(index)->title : nullptr; }
const char* OrbixMessage::getMsgSender(int index) const {
  return received(index) != nullptr ? received(index)->sender : nullptr;
}
const char* OrbixMessage::getMsgSenderNumber(int index) const {
  return received(index) != nullptr ? received(index)->senderNumber : nullptr;
}
const char* OrbixMessage::getMsgDesUserNumberList(int index) const {
  return sent(index) != nullptr ? sent(index)->desNumbers : nullptr;
}
const char* OrbixMessage::getMsgDesUserNameList(int index) const {
  return sent(index) != nullptr ? sent(index)->desNames : nullptr;
}
const char* OrbixMessage::getMsgCreatedTime(int index) const {
  return at(index) != nullptr ? at(index)->created : nullptr;
}
char OrbixMessage::getMsgReadState(int index) const { return received(index) != nullptr ? received(index)->read : 0; }

char* OrbixMessage::destinationItem(const char* list, int n) {
  if (list == nullptr) return nullptr;
  char* out = new char[kNameSize]();
  if (n >= 0) getValue(list, out, kNameSize, n, ',');
  return out;
}

char* OrbixMessage::getMsgDesUserName(int index, int n) const { return destinationItem(getMsgDesUserNameList(index), n); }
char* OrbixMessage::getMsgDesUserNumber(int index, int n) const {
  return destinationItem(getMsgDesUserNumberList(index), n);
}

int OrbixMessage::getCurrentMsgPosition() const {
  for (size_t i = 0; i < m_list.size(); ++i)
    if (m_list[i].id == m_currentId) return static_cast<int>(i);
  return -1;
}

void OrbixMessage::clearMsgCount() { std::memset(m_counts, 0, sizeof(m_counts)); }

void OrbixMessage::clearMessageList() {
  m_list.clear();
  m_kind = LIST_NONE;
}
