/*
 * Hands out either the client block or the device mapping of a buffer and keeps the flags that
 * tell which of the two is current. Both map overloads choose a side from those flags, record the
 * mapping in m_mapState, and unmap undoes it. reset, copy and the destructor manage the client
 * block, with EF_OWNS_DATA deciding whether it is freed.
 */
#include "video/IBuffer.h"

#include <cstring>

namespace strova {
namespace video {

namespace {
const char* const kBufferTypeNames[] = {"Vertex", "Index", "Pixel Pack", "Pixel Unpack", "Texture Reference", nullptr};
const char* const kBufferUsageNames[] = {"Static", "Dynamic", "Stream", "System", nullptr};
}  // namespace

const char* const* getStringsInternal(E_BUFFER_TYPE*) { return kBufferTypeNames; }
const char* const* getStringsInternal(E_BUFFER_USAGE*) { return kBufferUsageNames; }

// Only a non-empty buffer with client data and an uploading usage starts dirty.
IBuffer::IBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size, void* data, unsigned char flags)
    : IReferenceCounted(0),
      m_data(data),
      m_size(size),
      m_type(static_cast<unsigned char>(type)),
      m_usage(static_cast<unsigned char>(usage)),
      m_flags(flags),
      m_mapState(0) {
  if (size != 0 && !isProcessUsage() && data) m_flags |= EF_DIRTY;
}

// reset calls no virtual function, which matters here because the subclass part is already
// destroyed.
IBuffer::~IBuffer() { reset(0, nullptr, true); }

void IBuffer::freeOwnedData() {
  if ((m_flags & EF_OWNS_DATA) && m_data) delete[] static_cast<unsigned char*>(m_data);
}

void* IBuffer::mapNested() const {
  setMapState(getMapCount() + 1, getMapAccess());
  return (m_flags & EF_DEVICE_MAPPED) ? getMappedPtr() : m_data;
}

// Access values 0 to 3 go to an existing device copy, where 0 and 2 become 2, and 1 and 3 become
// 3. Higher values use the client block if there is one. A null result from the client path
// records no mapping, so it needs no unmap.
void* IBuffer::map(E_BUFFER_MAP_ACCESS access) {
  if (getMapCount() != 0) return mapNested();
  if ((m_flags & EF_HAS_DEVICE_COPY) && (access <= 3 || !m_data)) return mapImpl((access & 1u) | 2u);
  if (!m_data) return nullptr;
  setMapState(1, access);
  if (!isProcessUsage()) m_flags |= EF_DIRTY;
  return m_data;
}

const void* IBuffer::map(E_BUFFER_READ_MAP_ACCESS access) const {
  if (getMapCount() != 0) return mapNested();
  if (access == EBRMA_READ_CLIENT && m_data) {
    if (m_flags & EF_DEVICE_NEWER) {
      const void* device = mapImpl(0);
      if (device) std::memcpy(m_data, device, m_size);
      m_flags &= static_cast<unsigned char>(~EF_DEVICE_NEWER);
      // The temporary device mapping must be undone before the client mapping is recorded, or the
      // later unmap would release the device side.
      if (getMapCount() > 1) {
        setMapState(getMapCount() - 1, getMapAccess());
      } else {
        unmapImpl();
        setMapState(0, 0);
      }
    }
    setMapState(1, EBRMA_READ_CLIENT);
    return m_data;
  }
  // A dirty buffer has newer client data, so the device copy is read only when the flag is clear.
  if (!(m_flags & EF_DIRTY) && (m_flags & EF_HAS_DEVICE_COPY)) return mapImpl(0);
  if (m_data) setMapState(1, access);
  return m_data;
}

void IBuffer::unmap() const {
  if (getMapCount() > 1) {
    setMapState(getMapCount() - 1, getMapAccess());
    return;
  }
  if (m_flags & EF_DEVICE_MAPPED) unmapImpl();
  m_mapState = 0;
}

void IBuffer::changeUsage(E_BUFFER_USAGE usage) {
  // The device copy is released while getUsage still reports the old usage.
  if (m_flags & EF_HAS_DEVICE_COPY) unbindImpl();
  setUsage(usage);
  if (usage != EBU_PROCESS && m_data) setFlags(EF_DIRTY, 0);
}

bool IBuffer::copy() {
  if ((m_flags & EF_OWNS_DATA) && m_data) return false;
  if (m_size == 0) return false;
  unsigned char* block = new unsigned char[m_size];
  if (m_data) std::memcpy(block, m_data, m_size);
  m_data = block;
  m_flags |= EF_OWNS_DATA;
  return true;
}

// cloneImpl shares the data pointer. Copying when this buffer owns its block keeps two buffers
// from freeing the same memory; borrowed data stays shared.
boost::intrusive_ptr<IBuffer> IBuffer::clone() const {
  boost::intrusive_ptr<IBuffer> result = cloneImpl();
  if (result && (m_flags & EF_OWNS_DATA)) result->copy();
  return result;
}

// With own set, data must come from new unsigned char[], since it is released with delete[].
void IBuffer::reset(unsigned int size, void* data, bool own) {
  const unsigned char ownFlag = own ? EF_OWNS_DATA : 0;
  if (size == 0) {
    if ((m_flags & EF_OWNS_DATA) && m_data) {
      delete[] static_cast<unsigned char*>(m_data);
      if (!isProcessUsage()) m_flags |= EF_DIRTY;
    }
    m_data = nullptr;
    m_size = 0;
    setFlags(EF_OWNS_DATA, EF_DEVICE_NEWER);
    return;
  }
  // The same block stays in use, so it must not be freed here.
  if (data == m_data) {
    m_size = size;
    if (!data)
      setFlags(EF_OWNS_DATA, EF_DEVICE_NEWER);
    else
      setFlags(ownFlag, EF_OWNS_DATA);
    return;
  }
  // Must run before m_data and the ownership flag change, because it reads both to decide what to
  // free.
  freeOwnedData();
  const bool sizeChanged = size != m_size;
  m_data = data;
  m_size = size;
  if (!isProcessUsage() && (data || sizeChanged)) m_flags |= EF_DIRTY;
  if (!data)
    setFlags(EF_OWNS_DATA, EF_DEVICE_NEWER);
  else
    setFlags(ownFlag, EF_OWNS_DATA);
}

}  // namespace video
}  // namespace strova
