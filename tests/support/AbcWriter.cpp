/*
 * Collects the parts of an ABC block in plain lists and turns them into bytes. The adding methods
 * append an entry and return the index that later entries and code refer to: pool indexes start at
 * 1, method indexes at 0. write() walks the lists in the order the format fixes and offers the
 * bytes to the damage hook after each section, and doAbcBody() wraps the result for a tag. Indexes
 * are written as given, without a range check, so a test can also produce references that lead
 * nowhere.
 */
#include "AbcWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kestrtest {

namespace {

typedef std::vector<unsigned char> bytes;

void u8(bytes& out, uint8_t v) { out.push_back(v); }

void u16(bytes& out, uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

// Shifts put the lowest byte first whatever the host's byte order; 1.0 comes out as six zero
// bytes, then F0 3F.
void d64(bytes& out, double v) {
  uint64_t b;
  std::memcpy(&b, &v, 8);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(b >> (8 * i)));
}

void text(bytes& out, const std::string& s) {
  abcU30(out, static_cast<uint32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// A pool's count is one more than its entries because entry 0 is implicit: three strings give 4,
// an empty pool gives 0. A forced count replaces only this number; the caller still writes every
// real entry, so count and data can be made to disagree.
void count(bytes& out, size_t entries, int forced) {
  if (forced >= 0) {
    abcU30(out, static_cast<uint32_t>(forced));
    return;
  }
  abcU30(out, entries == 0 ? 0 : static_cast<uint32_t>(entries + 1));
}

void writeTraits(bytes& out, const std::vector<AbcWriter::Trait>& traits) {
  abcU30(out, static_cast<uint32_t>(traits.size()));
  for (const AbcWriter::Trait& t : traits) {
    abcU30(out, t.name);
    // Attributes go in the high four bits and the kind in the low four: a method trait (1) with
    // metadata and no other attribute gives 0x41.
    const uint8_t attributes = static_cast<uint8_t>(t.attributes | (t.metadata.empty() ? 0 : 0x4));
    u8(out, static_cast<uint8_t>((attributes << 4) | (t.kind & 0x0F)));
    abcU30(out, t.id);
    abcU30(out, t.index);
    if (t.kind == 0 || t.kind == 6) {
      abcU30(out, t.valueIndex);
      // The kind byte exists only after a nonzero value index; written after a zero, it would be
      // read as the start of what follows.
      if (t.valueIndex != 0) u8(out, t.valueKind);
    }
    // Tests the attribute, not the list, so a caller who sets 0x4 with no metadata gets a count of
    // 0.
    if (attributes & 0x4) {
      abcU30(out, static_cast<uint32_t>(t.metadata.size()));
      for (uint32_t m : t.metadata) abcU30(out, m);
    }
  }
}

// The field order depends on the kind: a QName has its namespace before its name, a Multiname its
// name before its set. Kinds outside the cases are written as the kind byte alone.
void writeMultiname(bytes& out, const AbcWriter::Multiname& m) {
  u8(out, m.kind);
  switch (m.kind) {
    case 0x07:
    case 0x0D:
      abcU30(out, m.ns);
      abcU30(out, m.name);
      break;
    case 0x09:
    case 0x0E:
      abcU30(out, m.name);
      abcU30(out, m.nsSet);
      break;
    case 0x1B:
    case 0x1C:
      abcU30(out, m.nsSet);
      break;
    case 0x0F:
    case 0x10:
      abcU30(out, m.name);
      break;
    default:
      break;
  }
}

}  // namespace

// The loop runs at least once, so 0 still takes one byte. 300 becomes AC 02: the low seven bits 2C
// with the continue bit, then 2. A full 32-bit value takes five bytes.
void abcU30(std::vector<unsigned char>& out, uint32_t value) {
  do {
    uint8_t b = value & 0x7F;
    value >>= 7;
    if (value) b |= 0x80;
    out.push_back(b);
  } while (value);
}

// Three bytes, lowest first, in two's complement: -2 gives FE FF FF. The top eight bits are
// dropped, so the value must fit in 24 signed bits.
AbcCode& AbcCode::s24(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  byte(static_cast<uint8_t>(v));
  byte(static_cast<uint8_t>(v >> 8));
  return byte(static_cast<uint8_t>(v >> 16));
}

// The size after the push is the index, which makes the first entry 1. Equal values get separate
// entries here, as in the other pools except strings.
uint32_t AbcWriter::integer(int32_t value) {
  ints.push_back(value);
  return static_cast<uint32_t>(ints.size());
}

uint32_t AbcWriter::uinteger(uint32_t value) {
  uints.push_back(value);
  return static_cast<uint32_t>(uints.size());
}

uint32_t AbcWriter::number(double value) {
  doubles.push_back(value);
  return static_cast<uint32_t>(doubles.size());
}

uint32_t AbcWriter::string(const std::string& s) {
  for (size_t i = 0; i < strings.size(); ++i)
    if (strings[i] == s) return static_cast<uint32_t>(i + 1);
  strings.push_back(s);
  return static_cast<uint32_t>(strings.size());
}

// The name is shared through string(), but each call adds a namespace entry, so a caller who wants
// the same entry again keeps the index.
uint32_t AbcWriter::ns(uint8_t kind, const std::string& name) {
  namespaces.push_back({kind, string(name)});
  return static_cast<uint32_t>(namespaces.size());
}

uint32_t AbcWriter::nsSet(const std::vector<uint32_t>& members) {
  nsSets.push_back(members);
  return static_cast<uint32_t>(nsSets.size());
}

uint32_t AbcWriter::multiname(const Multiname& m) {
  multinames.push_back(m);
  return static_cast<uint32_t>(multinames.size());
}

uint32_t AbcWriter::qname(uint32_t nsIndex, const std::string& name) {
  Multiname m;
  m.kind = 0x07;
  m.ns = nsIndex;
  m.name = string(name);
  return multiname(m);
}

// Methods have no implicit entry, hence the size minus one.
uint32_t AbcWriter::method(const Method& m) {
  methods.push_back(m);
  return static_cast<uint32_t>(methods.size() - 1);
}

// Stack and scope limits keep the defaults of Body; code that needs others, or exceptions, goes
// through the overload taking a Body. Local 0 holds the receiver, so each parameter needs one more
// than the default count of 1.
void AbcWriter::body(uint32_t methodIndex, const AbcCode& code, uint32_t localCount) {
  Body b;
  b.method = methodIndex;
  b.localCount = localCount;
  b.code = code.bytes();
  bodies.push_back(b);
}

// Instance and class are matched by position alone, so both lists grow here in step. The class
// gets no static traits.
void AbcWriter::instance(uint32_t name, uint32_t superName, uint32_t init, const std::vector<Trait>& traits,
                         uint32_t staticInit) {
  Instance i;
  i.name = name;
  i.superName = superName;
  i.init = init;
  i.traits = traits;
  instances.push_back(i);
  Class c;
  c.staticInit = staticInit;
  classes.push_back(c);
}

std::vector<unsigned char> AbcWriter::write() const {
  bytes out;
  // The hook receives the whole buffer so far, not just the named section, and later sections are
  // appended to whatever it leaves.
  auto section = [&](const char* name) {
    if (damage) damage(name, out);
  };
  u16(out, minor);
  u16(out, major);
  section("version");

  count(out, ints.size(), poolCount[0]);
  // A negative value keeps its 32-bit pattern and so takes five bytes: -1 is FF FF FF FF 0F.
  for (int32_t v : ints) abcU30(out, static_cast<uint32_t>(v));
  count(out, uints.size(), poolCount[1]);
  for (uint32_t v : uints) abcU30(out, v);
  count(out, doubles.size(), poolCount[2]);
  for (double v : doubles) d64(out, v);
  count(out, strings.size(), poolCount[3]);
  for (const std::string& s : strings) text(out, s);
  count(out, namespaces.size(), poolCount[4]);
  for (const Namespace& n : namespaces) {
    u8(out, n.kind);
    abcU30(out, n.name);
  }
  count(out, nsSets.size(), poolCount[5]);
  for (const std::vector<uint32_t>& set : nsSets) {
    abcU30(out, static_cast<uint32_t>(set.size()));
    for (uint32_t n : set) abcU30(out, n);
  }
  count(out, multinames.size(), poolCount[6]);
  for (const Multiname& m : multinames) writeMultiname(out, m);
  section("cpool");

  abcU30(out, static_cast<uint32_t>(methods.size()));
  for (const Method& m : methods) {
    abcU30(out, static_cast<uint32_t>(m.paramTypes.size()));
    abcU30(out, m.returnType);
    for (uint32_t t : m.paramTypes) abcU30(out, t);
    abcU30(out, m.name);
    // Bits are only added, so the flags cannot deny a list that has entries, while bits set by the
    // caller stay.
    const uint8_t flags =
        static_cast<uint8_t>(m.flags | (m.options.empty() ? 0 : 0x08) | (m.paramNames.empty() ? 0 : 0x80));
    u8(out, flags);
    if (flags & 0x08) {
      abcU30(out, static_cast<uint32_t>(m.options.size()));
      for (const Option& o : m.options) {
        abcU30(out, o.value);
        u8(out, o.kind);
      }
    }
    // No count precedes the names: a reader expects one per parameter, so the list must be as long
    // as paramTypes.
    if (flags & 0x80)
      for (uint32_t n : m.paramNames) abcU30(out, n);
  }
  section("methods");

  abcU30(out, static_cast<uint32_t>(metadata.size()));
  for (const Metadata& m : metadata) {
    abcU30(out, m.name);
    abcU30(out, static_cast<uint32_t>(m.items.size()));
    for (const auto& item : m.items) abcU30(out, item.first);
    for (const auto& item : m.items) abcU30(out, item.second);
  }
  section("metadata");

  abcU30(out, static_cast<uint32_t>(instances.size()));
  for (const Instance& i : instances) {
    abcU30(out, i.name);
    abcU30(out, i.superName);
    u8(out, i.flags);
    if (i.flags & 0x08) abcU30(out, i.protectedNs);
    abcU30(out, static_cast<uint32_t>(i.interfaces.size()));
    for (uint32_t n : i.interfaces) abcU30(out, n);
    abcU30(out, i.init);
    writeTraits(out, i.traits);
  }
  section("instances");
  // Classes carry no count of their own; a reader takes the instance count, and a list of another
  // length would shift all that follows.
  for (const Class& c : classes) {
    abcU30(out, c.staticInit);
    writeTraits(out, c.traits);
  }
  section("classes");

  abcU30(out, static_cast<uint32_t>(scripts.size()));
  for (const Script& s : scripts) {
    abcU30(out, s.init);
    writeTraits(out, s.traits);
  }
  section("scripts");

  abcU30(out, static_cast<uint32_t>(bodies.size()));
  for (const Body& b : bodies) {
    abcU30(out, b.method);
    abcU30(out, b.maxStack);
    abcU30(out, b.localCount);
    abcU30(out, b.initScopeDepth);
    abcU30(out, b.maxScopeDepth);
    abcU30(out, static_cast<uint32_t>(b.code.size()));
    out.insert(out.end(), b.code.begin(), b.code.end());
    abcU30(out, static_cast<uint32_t>(b.exceptions.size()));
    for (const Exception& e : b.exceptions) {
      abcU30(out, e.from);
      abcU30(out, e.to);
      abcU30(out, e.target);
      abcU30(out, e.type);
      abcU30(out, e.varName);
    }
    writeTraits(out, b.traits);
  }
  section("bodies");
  return out;
}

std::vector<unsigned char> AbcWriter::doAbcBody(const std::string& name, uint32_t flags) const {
  // The flags, the zero-ended name and the block, laid into a buffer of their whole size.
  const bytes block = write();
  // The zero fill also supplies the name's terminator: for "frame1" the name takes bytes 4 to 9,
  // byte 10 stays 0 and the block starts at 11.
  bytes out(4 + name.size() + 1 + block.size(), 0);
  for (size_t i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(flags >> (8 * i));
  std::copy(name.begin(), name.end(), out.begin() + 4);
  std::copy(block.begin(), block.end(), out.begin() + 4 + static_cast<std::ptrdiff_t>(name.size()) + 1);
  return out;
}

// The count field has 16 bits, so the list must stay within 65535 symbols.
std::vector<unsigned char> symbolClassBody(const std::vector<std::pair<uint16_t, std::string> >& symbols) {
  bytes out;
  u16(out, static_cast<uint16_t>(symbols.size()));
  for (const auto& s : symbols) {
    u16(out, s.first);
    out.insert(out.end(), s.second.begin(), s.second.end());
    out.push_back(0);
  }
  return out;
}

}  // namespace kestrtest
