#include "COSOperator.h"

namespace strova {

COSOperator::COSOperator(const char* osVersion) {
  if (!osVersion) return;
  for (const char* c = osVersion; *c; ++c)
    m_operatingSystem.push_back(static_cast<wchar_t>(static_cast<signed char>(*c)));
}

const wchar_t* COSOperator::getOperationSystemVersion() const { return m_operatingSystem.c_str(); }

void COSOperator::copyToClipboard(const char*) const {}

const char* COSOperator::getTextFromClipboard() const { return nullptr; }

bool COSOperator::getProcessorSpeedMHz(unsigned*) const { return false; }

bool COSOperator::getSystemMemory(unsigned*, unsigned*) const { return false; }

}  // namespace strova
