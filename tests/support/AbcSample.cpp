/*
 * Builds a one-frame movie in memory whose main class traces text from its constructor and from a
 * method. Names enter the pools first, then four methods are added whose indexes, 0 to 3, are
 * written as plain numbers in the bodies, the instance and the script, so their order must not
 * change. The finished block goes into tag 82, and tag 76 after it binds the class to character 0,
 * the main timeline.
 */
#include "AbcSample.h"

#include "AbcWriter.h"
#include "SwfWriter.h"

namespace kestrtest {

std::vector<unsigned char> writeAbcSampleSwf() {
  AbcWriter w;
  const uint32_t pub = w.packageNs("");
  const uint32_t trace = w.qname(pub, "trace");
  const uint32_t main = w.qname(w.packageNs("sample"), "Main");
  const uint32_t label = w.qname(pub, "label");
  const uint32_t greet = w.qname(pub, "greet");
  const uint32_t object = w.qname(pub, "Object");
  w.method({});  // 0: the script initialiser
  w.method({});  // 1: the class initialiser
  w.method({});  // 2: Main's constructor
  w.method({});  // 3: greet
  w.body(0, AbcCode().op(0xD0).op(0x30).op(0x47));
  w.body(1, AbcCode().op(0x47));
  w.body(2, AbcCode()
                .op(0xD0).op(0x30).op(0xD0).op(0x49).u30(0)
                .op(0x5D).u30(trace).op(0x2C).u30(w.string("abc_sample: constructed")).op(0x4F).u30(trace).u30(1)
                .op(0x5D).u30(trace).op(0xD0).op(0x66).u30(label).op(0x4F).u30(trace).u30(1)
                .op(0xD0).op(0x4F).u30(greet).u30(0)
                .op(0x47)
                .op(0x12).s24(0)
                .op(0x5D).u30(trace).op(0x2C).u30(w.string("never traced")).op(0x4F).u30(trace).u30(1));
  w.body(3, AbcCode()
                .op(0x5D).u30(trace).op(0x2C).u30(w.string("abc_sample: greet")).op(0x4F).u30(trace).u30(1)
                .op(0x47));
  // The label slot has type index 0 (any type) and no initial value; greet is a method trait
  // pointing at method 3.
  w.instance(main, object, 2, {{label, 0, 0, 1, 0, 0, 0, {}}, {greet, 1, 0, 2, 3, 0, 0, {}}}, 1);
  w.scripts.push_back({0, {{main, 4, 0, 1, 0, 0, 0, {}}}});

  SwfHeader header;
  header.version = 9;
  // Sizes are in twips, 20 to a pixel, so 480 pixels become 9600.
  header.frame = {0, 480 * 20, 0, 320 * 20};
  header.frameRate = 30 << 8;
  return writeSwfFile(header,
                      {{69, {0x08, 0, 0, 0}},
                       {82, w.doAbcBody("frame1"), true},
                       {76, symbolClassBody({{0, "sample.Main"}})},
                       {1, {}},
                       {0, {}}},
                      false);
}

}  // namespace kestrtest
