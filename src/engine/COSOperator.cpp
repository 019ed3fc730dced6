/*
 * Answers operating system queries with the stored version text alone; the clipboard calls do
 * nothing or give null, and the speed and memory queries return false without touching their
 * outputs.
 */
#include "COSOperator.h"

#include "core/stringConversion.h"

namespace strova {

COSOperator::COSOperator(const char* osVersion) : m_operatingSystem(core::stringc2stringw(osVersion)) {}

const wchar_t* COSOperator::getOperationSystemVersion() const { return m_operatingSystem.c_str(); }

void COSOperator::copyToClipboard(const char*) const {}

const char* COSOperator::getTextFromClipboard() const { return nullptr; }

bool COSOperator::getProcessorSpeedMHz(unsigned*) const { return false; }

bool COSOperator::getSystemMemory(unsigned*, unsigned*) const { return false; }

}  // namespace strova
