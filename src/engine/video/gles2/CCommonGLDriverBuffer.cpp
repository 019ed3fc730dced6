// OpenGL buffer objects behind IBuffer, and the copies kept to re-create them after a
// lost context.
#include <cstring>

#include "video/gles2/COpenGLES2Driver.h"
#include "video/gles2/GLMappingTables.h"

namespace strova {
namespace video {

using namespace detail::glmap;

namespace {

// The usage OpenGL is given for a buffer: "System" has no hint of its own and is drawn
// as static data. The copy kept for a lost context records the same value.
unsigned int glUsageOf(E_BUFFER_USAGE usage) {
  const unsigned int mapped = static_cast<unsigned>(usage) < 5 ? BufferUsageMap[usage] : 0u;
  return mapped ? mapped : static_cast<unsigned int>(GL_STATIC_DRAW);
}

}  // namespace

template <class TDerived, class TFunctions>
CCommonGLDriver<TDerived, TFunctions>::CBuffer::CBuffer(CCommonGLDriver* driver, E_BUFFER_TYPE type,
                                                         E_BUFFER_USAGE usage, unsigned int size, void* data,
                                                         bool ownData)
    : CBufferBase(driver, type, usage, size, data, ownData) {}

template <class TDerived, class TFunctions>
CCommonGLDriver<TDerived, TFunctions>::CBuffer::~CBuffer() {
  // Unmapping comes first because unmapImpl binds m_bufferName, which unbindImpl deletes and
  // zeroes.
  if (getMapCount()) unmap();
  if (getFlags() & EF_HAS_DEVICE_COPY) unbindImpl();
}

template <class TDerived, class TFunctions>
unsigned int CCommonGLDriver<TDerived, TFunctions>::CBuffer::target() const {
  // Returns 0 for a type outside the table. bindImpl then refuses to create an object, and mapImpl
  // skips its binding step.
  return static_cast<unsigned>(getType()) < EBT_COUNT ? BufferTypeMap[getType()] : 0u;
}

// Falls back to client memory when OpenGL cannot store the buffer. The object is given up and the
// usage becomes EBU_PROCESS, so later bindImpl calls return false before generating a name.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CBuffer::becomeMemoryBuffer() {
  CCommonGLDriver* d = driver();
  // Each step down to the map removal needs the old name, so m_bufferName is cleared only after
  // them.
  if (d->ShadowState.BufferBinding[getType()] == m_bufferName) d->bindBuffer(getType(), 0);
  d->GL.glDeleteBuffers(1, &m_bufferName);
  d->forgetIssuedState(EIS_BIND_BUFFER);  // OpenGL unbinds a deleted buffer
  d->forgetAttributePointersTo(m_bufferName);
  d->HeldBufferNames.release(m_bufferName);
  d->unregisterBufferMap(m_bufferName);
  m_bufferName = 0;
  if (getUsage() == EBU_PROCESS) return;
  setFlags(EF_IMPLEMENTATION | (getData() ? EF_DIRTY : 0), EF_HAS_DEVICE_COPY);
  setUsage(EBU_PROCESS);
}

template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::CBuffer::specify() {
  CCommonGLDriver* d = driver();
  const TFunctions& gl = d->GL;
  // glGetError may still hold errors from earlier calls. They are drained here so that the check
  // after glBufferData sees only its own failure.
  while (gl.glGetError() != GL_NO_ERROR) {
  }
  // Null data is valid here: OpenGL reserves getSize() bytes and leaves their contents undefined.
  gl.glBufferData(target(), getSize(), getData(), glUsageOf(getUsage()));
  if (gl.glGetError() != GL_NO_ERROR) {
    // On return from this call m_bufferName is 0 and the kept copy is gone, so callers must stop
    // using the name when specify() fails.
    becomeMemoryBuffer();
    return false;
  }
  d->countBytesUploaded(getSize());
  return true;
}

// Creates the OpenGL object at the first bind and refreshes it at later ones. With discard set,
// client data is dropped once it has been uploaded.
template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::CBuffer::bindImpl(bool discard) {
  CCommonGLDriver* d = driver();
  if (m_bufferName) {
    update();
    if (discard && getData()) {
      reset(getSize(), nullptr, false);
      setFlags(0, EF_DIRTY);
    }
    return true;
  }
  // Checked before a name is generated, so a memory-only buffer never owns an OpenGL object.
  if (!target() || getUsage() == EBU_PROCESS) return false;
  m_bufferName = d->HeldBufferNames.generate([d](GLuint* name) { d->GL.glGenBuffers(1, name); });
  if (!m_bufferName) return false;
  // An empty buffer gets a name but no storage and no kept copy; it still counts as having a
  // device copy, so the destructor deletes the name.
  if (getSize() > 0) {
    d->bindBuffer(getType(), m_bufferName);
    if (!specify()) return false;
    // The copy is taken from getData(), so it has to be made before the discard below resets the
    // data to null.
    d->registerBufferMap(m_bufferName, target(), glUsageOf(getUsage()), getSize(), getData());
    if (discard && getData()) reset(getSize(), nullptr, false);
    setFlags(0, EF_DIRTY);
  }
  setFlags(EF_HAS_DEVICE_COPY, 0);
  return true;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CBuffer::update() {
  if (!m_bufferName) return;
  CCommonGLDriver* d = driver();
  d->bindBuffer(getType(), m_bufferName);
  // A dirty buffer has its storage specified anew, which also covers a changed size. Otherwise the
  // bytes are rewritten in place, which relies on the storage already holding getSize() bytes.
  if (!isDirty()) {
    if (getData()) {
      d->GL.glBufferSubData(target(), 0, getSize(), getData());
      d->countBytesUploaded(getSize());
    }
  } else if (!specify()) {
    // The name is now 0; going on would register a copy under name 0.
    return;
  }
  if (getData()) d->registerBufferMap(m_bufferName, target(), glUsageOf(getUsage()), getSize(), getData());
  setFlags(0, EF_DIRTY);
}

// Drops the OpenGL object but keeps the usage, unlike becomeMemoryBuffer, so the next bindImpl can
// create a new one.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CBuffer::unbindImpl() {
  CCommonGLDriver* d = driver();
  if (m_bufferName) {
    // Only the shadow value is reset, with no bind call, because deleting a bound buffer already
    // returns the binding to 0.
    if (d->ShadowState.BufferBinding[getType()] == m_bufferName) d->ShadowState.BufferBinding[getType()] = 0;
    d->GL.glDeleteBuffers(1, &m_bufferName);
    d->forgetIssuedState(EIS_BIND_BUFFER);  // OpenGL unbinds a deleted buffer
    d->forgetAttributePointersTo(m_bufferName);
    d->HeldBufferNames.release(m_bufferName);
    d->unregisterBufferMap(m_bufferName);
  }
  m_bufferName = 0;
  setFlags(getSize() ? EF_DIRTY : 0, EF_HAS_DEVICE_COPY | EF_IMPLEMENTATION);
}

// Mapping hands out the client memory itself and makes no OpenGL map call. Writes reach the object
// at a later update(), for which the dirty flag is raised here; a memory buffer has no object to
// refresh and skips the flag.
template <class TDerived, class TFunctions>
void* CCommonGLDriver<TDerived, TFunctions>::CBuffer::mapImpl(unsigned int access) const {
  CBuffer* self = const_cast<CBuffer*>(this);
  const bool memory = getUsage() == EBU_PROCESS;
  if (target() && (access == 2 || access == 3)) {
    // Access 3 with client data returns without binding. Access 2 binds the object and then goes
    // on to the common path, ending in map state 1.
    if (access == 3 && getData()) {
      if (!memory) setFlags(EF_DIRTY, 0);
      setMapState(1, 5);
      m_mappedPointer = getData();
      return getData();
    }
    if (m_bufferName) driver()->bindBuffer(getType(), m_bufferName);
  }
  (void)self;
  // Without client data the map fails, and no map state or pointer has been set.
  if (!getData()) return nullptr;
  if (access <= 2) {
    setMapState(1, 1);
  } else {
    if (!memory) setFlags(EF_DIRTY, 0);
    setMapState(1, access == 3 ? 5 : access);
  }
  m_mappedPointer = getData();
  return getData();
}

// Nothing is uploaded here; a dirty flag raised by mapImpl stays set for the next update().
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::CBuffer::unmapImpl() const {
  if (m_bufferName) driver()->bindBuffer(getType(), m_bufferName);
  m_mappedPointer = nullptr;
  setFlags(0, EF_DEVICE_MAPPED);
}

// The clone owns its own block and shares no OpenGL name; it gets one at its first bind. A size of
// 0 gives a clone with null data.
template <class TDerived, class TFunctions>
boost::intrusive_ptr<IBuffer> CCommonGLDriver<TDerived, TFunctions>::CBuffer::cloneImpl() const {
  const unsigned int size = getSize();
  unsigned char* copy = size ? new unsigned char[size] : nullptr;
  if (getData()) {
    if (copy) std::memcpy(copy, getData(), size);
  } else if (copy) {
    const void* source = map(EBRMA_READ);
    if (source) std::memcpy(copy, source, size);
    if (source) unmap();
  }
  return new CBuffer(driver(), getType(), getUsage(), size, copy, true);
}

template <class TDerived, class TFunctions>
boost::intrusive_ptr<IBuffer> CCommonGLDriver<TDerived, TFunctions>::createBuffer(E_BUFFER_TYPE type,
                                                                                 E_BUFFER_USAGE usage,
                                                                                 unsigned int size, void* data,
                                                                                 bool ownData) {
  return new CBuffer(this, type, usage, size, data, ownData);
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::registerBufferMap(unsigned int name, unsigned int target,
                                                              unsigned int usage, unsigned int size,
                                                              const void* data) {
  // A later upload of the same buffer replaces the copy: the map holds the latest data. A
  // buffer uploaded every frame at one size (the weather's drops) keeps its block.
  auto found = BufferMap.find(name);
  if (found != BufferMap.end() && found->second.Size == size) {
    found->second.Target = target;
    found->second.Usage = usage;
    // With null data the block keeps its earlier bytes.
    if (found->second.Data && data) std::memcpy(found->second.Data, data, size);
    return;
  }
  // Reached for a new name or a changed size. If a buffer grows from 1024 to 2048 bytes, the old
  // block is freed here, since the assignment below would overwrite its only pointer.
  unregisterBufferMap(name);
  SBufferCopy copy = {target, usage, size, size ? new unsigned char[size] : nullptr};
  if (copy.Data && data) std::memcpy(copy.Data, data, size);
  BufferMap[name] = copy;
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::unregisterBufferMap(unsigned int name) {
  auto found = BufferMap.find(name);
  // Buffers that were never uploaded have no entry, so an unknown name is simply ignored.
  if (found == BufferMap.end()) return;
  delete[] found->second.Data;
  BufferMap.erase(found);
}

// Refills the buffers under their old names, so the m_bufferName held by each CBuffer stays
// usable. In OpenGL ES 2, binding an unused name creates the object.
template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::ReloadbufferMap() {
  for (const auto& entry : BufferMap) {
    GL.glBindBuffer(entry.second.Target, entry.first);
    // The bind above bypasses bindBuffer, so the record of issued bindings no longer matches
    // OpenGL and has to be dropped.
    forgetIssuedState(EIS_BIND_BUFFER);
    GL.glBufferData(entry.second.Target, entry.second.Size, entry.second.Data, entry.second.Usage);
  }
}

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::clearBufferMap() {
  // The map holds raw pointers it owns; clear() alone would not free them.
  for (auto& entry : BufferMap) delete[] entry.second.Data;
  BufferMap.clear();
}

// The member bodies are in this source file, so the one combination in use is instantiated here
// for other sources to link against.
template class CCommonGLDriver<CProgrammableGLDriver<CGLSLShaderHandler>, detail::CProgrammableGLFunctionPointerSet>;

}  // namespace video
}  // namespace strova
