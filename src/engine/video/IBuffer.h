// A vertex or index buffer: a client copy in CPU memory that a driver may mirror in
// device memory.
//
// The base keeps the client copy, its ownership, the dirty state and the nesting of
// mappings; a driver's subclass supplies the device side through the six *Impl
// operations. Buffers come only from a driver's createBuffer.
//
// Use: map (write or read) -> use the pointer -> unmap, once for every non-null map.
// Nested maps only count; the access of the outermost one stays.
//
// Not done here: uploading (the driver does it before drawing and clears the dirty flag).
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"
#include "video/EBufferTypes.h"

namespace strova {
namespace video {

class IBuffer : public IReferenceCounted {
 public:
  enum E_FLAGS : unsigned char {
    EF_OWNS_DATA = 0x01,
    EF_DIRTY = 0x02,
    EF_DEVICE_NEWER = 0x04,
    EF_HAS_DEVICE_COPY = 0x08,
    EF_IMPLEMENTATION = 0x10,
    EF_DEVICE_MAPPED = 0x20
  };

  // flags is normally 0 or EF_OWNS_DATA (the drivers pass their ownership argument).
  IBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size, void* data, unsigned char flags);
  ~IBuffer() override;

  void* map(E_BUFFER_MAP_ACCESS access);
  const void* map(E_BUFFER_READ_MAP_ACCESS access) const;
  void unmap() const;

  // Makes the buffer own a private copy of its client data; true when it copied.
  bool copy();
  boost::intrusive_ptr<IBuffer> clone() const;
  void reset(unsigned int size, void* data, bool own);

  void* getData() const { return m_data; }
  unsigned int getSize() const { return m_size; }
  E_BUFFER_TYPE getType() const { return static_cast<E_BUFFER_TYPE>(m_type); }
  E_BUFFER_USAGE getUsage() const { return static_cast<E_BUFFER_USAGE>(m_usage); }
  unsigned char getFlags() const { return m_flags; }
  bool isDirty() const { return (m_flags & EF_DIRTY) != 0; }
  // A buffer reused under another usage: its device copy is released first, and a usage
  // that uploads (any but EBU_PROCESS) marks client data dirty.
  void changeUsage(E_BUFFER_USAGE usage);
  // Uploads now (the implementation's bind with its argument).
  bool bindNow(bool argument) { return bindImpl(argument); }
  unsigned int getMapCount() const { return m_mapState & 0x1f; }
  unsigned int getMapAccess() const { return m_mapState >> 5; }
  unsigned char getMapState() const { return m_mapState; }

 protected:
  virtual bool bindImpl(bool) = 0;
  virtual void unbindImpl() = 0;
  // Maps the device copy (bit 0 of access passed on, bit 1 set for writing), records the
  // mapping with setMapState and EF_DEVICE_MAPPED, and returns the pointer.
  virtual void* mapImpl(unsigned int access) const = 0;
  // Releases the device mapping and clears EF_DEVICE_MAPPED.
  virtual void unmapImpl() const = 0;
  virtual void* getMappedPtr() const = 0;
  // A new buffer of the implementation with the same type, usage, size and client data
  // pointer, not owning that data.
  virtual boost::intrusive_ptr<IBuffer> cloneImpl() const = 0;

  void setFlags(unsigned char set, unsigned char clear) const { m_flags = static_cast<unsigned char>((m_flags & ~clear) | set); }
  // A device buffer whose creation failed carries on as a memory buffer (EBU_PROCESS).
  void setUsage(E_BUFFER_USAGE usage) { m_usage = static_cast<unsigned char>(usage); }
  void setMapState(unsigned int count, unsigned int access) const {
    m_mapState = static_cast<unsigned char>((count & 0x1f) | (access << 5));
  }

 private:
  bool isProcessUsage() const { return m_usage == EBU_PROCESS; }
  void* mapNested() const;
  void freeOwnedData();

  void* m_data;
  unsigned int m_size;
  unsigned char m_type;
  unsigned char m_usage;
  mutable unsigned char m_flags;
  mutable unsigned char m_mapState;
};

}  // namespace video
}  // namespace strova
