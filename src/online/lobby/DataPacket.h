// The lobby's message object: values appended to a byte buffer and read back through a
// cursor, a link for the connection's queues, and transport hints (data type, peer address,
// port) that travel with the packet but are not part of its bytes.
//
//   DataPacketLobby out;                 // lobby encoding, cursor at 2 (frame length)
//   out.InitMessage(13); out.addInt(7); out.packMessage();
//   send(out.getMessageBody(), out.getMessageLen());   // the complete frame
//
//   DataPacketLobby in; in.setMessageBody(body, n);     // received: cursor 0
//   unsigned char one, two; in.getByte(one); in.getByte(two);
//   int type = in.GetMessageType(); int result; in.getInt(result);
//
// Adds return true when the value was written; gets return true when a value was read and
// move the cursor only then (a length prefix that was read stays consumed where stated).
// Returned texts, wide texts and blobs are new arrays the caller deletes. Operations a class
// does not support do nothing and return false. Wire bytes are written byte by byte, so
// they are the same on any host: integers and shorts high byte first, floats and wide
// characters low byte first.
#pragma once

#include <cstddef>

class DataPacket {
 public:
  typedef wchar_t WideChar;  // a 4-byte unit

  DataPacket() {}
  virtual ~DataPacket() {}

  virtual bool addByte(unsigned char value) = 0;
  virtual bool getByte(unsigned char& value) = 0;
  virtual bool addInt(int value) = 0;
  virtual bool getInt(int& value) = 0;
  virtual bool addFloat(float value) = 0;
  virtual bool getFloat(float& value) = 0;
  virtual bool addShort(short value) = 0;
  virtual bool getShort(short& value) = 0;
  virtual bool addByteLenString(const char* text, unsigned char length) = 0;
  virtual bool getByteLenString(char*& text, unsigned char& length) = 0;
  virtual bool addByteLenWideString(const WideChar* text, unsigned char count) = 0;
  virtual bool getByteLenWideString(WideChar*& text, unsigned char& count) = 0;
  virtual bool addQueryString(const char* bytes, short length) = 0;
  virtual bool addShortLenString(const char* text, short length) = 0;
  virtual bool getShortLenString(char*& text, short& length) = 0;
  virtual bool addShortLenWideString(const WideChar* text, unsigned char count) = 0;
  virtual bool getShortLenWideString(WideChar*& text, unsigned char& count) = 0;
  virtual bool addBlob(const char* bytes, short length);
  virtual bool getBlob(char*& bytes, short& length);
  virtual bool addPacket(DataPacket* other) = 0;
  virtual bool getPacket(DataPacket*& out) = 0;
  // False when the message cannot be framed (see the class).
  virtual bool packMessage() = 0;
  virtual int getMessageLen() = 0;
  virtual char* getMessageBody() = 0;
  // Copies length bytes in as the whole message and puts the cursor at 0; false when the
  // packet cannot hold them (nothing changes then).
  virtual bool setMessageBody(const char* bytes, int length) = 0;
  virtual DataPacket* getNextPacket() = 0;
  virtual void setNextPacket(DataPacket* next) = 0;
  virtual int getDataType() = 0;
  virtual void setDataType(int type) = 0;
  virtual int getPort() = 0;
  virtual void setPort(int port) = 0;
  virtual const char* getIP() = 0;
  virtual void setIP(const char* text) = 0;
  virtual bool IsSendByTcp() = 0;
  virtual bool IsSendByUdp() = 0;
  // The message length (2 bytes, high first) and the message; out holds getMessageLen()+2.
  virtual void Packet2String(char* out, int& length) = 0;
  // Takes a message written by Packet2String from the n bytes at in; the bytes consumed,
  // or -1 when the length is negative, does not fit in n or in the packet.
  virtual int String2Packet(const char* in, int n) = 0;
  virtual void InitMessage(int type);
  virtual int GetMessageType();
  virtual void InitMMOMessage(short type);
  virtual int GetMMOMessageType();

  DataPacket(const DataPacket&) = delete;
  DataPacket& operator=(const DataPacket&) = delete;
};
