// A raw pointer, not owned. Its only text is the buffer form "0x" and hex digits; the
// string getters stay empty, so attribute files write it with an empty value.
#pragma once

#include "io/IAttribute.h"

namespace strova {
namespace io {

class CUserPointerAttribute : public IAttribute {
 public:
  CUserPointerAttribute(const char* name, void* value) : IAttribute(name), Value(value) {}

  // The low 32 bits of the address.
  int getInt() override;
  bool getBool() override { return Value != nullptr; }
  void* getUserPointer() override { return Value; }

  void setUserPointer(void* value) override { Value = value; }
  // Reads "0x" and hex digits (the whole address); other texts leave the value unchanged.
  using IAttribute::setString;
  void setString(const char* text) override;

  using IAttribute::getString;
  // Writes "0x" and the address in lower-case hex into a buffer of bufferSize characters.
  void getString(char* target, int bufferSize);

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_USERPOINTER; }
  const wchar_t* getTypeString() const override { return L"userPointer"; }

  void* Value;
};

}  // namespace io
}  // namespace strova
