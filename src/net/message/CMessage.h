// CMessage: the base of every game message, a fixed payload behind a 16-byte header
// (serial, destination mask, sender, type id). Types are registered by name in a static
// registry of 256 entries, each with a factory; a message travels as
//
//   8 bits        type id
//   16 bytes      serial, destination mask, sender, type id: 32-bit little-endian words
//   payload       GetDataSize bytes as they lie in memory
//
// Every source file that declares messages registers them at static initialisation:
//
//   CMessage::InitializeMessageRegistration();
//   CMessage::RegisterMessageType("MsgLoadRace", &MsgLoadRace::Create);
//   CMessage::TerminateMessageRegistration();
//
// Since a name is found before a free entry is taken, every file gets the first file's ids
// back. Render thread only.
#pragma once

#include "net/core/NetBitStream.h"

#include <cstdint>
#include <string>

class CMessage;
typedef CMessage* (*tMessageFactory)(bool assignSerial);

class CMessage {
 public:
  enum { REGISTRY_SIZE = 256, TYPE_NAME_LENGTH = 64, HEADER_SIZE = 16 };
  enum ROUTING { ROUTING_HOST = 0, ROUTING_DESTINATIONS = 1 };

  static char messageTypeArray[REGISTRY_SIZE][TYPE_NAME_LENGTH];
  static tMessageFactory messageCreationArray[REGISTRY_SIZE];
  static bool s_isRegistrationInitialized;
  static bool s_isRegistrationTerminated;
  static int32_t m_messageSerial;

  static int InitializeMessageRegistration();
  // The type id of the name (reused when registered, else the first free entry); -1 when
  // refused or when every entry holds another name. The newest factory is kept.
  static int RegisterMessageType(const char* name, tMessageFactory factory);
  static int TerminateMessageRegistration();
  static int FindTypeId(const char* name);
  // A new, initialised message; null for an unknown type or an id without a factory.
  static CMessage* CreateMessage(int typeId, bool assignSerial);
  static CMessage* CreateMessage(const char* typeName, bool assignSerial);
  // Reads one message; null (and the stream's read-error flag set) for a type nobody
  // registered here or a header that does not fit the message.
  static CMessage* Unserialize(NetBitStream& stream);
  static uint16_t CreateHash(int member, int32_t serial);
  static bool CompareMsgSendPriority(const CMessage* a, const CMessage* b);
  // Empties the registry (tests only: the game's messages register at static start).
  static void ResetRegistryForTests();

  CMessage(const char* typeName, bool assignSerial);

  // Virtual operations in slot order.
  virtual void* GetDataPtr() { return nullptr; }
  virtual void SetProperties() = 0;
  virtual uint32_t GetDataSize() { return 0; }
  virtual void ResetData();
  virtual uint32_t WriteData(NetBitStream& stream);
  virtual uint32_t ReadData(NetBitStream& stream);
  virtual ~CMessage();
  virtual CMessage* Duplicate();

  void Initialize();
  bool Serialize(NetBitStream& stream);
  void WriteHeader(NetBitStream& stream);
  bool ReadHeader(NetBitStream& stream);

  void SetDestinationMask(uint32_t mask);
  // The destination exactly as given (no routing or loopback rule): one named member.
  void AssignDestinationMask(uint32_t mask) { m_destinationMask = mask; }
  bool IsFor(int member);
  bool IsForServer();
  bool IsForMe();
  bool IsFrom(int member) const { return m_sender == member; }
  bool IsFromMe();
  bool IsFromServer();
  bool IsLocal();
  bool IsReliable() const { return m_reliable; }
  void Acknowledge(uint32_t mask) { m_acknowledgedMask |= mask; }
  void AcknowledgeMember(int member);
  bool IsAcknowledgedBy(int member);
  bool IsAcknowledged();
  void SetSentFlag(int member, bool set);
  bool HasBeenSentTo(int member);
  bool MustForward();
  bool IsExpired();
  uint16_t GetHash() const { return CreateHash(m_sender, m_serial); }

  int32_t GetSerial() const { return m_serial; }
  uint32_t GetDestinationMask() const { return m_destinationMask; }
  int32_t GetSender() const { return m_sender; }
  uint32_t GetTypeId() const { return m_typeId; }
  const std::string& GetTypeName() const { return m_typeName; }
  uint32_t GetRouting() const { return m_routing; }
  bool IsLocalOnly() const { return m_localOnly; }
  bool IsUrgent() const { return m_urgent; }
  bool IsLoopback() const { return m_loopback; }
  uint32_t GetLifetime() const { return m_lifetime; }
  uint32_t GetPriority() const { return m_priority; }
  bool IsHandled() const { return m_handled; }
  uint32_t GetAcknowledgedMask() const { return m_acknowledgedMask; }
  uint32_t GetSentMask() const { return m_sentMask; }
  uint32_t GetCreationFrame() const { return m_creationFrame; }
  void SetHandled(bool handled) { m_handled = handled; }

 protected:
  void SetDefaultProperties();

  int32_t m_serial = 0;
  uint32_t m_destinationMask = 0;
  int32_t m_sender = 0;
  uint32_t m_typeId = 0;
  std::string m_typeName;
  uint32_t m_routing = ROUTING_HOST;
  bool m_reliable = true;
  bool m_localOnly = false;
  bool m_urgent = false;
  bool m_loopback = true;
  uint32_t m_lifetime = 0;
  uint32_t m_priority = 100;
  bool m_handled = false;
  uint32_t m_acknowledgedMask = 0;
  uint32_t m_sentMask = 0;
  uint32_t m_creationFrame = 0;
};
