/*
 * Adds shared shader code and a configuration text to the shader manager. The text is loaded at
 * most once per manager and then appended to each name that makeShaderCodeName() builds, so
 * initAdditionalConfig() has to run before the first name that should contain it. Codes sit in
 * their own registry, which is emptied of unused entries after the shaders.
 */
#include "video/shader/ICodeShaderManager.h"

#include <cstring>

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "os/Printer.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {
// Shared by all managers in the process, so a second manager missing its file stays silent.
bool g_warnOnce = true;
}  // namespace

void ICodeShaderManager::resetAdditionalConfigWarning() { g_warnOnce = true; }

// Length -1 means not loaded yet; an empty file gives 0, which counts as loaded.
ICodeShaderManager::ICodeShaderManager() : m_additionalConfig(nullptr), m_additionalConfigLength(-1) {}

ICodeShaderManager::~ICodeShaderManager() { delete[] m_additionalConfig; }

boost::intrusive_ptr<IShaderCode> ICodeShaderManager::getShaderCode(const char* name) const {
  const CShaderCodeManager::TCodeCollection& codes = m_codeManager.Codes;
  return codes.get(codes.getId(name));
}

unsigned short ICodeShaderManager::addShaderCode(const boost::intrusive_ptr<IShaderCode>& code) {
  if (!code) return CShaderCodeManager::TCodeCollection::InvalidId;
  // The registry borrows the name from the code object, whose name has no setter and lives as long
  // as the code.
  return m_codeManager.Codes.insert(code->getName().c_str(), code, false);
}

unsigned int ICodeShaderManager::removeUnusedShaderCodes() { return m_codeManager.Codes.removeAll(false); }

unsigned int ICodeShaderManager::removeUnusedShaders() {
  // A shader may hold the last outside reference to a code, so codes can become unused only once
  // the shaders are gone.
  const unsigned int removed = IShaderManager::removeUnusedShaders();
  removeUnusedShaderCodes();
  return removed;
}

void ICodeShaderManager::initAdditionalConfig(const char* fileName) {
  if (m_additionalConfigLength != -1) return;
  io::IFileSystem* fileSystem = m_driver ? m_driver->getFileSystem() : nullptr;
  io::IReadFile* file = fileSystem && fileName ? fileSystem->createAndOpenFile(fileName) : nullptr;
  if (!file) {
    if (g_warnOnce) {
      os::Printer::logf(ELOG_WARNING, "%s not found; if you do not need one, create an empty one",
                        fileName ? fileName : "");
      g_warnOnce = false;
    }
    // The length is still -1 here, so a later call tries again.
    return;
  }
  const long size = file->getSize();
  // A size that is zero, negative or too large becomes 0, which also keeps length + 1 within int.
  const int length = size > 0 && size < 0x7fffffff ? static_cast<int>(size) : 0;
  delete[] m_additionalConfig;
  m_additionalConfig = new char[length + 1];
  const int read = length ? file->read(m_additionalConfig, static_cast<unsigned int>(length)) : 0;
  file->drop();
  // A failed read leaves an empty text that counts as loaded and is not retried. A short read
  // keeps just the bytes that arrived.
  m_additionalConfigLength = read > 0 ? read : 0;
  m_additionalConfig[m_additionalConfigLength] = '\0';
  for (int i = 0; i < m_additionalConfigLength; ++i)
    if (m_additionalConfig[i] == '^') m_additionalConfig[i] = '\n';
}

char* ICodeShaderManager::makeShaderCodeName(const char* text1, const char* text2, const char* text3,
                                             unsigned int* outLength) const {
  const auto length = [](const char* t) { return t ? static_cast<unsigned int>(std::strlen(t)) : 0u; };
  return makeShaderCodeName(text1, length(text1), text2, length(text2), text3, length(text3), outLength);
}

char* ICodeShaderManager::makeShaderCodeName(const char* text1, unsigned int length1, const char* text2,
                                             unsigned int length2, const char* text3, unsigned int length3,
                                             unsigned int* outLength) const {
  core::SScopedEnableProcessBufferHeapExcess excess;
  const unsigned int config = m_additionalConfig ? static_cast<unsigned int>(m_additionalConfigLength) : 0;
  // Summed in 64 bits because the unsigned lengths could wrap in 32. The limit below leaves room
  // for the terminator: a total of 0x7ffffffe plus 1 still fits an int.
  const unsigned long long total = static_cast<unsigned long long>(length1) + length2 + length3 + config;
  if (total >= 0x7fffffff) return nullptr;
  char* name = static_cast<char*>(core::allocProcessBuffer(static_cast<int>(total) + 1));
  if (!name) return nullptr;
  char* out = name;
  const auto append = [&out](const char* text, unsigned int n) {
    // A null text adds nothing even when its length is not 0, so the length reported is taken from
    // out and not from total. For example "ab", null, "c" and a one-character configuration give
    // 4.
    if (text && n) std::memcpy(out, text, n);
    if (text) out += n;
  };
  append(text1, length1);
  append(text2, length2);
  append(text3, length3);
  append(m_additionalConfig, config);
  *out = '\0';
  if (outLength) *outLength = static_cast<unsigned int>(out - name);
  return name;
}

}  // namespace video
}  // namespace strova
