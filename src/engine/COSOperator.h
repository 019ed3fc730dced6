// The OS operator of this platform: holds the kernel version text it was made from.
#pragma once

#include "IOSOperator.h"
#include "core/SAllocator.h"

namespace strova {

class COSOperator : public IOSOperator {
 public:
  // The text is widened byte by byte, each byte taken as a signed 8-bit value; null
  // gives an empty version.
  explicit COSOperator(const char* osVersion);

  const wchar_t* getOperationSystemVersion() const override;
  void copyToClipboard(const char* text) const override;
  const char* getTextFromClipboard() const override;
  bool getProcessorSpeedMHz(unsigned* speed) const override;
  bool getSystemMemory(unsigned* total, unsigned* available) const override;

 private:
  core::stringw m_operatingSystem;
};

}  // namespace strova
