// The lobby protocol's packet: a growing, zero-filled buffer (4096 bytes, doubled as often
// as a write needs) with one cursor shared by writing and reading.
//
// A message is written as InitMessage(type) (bytes 1, 2 and the type), its fields, then
// packMessage(), which stores the frame length (cursor - 2, high byte first) in bytes 0..1
// and makes the message length the cursor: body and length are then the frame as it goes
// out. packMessage refuses a message the 16-bit frame length cannot say (over 65535 bytes
// after the length), so no frame goes out with a cut length.
//
// A received body (frame length stripped) is given with setMessageBody and read from 0.
// Strings are short-length strings (16-bit length, then the bytes); an empty one reads as
// false and null. Blobs are the same form, and an empty blob reads as true and a one-byte
// array. Byte-length and wide strings are not supported.
#pragma once

#include "online/lobby/DataPacket.h"

class DataPacketLobby : public DataPacket {
 public:
  enum { kInitialCapacity = 4096, kFrameLimit = 65535 };

  DataPacketLobby();
  // The other's data type and message; no IP, port 0, no link, cursor 0. The buffer is at
  // least 4096 bytes and as large as the message needs.
  explicit DataPacketLobby(DataPacket& other);
  ~DataPacketLobby() override;

  bool addByte(unsigned char value) override;
  bool getByte(unsigned char& value) override;
  bool addInt(int value) override;
  bool getInt(int& value) override;
  bool addFloat(float value) override;
  bool getFloat(float& value) override;
  bool addShort(short value) override;
  bool getShort(short& value) override;
  bool addByteLenString(const char*, unsigned char) override { return false; }
  bool getByteLenString(char*&, unsigned char&) override { return false; }
  bool addByteLenWideString(const WideChar*, unsigned char) override { return false; }
  bool getByteLenWideString(WideChar*&, unsigned char&) override { return false; }
  bool addQueryString(const char* bytes, short length) override;
  bool addShortLenString(const char* text, short length) override;
  bool getShortLenString(char*& text, short& length) override;
  bool addShortLenWideString(const WideChar*, unsigned char) override { return false; }
  bool getShortLenWideString(WideChar*&, unsigned char&) override { return false; }
  bool addBlob(const char* bytes, short length) override;
  bool getBlob(char*& bytes, short& length) override;
  bool addPacket(DataPacket* other) override;
  bool getPacket(DataPacket*& out) override;
  bool packMessage() override;
  int getMessageLen() override { return m_messageLength; }
  char* getMessageBody() override { return reinterpret_cast<char*>(m_buffer); }
  bool setMessageBody(const char* bytes, int length) override;
  DataPacket* getNextPacket() override { return m_next; }
  void setNextPacket(DataPacket* next) override { m_next = next; }
  int getDataType() override { return m_dataType; }
  void setDataType(int type) override { m_dataType = type; }
  int getPort() override { return m_port; }
  void setPort(int port) override { m_port = port; }
  const char* getIP() override { return m_ip; }
  void setIP(const char* text) override;
  bool IsSendByTcp() override { return m_dataType == 1 || m_dataType == 3; }
  bool IsSendByUdp() override { return m_dataType == 2; }
  void Packet2String(char* out, int& length) override;
  int String2Packet(const char* in, int n) override;
  void InitMessage(int type) override;
  int GetMessageType() override;
  void InitMMOMessage(short type) override;
  int GetMMOMessageType() override;

  // True when n more bytes at the cursor would pass the capacity.
  bool WillBeFull(int n) const;
  // One doubling; false (and nothing changed) when the larger buffer cannot be had.
  bool AllocateMoreMomery();

  int getCapacity() const { return m_capacity; }
  int getCursor() const { return m_cursor; }

 private:
  // Grows until n more bytes fit behind the cursor.
  bool makeRoom(int n);
  bool remains(int n) const { return n >= 0 && m_cursor >= 0 && m_messageLength - m_cursor >= n; }

  int m_capacity;
  unsigned char* m_buffer;
  int m_cursor;
  int m_messageLength;
  DataPacket* m_next;
  int m_dataType;
  char* m_ip;
  int m_port;
};
