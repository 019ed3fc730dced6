// Writes a zip archive of stored entries: local headers with CRC-32, then at close the
// central directory and the end record. The write file is borrowed, not held.
//
//   CZipWriter* zip = new CZipWriter(file);
//   zip->addNewFile("batch/mesh0.bin", data, size);
//   zip->close();     // or drop: the destructor closes a writer that is still open
//   zip->drop();
#pragma once

#include "core/SAllocator.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"

namespace strova {
namespace io {

class CZipWriter : public IReferenceCounted {
 public:
  explicit CZipWriter(IWriteFile* file);
  ~CZipWriter() override;

  // Returns the bytes of data written (0 for a name the format cannot hold).
  int addNewFile(const char* name, const void* data, unsigned size);
  // Stores the whole content of the read file.
  int addNewFile(const char* name, IReadFile* file);
  void close();

 private:
  void put16(unsigned char* p, unsigned v);
  void put32(unsigned char* p, unsigned v);

  IWriteFile* m_file;
  bool m_closed;
  unsigned m_writeOffset;
  unsigned m_directorySize;
  core::vector<unsigned char> m_directory;  // 46-byte records, in the order of addition
  core::vector<core::stringc> m_names;
};

}  // namespace io
}  // namespace strova
