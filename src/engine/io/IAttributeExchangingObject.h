// An engine object that saves its settings into an attribute set and loads them back.
#pragma once

#include "IReferenceCounted.h"
#include "io/SAttributeReadWriteOptions.h"

namespace strova {
namespace io {

class IAttributes;

class IAttributeExchangingObject : public virtual IReferenceCounted {
 public:
  // Writes the object's settings into the set's current group.
  virtual void serializeAttributes(IAttributes* out, SAttributeReadWriteOptions* options) const {
    (void)out;
    (void)options;
  }
  // Reads them back from the set's current group.
  virtual void deserializeAttributes(IAttributes* in, SAttributeReadWriteOptions* options) {
    (void)in;
    (void)options;
  }
  ~IAttributeExchangingObject() override {}
};

}  // namespace io
}  // namespace strova
