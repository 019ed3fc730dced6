// A write file over a data-folder file, opened through the file system's name rules.
#pragma once

#include "io/CFile.h"
#include "io/IWriteFile.h"

namespace strova {
namespace io {

class CWriteFile : public IWriteFile {
 public:
  // Appends or truncates; an empty name opens nothing.
  CWriteFile(const char* fileName, bool append);

  int write(const void* buffer, unsigned sizeToWrite) override;
  void flush() override;
  bool seek(long finalPos, bool relativeMovement = false) override;
  long getPos() const override;
  const core::stringc& getFileName() const override { return m_fileName; }
  const core::stringc& getFullPath() const override;

  bool isOpen() const { return m_file != nullptr; }

 private:
  core::stringc m_fileName;
  CFilePtr m_file;
};

// A new write file (one reference), or null when the file cannot be opened.
IWriteFile* createWriteFile(const char* fileName, bool append);

}  // namespace io
}  // namespace strova
