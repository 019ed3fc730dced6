// The fixed-size packet of the base connection's text-letter commands and of saved retry
// data: 4096 bytes inline, a read position and a length (the bytes written so far, which is
// also the message length). A write that would pass 4096 bytes fails and writes nothing.
//
// Strings are byte-length strings (1-byte length, then the bytes) and byte-length wide
// strings (1-byte count, then 4 bytes per character, low byte first). Short-length strings,
// query strings and blobs are not supported; nor are message types (GetMessageType is -1).
#pragma once

#include "online/lobby/DataPacket.h"

class DefaultDataPacket : public DataPacket {
 public:
  enum { kCapacity = 4096 };

  DefaultDataPacket();
  // The other's data type and message (at most 4096 bytes); no IP, port 0, no link.
  explicit DefaultDataPacket(DataPacket& other);
  ~DefaultDataPacket() override;

  bool addByte(unsigned char value) override;
  bool getByte(unsigned char& value) override;
  bool addInt(int value) override;
  bool getInt(int& value) override;
  bool addFloat(float value) override;
  bool getFloat(float& value) override;
  bool addShort(short value) override;
  bool getShort(short& value) override;
  bool addByteLenString(const char* text, unsigned char length) override;
  bool getByteLenString(char*& text, unsigned char& length) override;
  bool addByteLenWideString(const WideChar* text, unsigned char count) override;
  bool getByteLenWideString(WideChar*& text, unsigned char& count) override;
  bool addQueryString(const char*, short) override { return false; }
  bool addShortLenString(const char*, short) override { return false; }
  bool getShortLenString(char*&, short&) override { return false; }
  bool addShortLenWideString(const WideChar*, unsigned char) override { return false; }
  bool getShortLenWideString(WideChar*&, unsigned char&) override { return false; }
  bool addPacket(DataPacket* other) override;
  bool getPacket(DataPacket*& out) override;
  bool packMessage() override { return true; }
  int getMessageLen() override { return m_length; }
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

  int getReadPosition() const { return m_readPosition; }

 private:
  bool fits(int n) const { return n >= 0 && m_length + n <= kCapacity; }
  bool remains(int n) const { return n >= 0 && m_length - m_readPosition >= n; }

  unsigned char m_buffer[kCapacity];
  int m_readPosition;
  int m_length;
  DataPacket* m_next;
  int m_dataType;
  char* m_ip;
  int m_port;
};
