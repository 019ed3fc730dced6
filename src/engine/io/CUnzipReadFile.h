// A data-folder file opened through a folder archive: reports the name as it was
// requested from the archive.
#pragma once

#include "io/CReadFile.h"

namespace strova {
namespace io {

class CUnzipReadFile : public CReadFile {
 public:
  CUnzipReadFile(const char* realName, const char* entryName) : CReadFile(realName, false), m_entryName(entryName) {}

  const core::stringc& getFileName() const override { return m_entryName; }

 private:
  core::stringc m_entryName;
};

}  // namespace io
}  // namespace strova
