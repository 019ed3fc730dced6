// An open data-folder file: the asset-file handle, the name it was opened under and
// whether that name came from the asset-name map. Shared by the read and write files
// that use it, and by the clones of a read file that read it at their own positions,
// through an atomic count (not an engine object); the last holder closes it.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include <atomic>

#include "core/SAllocator.h"
#include "kestrbase/file/AFile.h"

namespace strova {
namespace io {

class CFile {
 public:
  CFile(AFILE* handle, const char* name, bool mapped) : m_handle(handle), m_name(name), m_mapped(mapped) {}
  ~CFile() { Fclose(m_handle); }
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  AFILE* handle() const { return m_handle; }
  const core::stringc& name() const { return m_name; }
  bool isMapped() const { return m_mapped; }

  void grab() { m_count.fetch_add(1, std::memory_order_relaxed); }
  void drop() {
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 private:
  AFILE* m_handle;
  core::stringc m_name;
  bool m_mapped;
  std::atomic<int> m_count{0};
};

inline void intrusive_ptr_add_ref(CFile* file) { file->grab(); }
inline void intrusive_ptr_release(CFile* file) { file->drop(); }

typedef boost::intrusive_ptr<CFile> CFilePtr;

}  // namespace io
}  // namespace strova
