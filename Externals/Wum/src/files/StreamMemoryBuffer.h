// A stream over one memory block.
#pragma once

#include "files/StreamInterface.h"

namespace wum {

// Describes the block for the constructor. A set takeOwnership wins over copy: the block is
// adopted, not duplicated.
struct StreamMemoryBufferParams {
  unsigned char* data;
  int size;
  bool copy;
  // An owned block ends in MemFree, so it has to come from MemAlloc.
  bool takeOwnership;
};

class StreamMemoryBuffer : public StreamInterface {
 public:
  StreamMemoryBuffer();
  explicit StreamMemoryBuffer(const StreamMemoryBufferParams* params);
  ~StreamMemoryBuffer() override;
  StreamCursorInterface* CreateNewCursor() override;
  int GetType() override { return 0; }

  const unsigned char* GetData() const { return m_data; }

 private:
  unsigned char* m_data = nullptr;
  // False for a borrowed block, which must stay valid while cursors read it.
  bool m_ownsData = true;
};

class StreamMemoryBufferCursor : public StreamCursorInterface {
 public:
  explicit StreamMemoryBufferCursor(StreamMemoryBuffer* stream) : StreamCursorInterface(stream), m_buffer(stream) {}
  int Seek(int offset, int origin) override;
  bool IsSeekable() override { return true; }
  int Tell() override { return m_position; }
  int Read(unsigned char* buffer, int bytes) override;
  int ReadRef(unsigned char*& pointer, int bytes) override;
  bool EndOfStream() override;
  bool AllowBufferReference() override { return true; }

 private:
  StreamMemoryBuffer* m_buffer;
  // Stays between 0 and the stream's size: Seek refuses other targets and Read stops there.
  int m_position = 0;
};

StreamInterface* StreamMemoryBufferFactory(void* params);

}  // namespace wum
