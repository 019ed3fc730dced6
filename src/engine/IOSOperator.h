// Queries of the operating system that the GUI environment may make. On this platform
// only the version text is known; the other queries answer false or null.
#pragma once

#include "IReferenceCounted.h"

namespace strova {

class IOSOperator : public IReferenceCounted {
 public:
  // The device creates its OS operator with one reference.
  IOSOperator() : IReferenceCounted(1) {}

  virtual const wchar_t* getOperationSystemVersion() const = 0;
  virtual void copyToClipboard(const char* text) const = 0;
  virtual const char* getTextFromClipboard() const = 0;
  virtual bool getProcessorSpeedMHz(unsigned* speed) const = 0;
  virtual bool getSystemMemory(unsigned* total, unsigned* available) const = 0;
};

}  // namespace strova
