#include "io/CZipPoolReadFile.h"

#include "io/CZipReader.h"

namespace strova {
namespace io {

CZipPoolReadFile::CZipPoolReadFile(CZipReader* reader, int handle, long size, const char* name,
                                   const char* fullPath)
    : CLimitReadFile(reader->getPoolHandle(handle), size, name, fullPath, SBorrowed()),
      m_reader(reader),
      m_handle(handle) {}

// The reader took the entry's reference when it handed out the handle.
CZipPoolReadFile::~CZipPoolReadFile() { m_reader->releasePoolHandle(m_handle); }

}  // namespace io
}  // namespace strova
