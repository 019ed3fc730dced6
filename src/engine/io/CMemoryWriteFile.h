// A write file that grows a byte vector; what was written is read back with getBuffer.
#pragma once

#include "io/IWriteFile.h"

namespace strova {
namespace io {

class CMemoryWriteFile : public IWriteFile {
 public:
  explicit CMemoryWriteFile(unsigned initialReserve);

  int write(const void* buffer, unsigned sizeToWrite) override;
  void flush() override {}
  // Relative moves go by the offset, absolute ones to it; a negative position becomes 0,
  // and a position past the end grows the buffer to one byte beyond it, zero-filled.
  bool seek(long finalPos, bool relativeMovement = true) override;
  long getPos() const override { return m_pos; }
  const core::stringc& getFileName() const override;
  const core::stringc& getFullPath() const override;

  const unsigned char* getBuffer() const { return m_bytes.data(); }
  unsigned getBufferSize() const { return static_cast<unsigned>(m_bytes.size()); }

 private:
  void growTo(size_t size);

  core::vector<unsigned char> m_bytes;
  long m_pos;
};

}  // namespace io
}  // namespace strova
