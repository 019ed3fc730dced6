/*
 * Keeps the table of interned parameter type names and works on parameter definitions: it splits a
 * table into engine-supplied and other entries, and reduces a light parameter's name to the light
 * it belongs to. The name table is shared by the whole process and is emptied through a registered
 * init step. The other two functions keep no state and work in temporary process buffers.
 */
#include "video/shader/SShaderParameterDef.h"

#include <cstring>
#include <new>

#include "EngineInit.h"
#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "core/SScopedProcessArray.h"
#include "video/ShaderParameterDictionary.h"

namespace strova {
namespace video {

namespace {

// Released entry by entry at process exit if the exit step never ran.
core::SSharedString g_typeStringsBank[EPST_COUNT];

// Acts only on the exit call; assigning null strings gives up the references while the shared
// string heap can still take them back.
void shaderParameterTypeNamesInit(bool starting) {
  if (starting) return;
  for (core::SSharedString& s : g_typeStringsBank) s = core::SSharedString();
}

// The names are shared strings: the table's step comes first.
const int ShaderParameterTypeNamesInitStep =
    (core::registerSharedStringHeapInitStep(), registerInitStep(&shaderParameterTypeNamesInit));

}  // namespace

namespace detail {

const core::SSharedString* getShaderParameterTypeStringsBank() { return g_typeStringsBank; }

// Reads EPST_COUNT entries, so the array passed in must have at least that many, in the order of
// the type enumeration.
void fillShaderParameterTypeStringsBank(const core::stringc* loweredNames) {
  for (unsigned int i = 0; i < EPST_COUNT; ++i) g_typeStringsBank[i] = core::SSharedString(loweredNames[i].c_str(), true);
}

}  // namespace detail

// A stable partition in two passes over a copy. With U for other and E for engine-supplied
// parameters, U1 E1 U2 E2 becomes E1 E2 U1 U2 and the result is 2. If the buffer can't be had, the
// table stays as it was and the result is 0.
unsigned int sortParameters(SShaderParameterDef* definitions, unsigned int count) {
  if (count == 0 || !definitions) return 0;
  core::SScopedEnableProcessBufferHeapExcess excess;
  void* block = core::allocProcessBuffer(static_cast<int>(count * sizeof(SShaderParameterDef)));
  if (!block) return 0;
  SShaderParameterDef* copies = static_cast<SShaderParameterDef*>(block);
  for (unsigned int i = 0; i < count; ++i) new (copies + i) SShaderParameterDef(definitions[i]);
  unsigned int out = 0;
  for (unsigned int i = 0; i < count; ++i)
    if (isEngineSuppliedParameterType(copies[i].Type)) definitions[out++] = copies[i];
  const unsigned int front = out;
  for (unsigned int i = 0; i < count; ++i)
    if (!isEngineSuppliedParameterType(copies[i].Type)) definitions[out++] = copies[i];
  // The copies were built by placement new, so their name references must be given up by hand
  // before the raw block goes back.
  for (unsigned int i = 0; i < count; ++i) copies[i].~SShaderParameterDef();
  core::releaseProcessBuffer(block);
  return front;
}

// "MyLight12Color" gives "light12", and "LightColor3" gives "light3", because everything between
// the word and the first digit is skipped.
core::SSharedString getLightParameterName(const char* name) {
  if (!name) return core::SSharedString();
  core::SScopedEnableProcessBufferHeapExcess excess;
  const int length = static_cast<int>(std::strlen(name));
  // Room for the lowered copy; the result ("light" and digits) is never longer.
  core::SScopedProcessArray<char> lowered = core::SScopedProcessArray<char>::allocate(length + 1);
  char* text = lowered.get();
  if (!text) return core::SSharedString();
  for (int i = 0; i <= length; ++i) {
    const char c = name[i];
    text[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  char* found = std::strstr(text, "light");
  if (!found) return core::SSharedString();
  char* p = found + 5;
  while (*p && !(*p >= '0' && *p <= '9')) ++p;
  char* digitsEnd = p;
  while (*digitsEnd >= '0' && *digitsEnd <= '9') ++digitsEnd;
  // Build "light" + digits in place at the start of the buffer.
  const size_t digits = static_cast<size_t>(digitsEnd - p);
  // Source and target can overlap, as in "xlight123", where three digits move down by one byte;
  // memcpy would not do here.
  std::memmove(text + 5, p, digits);
  std::memcpy(text, "light", 5);
  text[5 + digits] = '\0';
  return core::SSharedString(text, true);
}

}  // namespace video
}  // namespace strova
