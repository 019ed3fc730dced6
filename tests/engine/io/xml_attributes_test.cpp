/*
 * Sends attribute sets through the XML writer into a memory file and through the XML reader back
 * into a second set. One side of the checks decodes the written bytes and compares them with exact
 * text; the other reads XML, written or typed in by hand, and compares names, types, values and
 * groups. The fixture supplies the source set, the target set and the driver they share. Reference
 * counts run through it all: a helper that returns a file or a reader leaves its drop to the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <string>

#include "AttributeTestObjects.h"
#include "core/stringConversion.h"
#include "io/CAttributes.h"
#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/CXMLAttributesReader.h"
#include "io/CXMLAttributesWriter.h"
#include "io/CXMLWriter.h"
#include "support/AttributeSamples.h"
#include "support/TempDataFolder.h"

using namespace strova;
using namespace strova::io;

namespace {

// Without the header the output has no byte-order mark, and the reader would take it
// for 8-bit text; files that are read back are written with it.
// The writer's UTF-32LE bytes as wide text, without the byte-order mark.
std::wstring decode(const CMemoryWriteFile& file) {
  // Bytes are joined low byte first, so the mark FF FE 00 00 becomes 0xFEFF and is removed below.
  std::wstring out;
  const unsigned char* b = file.getBuffer();
  // The bound i + 3 leaves out an incomplete unit at the end: of 10 bytes, units at 0 and 4 are
  // read and the last two bytes are ignored.
  for (unsigned i = 0; i + 3 < file.getBufferSize(); i += 4)
    out += wchar_t(uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 | uint32_t(b[i + 3]) << 24);
  if (!out.empty() && out[0] == 0xFEFF) out.erase(0, 1);
  return out;
}

// Returns the file with the reference from new still on it, so the caller drops it after its last
// look at the buffer. A null element leaves the outer element's name at the default, which the
// tests show to be "attributes".
CMemoryWriteFile* writeSet(IAttributes* set, bool header, const wchar_t* element = nullptr) {
  CMemoryWriteFile* file = new CMemoryWriteFile(256);
  CXMLWriter* writer = new CXMLWriter(file);
  {
    // The braces end the attribute writer's life before the XML writer it was given is dropped.
    CXMLAttributesWriter attributesWriter(writer, header, element);
    EXPECT_TRUE(attributesWriter.write(set));
  }
  writer->drop();
  return file;
}

// Copies the text to a heap block of its own, so the string may be a temporary. The spare byte is
// not part of the length passed on. The local file reference goes as soon as the reader exists,
// and the caller drops the reader.
IXMLReader* readerOver(const std::string& bytes) {
  unsigned char* block = new unsigned char[bytes.size() + 1];
  std::copy(bytes.begin(), bytes.end(), block);
  IReadFile* file = createMemoryReadFile(block, long(bytes.size()), "a.xml", true);
  IXMLReader* reader = createIXMLReader(file);
  file->drop();
  return reader;
}

IXMLReader* readerOver(const CMemoryWriteFile& written) {
  // The string is built from a pointer range, not from a C string, because UTF-32 text is full of
  // zero bytes that would end it early. Since it is a copy, the written file can be dropped while
  // the reader is still in use.
  return readerOver(std::string(written.getBuffer(), written.getBuffer() + written.getBufferSize()));
}

// With currentOnly the reader must already stand on the outer element; without it the element is
// searched for. The set's former content is replaced, which lets the tests below reuse one set for
// many documents.
bool readInto(IAttributes* set, IXMLReader* reader, bool currentOnly = false, const wchar_t* element = nullptr) {
  CXMLAttributesReader attributesReader(reader, currentOnly, element);
  return attributesReader.read(set);
}

struct XmlAttributesTest : ::testing::Test {
  // Declared first because members are initialised in order of declaration and both sets take this
  // pointer.
  kestrtest::TestDriver* driver = new kestrtest::TestDriver();
  CAttributes* set = new CAttributes(driver);
  CAttributes* back = new CAttributes(driver);
  ~XmlAttributesTest() override {
    // The sets go before the driver they were built with.
    set->drop();
    back->drop();
    driver->drop();
  }
};

}  // namespace

TEST_F(XmlAttributesTest, WritesGroupsOnTheirOwnLinesAndReadsThemBack) {
  set->addInt("A", 5, false);
  set->push("G");
  set->addBool("B", true, false);
  set->pop();
  CMemoryWriteFile* file = writeSet(set, true);
  EXPECT_EQ(std::wstring(L"<?xml version=\"1.0\"?>\n"
                         L"<attributes>\n"
                         L"\t<int name=\"A\" value=\"5\" />\n"
                         L"\t<group name=\"G\">\n"
                         L"\t\t<bool name=\"B\" value=\"true\" />\n"
                         L"\t</group>\n"
                         L"</attributes>\n"),
            decode(*file));
  IXMLReader* reader = readerOver(*file);
  EXPECT_TRUE(readInto(back, reader));
  reader->drop();
  file->drop();
  EXPECT_EQ(std::string(""), back->getGroupName().c_str());
  // The count covers the current group only: B lies in G and is not counted at the root.
  EXPECT_EQ(1u, back->getAttributeCount());
  EXPECT_EQ(5, back->getInt("A"));
  ASSERT_EQ(1u, back->getGroupsCount());
  // Enters the first child group by index, so the lookups after it search G instead of the root.
  back->setGroup(0);
  EXPECT_EQ(std::string("G"), back->getGroupName().c_str());
  EXPECT_TRUE(back->getBool("B"));
}

TEST_F(XmlAttributesTest, HeaderAndNamedOuterElement) {
  set->addString("S", L"a \"quoted\" <text> & more", false);
  CMemoryWriteFile* file = writeSet(set, true, L"shader");
  // The quotes, angle brackets and ampersand must come out as entities, or the value would end at
  // its first inner quote.
  EXPECT_EQ(std::wstring(L"<?xml version=\"1.0\"?>\n<shader>\n"
                         L"\t<string name=\"S\" value=\"a &quot;quoted&quot; &lt;text&gt; &amp; more\" />\n"
                         L"</shader>\n"),
            decode(*file));
  // The file is well-formed XML for an outside parser.
  kestrtest::TempDataFolder folder;
  folder.write("a.xml", std::vector<unsigned char>(file->getBuffer(), file->getBuffer() + file->getBufferSize()));
  // In a shell pipe the status is that of the last command, so 0 means that xmllint accepted the
  // text. The test needs both tools installed.
  EXPECT_EQ(0, kestrtest::runCommand("iconv -f UTF-32LE -t UTF-8 '" + folder.file("a.xml") + "' | xmllint --noout -"));
  IXMLReader* reader = readerOver(*file);
  // The same outer name has to be given for reading as for writing.
  EXPECT_TRUE(readInto(back, reader, false, L"shader"));
  EXPECT_EQ(std::wstring(L"a \"quoted\" <text> & more"), back->getStringW("S").c_str());
  reader->drop();
  file->drop();
}

// Every type the reader knows survives writing and reading: same names, types, texts.
TEST_F(XmlAttributesTest, EveryReadableTypeSurvivesWriteAndRead) {
  kestrtest::fillSampleAttributes(set);
  set->addString("Narrow", "narrow text", false);
  set->addTexture("Texture", kestrtest::registerTexture(driver, "tex/a.png", "a"), false);

  CMemoryWriteFile* file = writeSet(set, true);
  IXMLReader* reader = readerOver(*file);
  EXPECT_TRUE(readInto(back, reader));
  reader->drop();
  file->drop();

  // An assertion that stops the test, because the loop uses one index for both sets.
  ASSERT_EQ(set->getAttributeCount(), back->getAttributeCount());
  for (int i = 0; i < int(set->getAttributeCount()); ++i) {
    SCOPED_TRACE(set->getAttributeName(i));
    EXPECT_STREQ(set->getAttributeName(i), back->getAttributeName(i));
    EXPECT_EQ(set->getAttributeType(i), back->getAttributeType(i));
    EXPECT_EQ(set->getStringW(i), back->getStringW(i));
  }
  // Equal texts alone would not show that a text turns back into the right value, so several
  // attributes are also fetched by type and compared with constants.
  EXPECT_EQ(set->getArray("Array"), back->getArray("Array"));
  EXPECT_EQ(1, back->getEnum("Type", kestrtest::SampleEnumLiterals));
  EXPECT_EQ(video::SColor(1, 2, 3, 250).color, back->getColor("Color").color);
  EXPECT_EQ(-12.375f, back->getFloat("Float"));
  // One above the smallest 32-bit integer, to cover the far end of the range with its sign.
  EXPECT_EQ(-2147483647, back->getInt("Int"));
  EXPECT_EQ(kestrtest::sampleMatrix(), back->getMatrix("Matrix"));
  unsigned char read[5] = {};
  back->getBinaryData("Binary", read, 5);
  EXPECT_EQ(0, std::memcmp(kestrtest::SampleBytes, read, 5));
  EXPECT_EQ(std::string("tex/a.png;a"), back->getString("Texture").c_str());
  // Pushing a name that exists enters that group rather than starting an empty one, as the value
  // found inside shows. The second push goes one level further down from there.
  back->push("Group");
  EXPECT_EQ(3, back->getInt("Inner"));
  back->push("Deeper");
  EXPECT_EQ(0.5f, back->getFloat("Deep"));
}

// Floats the writer puts in exponent form, alone and inside number lists, come back as
// the values of their texts (not as the mantissa alone).
TEST_F(XmlAttributesTest, ExponentFormFloatsSurviveWriteAndRead) {
  const float values[] = {1e6f, 1e-5f, 3.40282e38f, -2.5e-7f, 1.17549e-38f, 4.29497e9f};
  for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i)
    set->addFloat(("F" + std::to_string(i)).c_str(), values[i], false);
  // The three numbers share one value text, so an exponent in the first must not upset the reading
  // of those after it.
  set->addVector3d("V", core::vector3d<float>(1e6f, -1e-5f, 3.40282e38f), false);
  CMemoryWriteFile* file = writeSet(set, true);
  const std::wstring text = decode(*file);
  EXPECT_NE(std::wstring::npos, text.find(L"value=\"1e+06\"")) << std::string(text.begin(), text.end());
  EXPECT_NE(std::wstring::npos, text.find(L"value=\"1e-05\""));
  IXMLReader* reader = readerOver(*file);
  EXPECT_TRUE(readInto(back, reader));
  reader->drop();
  file->drop();
  for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i) {
    const float got = back->getFloat(("F" + std::to_string(i)).c_str());
    // The tolerance grows with the value, as six written digits leave a relative error: for 1e6 it
    // is 0.25, while a fixed 0.25 would accept anything for 1e-5.
    EXPECT_NEAR(values[i], got, std::fabs(values[i]) * 2.5e-7f) << i;
  }
  const core::vector3d<float> v = back->getVector3d("V");
  EXPECT_FLOAT_EQ(1e6f, v.X);
  EXPECT_FLOAT_EQ(-1e-5f, v.Y);
  EXPECT_FLOAT_EQ(3.40282e38f, v.Z);
}

// The writer puts out an element for each of these types, but the reader passes over it without
// ending the block.
TEST_F(XmlAttributesTest, TypesWithoutAReaderAreSkipped) {
  set->addVector2d("V2", core::vector2d<float>(1, 2), false);
  set->addVector2di("V2i", core::vector2d<int>(1, 2), false);
  set->addVector3di("V3i", core::vector3d<int>(1, 2, 3), false);
  set->addVector4di("V4i", core::vector4d<int>(1, 2, 3, 4), false);
  set->addUserPointer("U", &set, false);
  set->addLight("L", kestrtest::makeLight(), false);
  // Added last, so finding it proves that reading went on past the skipped elements.
  set->addInt("Kept", 1, false);
  CMemoryWriteFile* file = writeSet(set, true);
  const std::wstring text = decode(*file);
  EXPECT_NE(std::wstring::npos, text.find(L"<vector2d name=\"V2\" value=\"1, 2\" />"));
  EXPECT_NE(std::wstring::npos, text.find(L"<userPointer name=\"U\" value=\"\" />"));
  EXPECT_NE(std::wstring::npos, text.find(L"<light name=\"L\" value=\"light\" />"));
  IXMLReader* reader = readerOver(*file);
  readInto(back, reader);
  reader->drop();
  file->drop();
  ASSERT_EQ(1u, back->getAttributeCount());
  EXPECT_STREQ("Kept", back->getAttributeName(0));
}

TEST_F(XmlAttributesTest, ReadingCornerCases) {
  struct SCase {
    const char* xml;
    // True even for the empty and the unclosed document: without currentOnly, running out of input
    // is no failure.
    bool result;
    const char* names;  // attribute names read into the root, in order
    int groups;
  } cases[] = {
      {"<attributes><binary name='B' value='0aff'/><unknown name='x' value='1'/></attributes>", true, "B", 0},
      // A nested element named like the outer one ends the reading at its end node.
      {"<attributes><int name='A' value='1'/><attributes/><int name='C' value='2'/></attributes>", true, "A", 0},
      // An end node "group" without an opening one pops (at the root it stays).
      {"<attributes></group><int name='A' value='1'/></attributes>", true, "A", 0},
      {"<attributes><group name='g'><int name='A' value='1'/></group><int name='B' value='2'/></attributes>", true, "B",
       1},
      // An empty group element pushes and pops at once.
      {"<attributes><group name='g'/><int name='B' value='2'/></attributes>", true, "B", 1},
      // Without "value" the value text is empty; without "name" the name is.
      {"<attributes><int name='A'/><float/></attributes>", true, "A,", 0},
      {"", true, "", 0},
      {"<attributes><int name='A' value='1'/>", true, "A", 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.xml);
    IXMLReader* reader = readerOver(c.xml);
    EXPECT_EQ(c.result, readInto(back, reader));
    reader->drop();
    EXPECT_EQ(std::string(""), back->getGroupName().c_str());
    std::string names;
    // Names are joined with commas, so "A," stands for two attributes, the second with an empty
    // name.
    for (unsigned i = 0; i < back->getAttributeCount(); ++i)
      names += std::string(i ? "," : "") + back->getAttributeName(int(i));
    EXPECT_EQ(c.names, names);
    EXPECT_EQ(unsigned(c.groups), back->getGroupsCount());
  }
  // Binary values are hex text, two digits a byte: "0a" gives 10 and "ff" gives 255.
  IXMLReader* reader = readerOver("<attributes><binary name='B' value='0aff'/></attributes>");
  readInto(back, reader);
  reader->drop();
  unsigned char bytes[2] = {};
  back->getBinaryData("B", bytes, 2);
  EXPECT_EQ(10, bytes[0]);
  EXPECT_EQ(255, bytes[1]);
  EXPECT_EQ(EAVT_BINARY, back->getAttributeType("B"));
}

TEST_F(XmlAttributesTest, ReadCurrentElementOnly) {
  back->addInt("old", 1, false);
  IXMLReader* reader = readerOver("<other><int name='A' value='1'/></other>");
  ASSERT_TRUE(reader->read());
  EXPECT_FALSE(readInto(back, reader, true));
  // The old attribute is gone although the read failed: the set is emptied even when the element
  // does not match.
  EXPECT_EQ(0u, back->getAttributeCount());
  reader->drop();

  reader = readerOver("<scene><attributes><int name='A' value='1'/></attributes><int name='B' value='2'/></scene>");
  // The first read stops at scene and the second at attributes, where currentOnly needs the reader
  // to be.
  ASSERT_TRUE(reader->read());
  ASSERT_TRUE(reader->read());
  EXPECT_TRUE(readInto(back, reader, true));
  EXPECT_EQ(1u, back->getAttributeCount());
  ASSERT_TRUE(reader->read());  // the reader stands after the block
  EXPECT_EQ(std::wstring(L"int"), reader->getNodeName());
  reader->drop();
}

// The number of strings is the smaller of count and the number of XML attributes on the element,
// and never below zero. With name, count and value0 there are three attributes, so a count of
// 2000000000 yields three strings, the last two empty. Gaps such as a missing value1 also give
// empty strings, and a missing count gives none.
TEST_F(XmlAttributesTest, StringArraysAreBoundedByWhatTheElementHolds) {
  struct SCase {
    const char* xml;
    std::vector<std::wstring> strings;
  } cases[] = {
      {"<attributes><stringwarray name='A' count='2' value0='x' value1='y'/></attributes>", {L"x", L"y"}},
      {"<attributes><stringwarray name='A' count='1' value0='x' value1='y'/></attributes>", {L"x"}},
      {"<attributes><stringwarray name='A' count='3' value0='x' value2='z'/></attributes>", {L"x", L"", L"z"}},
      {"<attributes><stringwarray name='A' count='2000000000' value0='x'/></attributes>", {L"x", L"", L""}},
      {"<attributes><stringwarray name='A' count='-5' value0='x'/></attributes>", {}},
      {"<attributes><stringwarray name='A' value0='x'/></attributes>", {}},
      {"<attributes><stringwarray name='A' count='1e9'/></attributes>", {L"", L""}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.xml);
    IXMLReader* reader = readerOver(c.xml);
    readInto(back, reader);
    reader->drop();
    // The attribute must exist with its type even when the array is empty.
    ASSERT_EQ(EAVT_STRINGWARRAY, back->getAttributeType("A"));
    core::vector<core::stringw> strings = back->getArray("A");
    ASSERT_EQ(c.strings.size(), strings.size());
    for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(c.strings[i], strings[i].c_str());
  }
}

TEST_F(XmlAttributesTest, EmptyNamedGroupsLandInTheirParent) {
  set->addInt("A", 1, false);
  set->push("");
  set->addInt("B", 2, false);
  set->pop();
  CMemoryWriteFile* file = writeSet(set, false);
  // B is written beside A with no group element around it, and without the header there is no
  // declaration line.
  EXPECT_EQ(std::wstring(L"<attributes>\n\t<int name=\"A\" value=\"1\" />\n\t<int name=\"B\" value=\"2\" />\n</attributes>\n"),
            decode(*file));
  file->drop();
  CXMLAttributesWriter nullWriter(nullptr, true, nullptr);
  // Writing without an XML writer does nothing and still reports success.
  EXPECT_TRUE(nullWriter.write(set));
}

// A file may nest groups far deeper than a recursive teardown could follow on the
// stack; clearing and destroying such a set must still work.
TEST_F(XmlAttributesTest, DeeplyNestedGroupsFromAFileAreTornDown) {
  // One call per level would need 200000 frames; at only 64 bytes each that is 12.8 MB, more than
  // the usual 8 MB stack.
  const int depth = 200000;
  std::string doc = "<attributes>";
  for (int i = 0; i < depth; ++i) doc += "<group name='g'>";
  // The groups are left open on purpose, so the set still stands in the deepest one when reading
  // ends.
  doc += "<int name='A' value='7'/></attributes>";
  IXMLReader* reader = readerOver(doc);
  EXPECT_TRUE(readInto(set, reader));
  reader->drop();
  EXPECT_EQ(7, set->getInt("A"));  // reading ended in the innermost group
  set->clear();
  // Clearing also has to move the current group back to the root, since the group it stood in no
  // longer exists.
  EXPECT_EQ(0u, set->getGroupsCount());
  EXPECT_TRUE(set->getGroupName().empty());

  reader = readerOver(doc);
  EXPECT_TRUE(readInto(back, reader));  // dropped by the fixture with every level in place
  reader->drop();
}
