#include "io/CZipPoolReadFile.h"

#include "io/CZipReader.h"

namespace strova {
namespace io {

CZipPoolReadFile::CZipPoolReadFile(CZipReader* reader, int handle, long size, const char* name,
                                   const char* fullPath)
    : CLimitReadFile(reader->getPoolHandle(handle), size, name, fullPath, false),
      m_reader(reader),
      m_handle(handle) {
  m_reader->grab();
}

CZipPoolReadFile::~CZipPoolReadFile() {
  m_reader->releasePoolHandle(m_handle);
  m_reader->drop();
}

}  // namespace io
}  // namespace strova
