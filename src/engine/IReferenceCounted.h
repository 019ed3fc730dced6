// The intrusive reference count that nearly every engine object carries.
//
// Two conventions for the starting count, fixed per class by its constructor:
// - 1 for objects a creator returns with one reference that the caller later drops
//   (the device, its timer, logger, OS operator, cursor control, the drivers);
// - 0 for objects created straight into an intrusive pointer, which takes the only
//   reference (the file system, buffers, images, meshes, shaders, render targets).
// Counts are plain integers, never atomic: an object may be handed from one thread to
// another, but two threads never take or drop references to it at the same time.
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace strova {

class IReferenceCounted {
 public:
  explicit IReferenceCounted(int initialCount = 1) : m_referenceCounter(initialCount) {}
  virtual ~IReferenceCounted() = default;

  // Called once the last reference is gone, while the object is still whole.
  virtual void onDelete() {}

  void grab() const { ++m_referenceCounter; }

  // Returns true when this released the last reference and destroyed the object.
  bool drop() const {
    if (--m_referenceCounter == 0) {
      IReferenceCounted* self = const_cast<IReferenceCounted*>(this);
      self->onDelete();
      delete self;
      return true;
    }
    return false;
  }

  int getReferenceCount() const { return m_referenceCounter; }

 protected:
  IReferenceCounted(const IReferenceCounted&) : m_referenceCounter(1) {}
  IReferenceCounted& operator=(const IReferenceCounted&) { return *this; }

 private:
  mutable int m_referenceCounter;
};

inline void intrusive_ptr_add_ref(const IReferenceCounted* p) { p->grab(); }
inline void intrusive_ptr_release(const IReferenceCounted* p) { p->drop(); }

}  // namespace strova
