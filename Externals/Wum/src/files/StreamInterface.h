// Streams feed the decoders: a data source owns one stream, every play opens its own
// cursor on it. Type 0 is a memory block (cursors can hand out pointers into it), type 1
// a file (one open file per cursor).
#pragma once

#include "system/WumMemory.h"

namespace wum {

class StreamCursorInterface;

class StreamInterface : public WumObject {
 public:
  virtual ~StreamInterface() {}
  virtual void Init() {}
  virtual void Shutdown() {}
  virtual int Size() { return m_size; }
  virtual StreamCursorInterface* CreateNewCursor() = 0;
  virtual void DestroyCursor(StreamCursorInterface* cursor);
  virtual int GetType() = 0;

 protected:
  int m_size = 0;
};

class StreamCursorInterface : public WumObject {
 public:
  explicit StreamCursorInterface(StreamInterface* stream) : m_stream(stream) {}
  virtual ~StreamCursorInterface() {}
  virtual void Init() {}
  virtual void Shutdown() {}
  // origin: 0 start, 1 current, 2 end. 0 on success, -1 on failure.
  virtual int Seek(int offset, int origin) = 0;
  virtual bool IsSeekable() = 0;
  virtual int Tell() = 0;
  virtual int Read(unsigned char* buffer, int bytes) = 0;
  virtual int ReadRef(unsigned char*& pointer, int bytes) { return Read(pointer, bytes); }
  virtual bool EndOfStream() = 0;
  virtual bool AllowBufferReference() { return false; }

  StreamInterface* GetStream() const { return m_stream; }

 protected:
  StreamInterface* m_stream;
};

}  // namespace wum
