// The root of every script object and definition: a counted object that answers class ids
// (class_id.h), and `cast_to`, the down-cast that trusts only that answer.
#pragma once

#include "base/ref_counted.h"
#include "swfcore/class_id.h"

namespace swfcore {

class as_object_interface : public ref_counted {
 public:
  virtual bool is(int class_id) const = 0;
};

// Null for a null pointer or an object that does not answer T's class id.
template <class T>
T* cast_to(as_object_interface* object) {
  if (object && object->is(T::class_id)) return static_cast<T*>(object);
  return nullptr;
}

template <class T>
const T* cast_to(const as_object_interface* object) {
  if (object && object->is(T::class_id)) return static_cast<const T*>(object);
  return nullptr;
}

}  // namespace swfcore
