// Seed corpus for fuzz_abc: a class name, a zero byte and a block from the ABC writer: a
// bound class whose constructor traces, a block of every pool and trait kind, and one with
// metadata and parameter names.
#include <fstream>
#include <string>
#include <vector>

#include "support/AbcWriter.h"

using namespace kestrtest;

namespace {

// Writes each seed as a class name, a zero byte and the finished block, which is the layout the
// main function relies on for both files. Each scope there fills its own AbcWriter, so pool and
// method indices start afresh, and save turns it into bytes only once everything has been added.
void save(const std::string& path, const std::string& name, const AbcWriter& w) {
  std::vector<unsigned char> bytes(name.begin(), name.end());
  bytes.push_back(0);
  const std::vector<unsigned char> block = w.write();
  bytes.insert(bytes.end(), block.begin(), block.end());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  {
    AbcWriter w;
    const uint32_t trace = w.qname(w.packageNs(""), "trace");
    const uint32_t clip = w.qname(w.packageNs("pkg"), "Clip");
    const uint32_t x = w.qname(w.packageNs(""), "x");
    w.method({});
    w.method({});
    // The operands are pool indices returned by calls made while the code is being built, so this
    // line also adds the string, the integer and the number to the pools.
    w.body(0, AbcCode().op(0xD0).op(0x30).op(0xD0).op(0x49).u30(0).op(0x5D).u30(trace).op(0x2C)
                  .u30(w.string("hi")).op(0x4F).u30(trace).u30(1).op(0xD0).op(0x24).byte(3).op(0x68).u30(x)
                  .op(0xD0).op(0x66).u30(x).op(0x60).u30(trace).op(0x2D).u30(w.integer(5)).op(0x2F)
                  .u30(w.number(1.5)).op(0x47).op(0x12).s24(-3));
    w.body(1, AbcCode().op(0xD0).op(0x4F).u30(w.qname(w.packageNs(""), "go")).u30(0));
    w.instance(clip, 0, 0, {{x, 0, 0, 1, 0, 0, 0, {}}, {w.qname(w.packageNs(""), "go"), 1, 0, 2, 1, 0, 0, {}}});
    w.scripts.push_back({1, {{clip, 4, 0, 1, 0, 0, 0, {}}}});
    // The name in front joins the namespace "pkg" and the name "Clip" with a dot, so it must
    // change along with the class above.
    save(dir + "bound.bin", "pkg.Clip", w);
  }
  {
    AbcWriter w;
    // The returned indices are dropped; these calls are made for the pool entries they add.
    w.integer(-1);
    w.uinteger(7);
    w.number(2.5);
    const uint32_t set = w.nsSet({w.ns(0x05, "p"), w.ns(0x1A, "q")});
    // The four entries cover each mix of name and namespace set: both, the set alone, the name
    // alone, and neither.
    w.multiname({0x09, 0, w.string("m"), set});
    w.multiname({0x1B, 0, 0, set});
    w.multiname({0x0F, 0, w.string("rt"), 0});
    w.multiname({0x11, 0, 0, 0});
    AbcWriter::Method m;
    m.paramTypes = {1, 2};
    m.options = {{1, 3}};
    m.paramNames = {w.string("a"), w.string("b")};
    w.method(m);
    w.metadata.push_back({w.string("M"), {{w.string("k"), w.string("v")}}});
    const uint32_t name = w.qname(w.packageNs(""), "A");
    w.instance(name, 0, 0, {{name, 6, 0x4, 1, 0, 1, 3, {0}}, {name, 3, 0, 2, 0, 0, 0, {}}});
    // The body is filled in by hand because it carries an exception record as well as code; its
    // method 0 is the one added above.
    AbcWriter::Body b;
    b.method = 0;
    b.code = AbcCode().op(0x1B).s24(1).u30(1).s24(2).s24(3).op(0xEF).byte(1).u30(1).byte(0).u30(2).bytes();
    b.exceptions = {{0, 1, 2, 1, 1}};
    w.body(b);
    save(dir + "kinds.bin", "A", w);
  }
  return 0;
}
