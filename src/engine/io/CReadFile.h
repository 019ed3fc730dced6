// A read file over a data-folder file, opened through the file system's name rules
// (asset-name map, working directory) and the asset file layer. A file reached through
// the asset-name map has its first four bytes restored as they are read.
#pragma once

#include "io/CFile.h"
#include "io/IReadFile.h"

namespace strova {
namespace io {

class CReadFile : public IReadFile {
 public:
  // An empty name opens nothing; isOpen() tells whether the file opened.
  CReadFile(const char* fileName, bool scrambled);

  int read(void* buffer, unsigned sizeToRead) override;
  // Disk files read synchronously, then call the callback.
  bool readAsync(void* buffer, unsigned sizeToRead, ReadAsyncCallback callback, void* userData) override;
  bool readAsync(void* buffer, unsigned sizeToRead, long offset, ReadAsyncCallback callback,
                 void* userData) override;
  bool seek(long finalPos, bool relativeMovement = false) override;
  IReadFile* clone(bool keepPosition) override;
  long getSize() const override { return m_fileSize; }
  long getPos() const override;
  const core::stringc& getFileName() const override { return m_fileName; }
  const core::stringc& getFullPath() const override;

  bool isOpen() const { return m_file != nullptr; }
  bool isScrambled() const { return m_scrambled; }

 private:
  // A clone at position. Of a disk file it shares the open handle and reads at its own
  // position without moving the handle's (no reopening, no measuring); of a package
  // resource it reopens it and takes the size as known.
  CReadFile(const CReadFile& original, long position);

  core::stringc m_fileName;
  CFilePtr m_file;
  long m_fileSize;
  bool m_scrambled;
  // Reads at m_position through the shared handle instead of the handle's own position.
  bool m_positional = false;
  long m_position = 0;
};

// A new read file (one reference), or null when the file cannot be opened.
IReadFile* createReadFile(const char* fileName);

}  // namespace io
}  // namespace strova
