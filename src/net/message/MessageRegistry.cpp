// The message type registry: 256 names of 64 characters and one factory per type id.
#include "net/message/CMessage.h"

#include <android/log.h>

#include <cstring>

char CMessage::messageTypeArray[REGISTRY_SIZE][TYPE_NAME_LENGTH];
tMessageFactory CMessage::messageCreationArray[REGISTRY_SIZE];
bool CMessage::s_isRegistrationInitialized = false;
bool CMessage::s_isRegistrationTerminated = false;
int32_t CMessage::m_messageSerial = 0;

namespace {

bool IsFree(int id) { return CMessage::messageTypeArray[id][0] == '\0'; }

// The comparison is bounded because a name that fills its entry has no terminator. Names that
// differ only beyond TYPE_NAME_LENGTH characters therefore count as the same type.
bool HoldsName(int id, const char* name) {
  return !IsFree(id) && std::strncmp(CMessage::messageTypeArray[id], name, CMessage::TYPE_NAME_LENGTH) == 0;
}

}  // namespace

int CMessage::InitializeMessageRegistration() {
  // A repeated call must leave the tables alone, or it would wipe the types registered since the
  // first one.
  if (!s_isRegistrationInitialized) {
    std::memset(messageTypeArray, 0, sizeof messageTypeArray);
    std::memset(messageCreationArray, 0, sizeof messageCreationArray);
    s_isRegistrationInitialized = true;
  }
  return 0;
}

// A new name takes the lowest free id, so ids follow the order of registration: the first three
// names in an empty table get 0, 1 and 2. A known name keeps its id and only has its factory
// replaced.
int CMessage::RegisterMessageType(const char* name, tMessageFactory factory) {
  if (s_isRegistrationTerminated) return -1;
  // An empty name would read as a free entry and be handed out again.
  if (name == nullptr || name[0] == '\0') {
    __android_log_print(ANDROID_LOG_ERROR, "Net", "message type without a name refused");
    return -1;
  }
  int id = FindTypeId(name);
  if (id < 0) {
    for (int i = 0; i < REGISTRY_SIZE && id < 0; ++i) {
      if (IsFree(i)) id = i;
    }
    if (id < 0) {
      __android_log_print(ANDROID_LOG_ERROR, "Net", "message type %.64s refused: all %d types are taken", name,
                          static_cast<int>(REGISTRY_SIZE));
      return -1;
    }
    // strncpy fills the rest of the entry with zeros but adds no terminator to a name of full
    // length, so readers of the table must limit how far they read.
    std::strncpy(messageTypeArray[id], name, TYPE_NAME_LENGTH);
  }
  // A null factory is stored too; CreateMessage then refuses the id just like one that was never
  // registered.
  messageCreationArray[id] = factory;
  return id;
}

int CMessage::TerminateMessageRegistration() {
  s_isRegistrationTerminated = false;
  return 0;
}

int CMessage::FindTypeId(const char* name) {
  if (name == nullptr || name[0] == '\0') return -1;
  for (int i = 0; i < REGISTRY_SIZE; ++i) {
    if (HoldsName(i, name)) return i;
  }
  return -1;
}

CMessage* CMessage::CreateMessage(int typeId, bool assignSerial) {
  if (typeId < 0 || typeId >= REGISTRY_SIZE || messageCreationArray[typeId] == nullptr) {
    // Peers can name any id: one line per id, not one per packet.
    static bool logged[REGISTRY_SIZE + 1] = {};
    // Ids outside the table share the extra last element, so however many different ones arrive,
    // they log one line between them.
    bool& once = logged[typeId >= 0 && typeId < REGISTRY_SIZE ? typeId : REGISTRY_SIZE];
    if (!once) __android_log_print(ANDROID_LOG_WARN, "Net", "no message type %d to create", typeId);
    once = true;
    return nullptr;
  }
  CMessage* message = messageCreationArray[typeId](assignSerial);
  if (message != nullptr) message->Initialize();
  return message;
}

CMessage* CMessage::CreateMessage(const char* typeName, bool assignSerial) {
  const int id = FindTypeId(typeName);
  if (id < 0) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "no message type %.64s to create", typeName ? typeName : "");
    return nullptr;
  }
  return CreateMessage(id, assignSerial);
}

void CMessage::ResetRegistryForTests() {
  std::memset(messageTypeArray, 0, sizeof messageTypeArray);
  std::memset(messageCreationArray, 0, sizeof messageCreationArray);
  // With this flag down, the next InitializeMessageRegistration clears the tables again instead of
  // returning early.
  s_isRegistrationInitialized = false;
  s_isRegistrationTerminated = false;
}
