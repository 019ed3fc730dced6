// A read file over a block of memory. With ownership, the block (allocated with new[]
// of bytes) is shared by every clone and freed when the last of them is destroyed.
#pragma once

#include <memory>

#include "io/IReadFile.h"

namespace strova {
namespace io {

class CMemoryReadFile : public IReadFile {
 public:
  CMemoryReadFile(const void* memory, long size, const char* fileName, bool deleteMemoryWhenDropped);

  int read(void* buffer, unsigned sizeToRead) override;
  bool readAsync(void* buffer, unsigned sizeToRead, ReadAsyncCallback callback, void* userData) override;
  bool readAsync(void* buffer, unsigned sizeToRead, long offset, ReadAsyncCallback callback,
                 void* userData) override;
  bool seek(long finalPos, bool relativeMovement = false) override;
  IReadFile* clone(bool keepPosition) override;
  long getSize() const override { return m_size; }
  long getPos() const override { return m_pos; }
  const core::stringc& getFileName() const override { return m_fileName; }
  const core::stringc& getFullPath() const override { return m_fileName; }
  const void* getBuffer(long* outPos = nullptr) override;
  bool isAllInMemory() const override { return true; }

  bool isValid() const { return m_buffer != nullptr && m_size >= 0; }
  // Points the file at another block, at position 0, under a new name. Ownership held
  // by this file is kept as it is and does not cover the new block.
  void set(const void* memory, long size, const char* fileName);

 private:
  CMemoryReadFile(const CMemoryReadFile& other, bool keepPosition);

  const unsigned char* m_buffer;
  long m_size;
  long m_pos;
  core::stringc m_fileName;
  std::shared_ptr<const unsigned char> m_owner;
};

// A new memory read file (one reference); with the flag set it owns the block.
IReadFile* createMemoryReadFile(const void* memory, long size, const char* fileName,
                                bool deleteMemoryWhenDropped);

}  // namespace io
}  // namespace strova
