/*
 * Reads a relocated scene file in place, as a file plus an address. Scalar reads go through
 * bytes(), which has the file resolve the address, while ref() turns a slot's stored value into a
 * new record and list() and string() check the extent of what ref() gives them. Records, lists and
 * strings hold plain pointers and own nothing, so the file must outlive them.
 */
#include "collada/file/ResRecord.h"

#include <cstring>

#include "collada/file/ResAddress.h"
#include "collada/file/ResFile.h"
#include "os/Printer.h"

namespace strova {
namespace res {

namespace {

void logOutside(const File* file, const char* what, uint32_t address) {
  os::Printer::logf(ELOG_ERROR, "Scene file %s: %s at 0x%08x leaves its region", file->getName().c_str(), what,
                    address);
}

}  // namespace

uint8_t* Record::bytes(uint32_t offset, uint32_t size) const {
  if (!m_file) return nullptr;
  // Summed in 64 bits, so a large offset cannot wrap round to a low address and pass the check.
  const uint64_t address = static_cast<uint64_t>(m_address) + offset;
  if (address + size > ExternalAddressBit) return nullptr;
  return m_file->resolve(static_cast<uint32_t>(address), size);
}

uint32_t Record::remaining() const { return m_file ? m_file->regionRemaining(m_address) : 0; }

uint32_t Record::u32(uint32_t offset) const {
  const uint8_t* p = bytes(offset, 4);
  if (!p) {
    if (m_file) logOutside(m_file, "field", m_address + offset);
    return 0;
  }
  return readU32(p);
}

float Record::f32(uint32_t offset) const {
  const uint32_t bits = u32(offset);
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

uint8_t Record::u8(uint32_t offset) const {
  const uint8_t* p = bytes(offset, 1);
  return p ? *p : 0;
}

Record Record::ref(uint32_t offset) const {
  const uint32_t value = u32(offset);
  if (!value) return Record();
  // A nonzero value implies m_file is set, because u32() gives 0 for a null record.
  File* owner = m_file;
  uint32_t address = value;
  if (value & ExternalAddressBit) {
    owner = m_file->getExternal();
    address = value & ~ExternalAddressBit;
  }
  if (!owner || !owner->regionRemaining(address)) {
    logOutside(m_file, "reference", value);
    return Record();
  }
  return Record(owner, address);
}

vector Record::list(uint32_t offset, uint32_t stride) const {
  const int32_t count = s32(offset);
  if (count == 0) return vector();
  const Record first = ref(offset + 4);
  // The count's sign is tested before the cast, and the product is 64-bit: 3 elements of stride 80
  // need 240 bytes left in the region.
  if (count < 0 || first.isNull() ||
      static_cast<uint64_t>(count) * stride > first.file()->regionRemaining(first.address())) {
    if (m_file) logOutside(m_file, "list", m_address + offset);
    return vector();
  }
  return vector(first, count, stride);
}

String Record::string(uint32_t offset) const {
  const Record target = ref(offset);
  if (target.isNull()) return String();
  const uint32_t remaining = target.file()->regionRemaining(target.address());
  const uint8_t* p = target.file()->resolve(target.address(), remaining);
  // Without a NUL inside the region, later strcmp calls would run past it.
  if (!p || !std::memchr(p, 0, remaining)) {
    logOutside(m_file, "string", target.address());
    return String();
  }
  return String(reinterpret_cast<const char*>(p));
}

Record Record::at(uint32_t offset) const {
  if (!m_file || static_cast<uint64_t>(m_address) + offset >= ExternalAddressBit) return Record();
  return Record(m_file, m_address + offset);
}

SRuntimeField* Record::runtime(uint32_t offset, bool create) const {
  if (!m_file) return nullptr;
  RuntimeTable& table = m_file->getRuntime();
  // Only create adds an entry; find() leaves the table unchanged.
  return create ? &table.at(m_address + offset) : table.find(m_address + offset);
}

Record vector::operator[](int32_t i) const {
  if (i < 0 || i >= m_count) return Record();
  // For vectors from list() the product fits, its extent being checked there; i = 2 with stride 80
  // gives first + 160.
  return Record(m_first.file(), m_first.address() + static_cast<uint32_t>(i) * m_stride);
}

bool String::equals(const char* other) const {
  // A null text equals only null, not "".
  if (!m_text || !other) return m_text == other;
  return std::strcmp(m_text, other) == 0;
}

}  // namespace res
}  // namespace strova
