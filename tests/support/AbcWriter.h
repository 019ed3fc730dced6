// Writes ActionScript 3 blocks (ABC, the published 46.16 layout) for tests, seeds and sample
// movies: the seven constant pools, method signatures with options and parameter names,
// metadata, instances, classes and scripts with every trait kind, and method bodies with
// exception tables; a DoABC tag body and a SymbolClass tag body around them. Damage hooks
// change the version, force pool counts or edit the bytes after any section.
//
//   kestrtest::AbcWriter w;
//   uint32_t trace = w.qname(w.packageNs(""), "trace");
//   uint32_t ctor = w.method({});
//   w.body(ctor, AbcCode().op(0xD0).op(0x30).op(0x5D).u30(trace).op(0x2C).u30(w.string("hi"))
//                    .op(0x4F).u30(trace).u30(1).op(0x47));
//   w.instance(w.qname(w.packageNs("pkg"), "Clip"), 0, ctor, {});
//   std::vector<unsigned char> tag = w.doAbcBody("frame1");       // tag 82
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kestrtest {

// u30 (also used for s32 and u32): 7 bits a byte, lowest first, bit 7 when more follow.
void abcU30(std::vector<unsigned char>& out, uint32_t value);

// Method body code, byte by byte.
class AbcCode {
 public:
  AbcCode& op(uint8_t opcode) { return byte(opcode); }
  AbcCode& byte(uint8_t value) {
    m_bytes.push_back(value);
    return *this;
  }
  AbcCode& u30(uint32_t value) {
    abcU30(m_bytes, value);
    return *this;
  }
  AbcCode& s24(int32_t value);
  const std::vector<unsigned char>& bytes() const { return m_bytes; }

 private:
  std::vector<unsigned char> m_bytes;
};

class AbcWriter {
 public:
  struct Namespace {
    uint8_t kind;
    uint32_t name;
  };
  // The fields of the kind, in the published order: QName(A) ns, name; Multiname(A) name,
  // nsSet; MultinameL(A) nsSet; RTQName(A) name; RTQNameL(A) none.
  struct Multiname {
    uint8_t kind;
    uint32_t ns = 0;
    uint32_t name = 0;
    uint32_t nsSet = 0;
  };
  struct Option {
    uint32_t value;
    uint8_t kind;
  };
  struct Method {
    std::vector<uint32_t> paramTypes;
    uint32_t returnType = 0;
    uint32_t name = 0;
    uint8_t flags = 0;  // 0x08 options, 0x80 parameter names: set from the lists when written
    std::vector<Option> options;
    std::vector<uint32_t> paramNames;
  };
  struct Metadata {
    uint32_t name;
    std::vector<std::pair<uint32_t, uint32_t> > items;  // written as all keys, then all values
  };
  struct Trait {
    uint32_t name;
    uint8_t kind;  // 0 slot, 1 method, 2 getter, 3 setter, 4 class, 5 function, 6 const
    uint8_t attributes = 0;
    uint32_t id = 0;
    uint32_t index = 0;       // type name, method or class
    uint32_t valueIndex = 0;  // slots and consts
    uint8_t valueKind = 0;
    std::vector<uint32_t> metadata;  // written with attribute 0x4
  };
  struct Instance {
    uint32_t name;
    uint32_t superName = 0;
    uint8_t flags = 0;
    uint32_t protectedNs = 0;  // written with flag 0x08
    std::vector<uint32_t> interfaces;
    uint32_t init = 0;
    std::vector<Trait> traits;
  };
  struct Class {
    uint32_t staticInit = 0;
    std::vector<Trait> traits;
  };
  struct Script {
    uint32_t init = 0;
    std::vector<Trait> traits;
  };
  struct Exception {
    uint32_t from, to, target, type, varName;
  };
  struct Body {
    uint32_t method;
    uint32_t maxStack = 4, localCount = 1, initScopeDepth = 0, maxScopeDepth = 4;
    std::vector<unsigned char> code;
    std::vector<Exception> exceptions;
    std::vector<Trait> traits;
  };

  // Pool entries from index 1 (entry 0 is implicit); each returns the new entry's index.
  uint32_t integer(int32_t value);
  uint32_t uinteger(uint32_t value);
  uint32_t number(double value);
  uint32_t string(const std::string& text);  // an equal string already there is reused
  uint32_t ns(uint8_t kind, const std::string& name);
  uint32_t packageNs(const std::string& name) { return ns(0x16, name); }
  uint32_t nsSet(const std::vector<uint32_t>& members);
  uint32_t multiname(const Multiname& m);
  uint32_t qname(uint32_t ns, const std::string& name);
  uint32_t method(const Method& m);
  void body(uint32_t method, const AbcCode& code, uint32_t localCount = 1);
  void body(const Body& b) { bodies.push_back(b); }
  // An instance and its class together (the two lists stay equally long).
  void instance(uint32_t name, uint32_t superName, uint32_t init, const std::vector<Trait>& traits,
                uint32_t staticInit = 0);

  // The block; after each section ("version", "cpool", "methods", "metadata", "instances",
  // "classes", "scripts", "bodies") the damage hook may edit the bytes written so far.
  std::vector<unsigned char> write() const;
  // The DoABC tag body: the flags word, the zero-terminated name, the block.
  std::vector<unsigned char> doAbcBody(const std::string& name, uint32_t flags = 1) const;

  uint16_t minor = 16, major = 46;
  // A pool count other than entries + 1 (or 0 when empty), in pool order: int, uint,
  // double, string, namespace, namespace set, multiname; -1 keeps the real count.
  int poolCount[7] = {-1, -1, -1, -1, -1, -1, -1};
  std::function<void(const char* section, std::vector<unsigned char>& bytes)> damage;

  std::vector<int32_t> ints;
  std::vector<uint32_t> uints;
  std::vector<double> doubles;
  std::vector<std::string> strings;
  std::vector<Namespace> namespaces;
  std::vector<std::vector<uint32_t> > nsSets;
  std::vector<Multiname> multinames;
  std::vector<Method> methods;
  std::vector<Metadata> metadata;
  std::vector<Instance> instances;
  std::vector<Class> classes;
  std::vector<Script> scripts;
  std::vector<Body> bodies;
};

// The SymbolClass tag body (76): the count, then each character id and class name.
std::vector<unsigned char> symbolClassBody(const std::vector<std::pair<uint16_t, std::string> >& symbols);

}  // namespace kestrtest
