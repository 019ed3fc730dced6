/*
 * Drives the XML writer into a memory file and compares what it emitted, decoded back to wide
 * text, with the exact expected document. A fixture test is a sequence of write calls followed by
 * one comparison of the whole buffer. The order of calls matters, because the writer keeps a count
 * of open elements and takes the tabs of a new line from it. The last test also passes the output
 * through iconv, xmllint and the engine's own reader, so agreement does not rest on expected
 * strings alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/CXMLWriter.h"
#include "io/IStrovaXMLReader.h"
#include "support/TempDataFolder.h"

using namespace strova;
using namespace strova::io;

namespace {

// The writer's bytes as wide text; every character must be four little-endian bytes.
std::wstring decode(const CMemoryWriteFile& file) {
  std::wstring out;
  EXPECT_EQ(0u, file.getBufferSize() % 4);
  const unsigned char* b = file.getBuffer();
  // The bound i + 3 keeps an incomplete last group from being read: 6 bytes yield one character,
  // and the size check above reports the rest.
  for (unsigned i = 0; i + 3 < file.getBufferSize(); i += 4)
    out += wchar_t(uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 |
                   uint32_t(b[i + 3]) << 24);
  return out;
}

struct XmlWriterTest : ::testing::Test {
  CMemoryWriteFile* file = new CMemoryWriteFile(64);
  IXMLWriter* writer = new CXMLWriter(file);
  ~XmlWriterTest() override {
    // The writer goes first, while the file it was given is still held here.
    writer->drop();
    file->drop();
  }
};

}  // namespace

TEST_F(XmlWriterTest, HeaderElementAndClosingTag) {
  writer->writeXMLHeader();
  writer->writeElement(L"a", false, L"v", L"x<\"y");
  writer->writeLineBreak();
  writer->writeClosingTag(L"a");
  const unsigned char* b = file->getBuffer();
  ASSERT_GE(file->getBufferSize(), 4u);
  // FF FE 00 00 is U+FEFF in four little-endian bytes, so the decoded text below starts with that
  // character.
  EXPECT_EQ(0xFF, b[0]);
  EXPECT_EQ(0xFE, b[1]);
  EXPECT_EQ(0x00, b[2]);
  EXPECT_EQ(0x00, b[3]);
  EXPECT_EQ(std::wstring(L"\xFEFF<?xml version=\"1.0\"?>\n<a v=\"x&lt;&quot;y\">\n</a>"), decode(*file));
}

TEST_F(XmlWriterTest, IndentationFollowsOpenElements) {
  writer->writeElement(L"a");
  writer->writeLineBreak();
  writer->writeElement(L"b");
  writer->writeLineBreak();
  // A pair with a null name or a null value is left out and the pairs after it are still written,
  // so k follows n directly. Being an empty element, c leaves the depth alone, and t gets the same
  // two tabs.
  writer->writeElement(L"c", true, L"n", L"1", nullptr, L"skipped", L"m", nullptr, L"k", L"2");
  writer->writeLineBreak();
  writer->writeElement(L"t");
  writer->writeText(L"it's <text> & \"more\"");
  // No line break came after the opening tag, so the closing tag follows the text without tabs.
  writer->writeClosingTag(L"t");
  writer->writeLineBreak();
  writer->writeClosingTag(L"b");
  writer->writeLineBreak();
  writer->writeClosingTag(L"a");
  EXPECT_EQ(std::wstring(L"<a>\n"
                         L"\t<b>\n"
                         L"\t\t<c n=\"1\" k=\"2\" />\n"
                         L"\t\t<t>it's &lt;text&gt; &amp; &quot;more&quot;</t>\n"
                         L"\t</b>\n"
                         L"</a>"),
            decode(*file));
}

TEST_F(XmlWriterTest, ListsCommentsAndUnbalancedClosingTags) {
  // Three names meet two values: the shorter list sets the number of attributes, and c is not
  // written.
  core::vector<core::stringw> names = {L"a", L"b", L"c"};
  core::vector<core::stringw> values = {L"1", L"2"};
  writer->writeElement(L"e", true, names, values);
  writer->writeComment(L"x > y");
  writer->writeClosingTag(L"p");
  writer->writeClosingTag(L"q");  // count is negative now: no tabs
  // A null name or text writes nothing at all, so the expected string ends at the closing tag of
  // q.
  writer->writeElement(nullptr);
  writer->writeText(nullptr);
  writer->writeComment(nullptr);
  writer->writeClosingTag(nullptr);
  EXPECT_EQ(std::wstring(L"<e a=\"1\" b=\"2\" /><!--x &gt; y--></p></q>"), decode(*file));
}

TEST(XmlWriter, NullFileAcceptsEverything) {
  // There is nothing to compare here: the test passes when none of the calls, nor the final drop,
  // needs a file.
  IXMLWriter* writer = new CXMLWriter(nullptr);
  writer->writeXMLHeader();
  writer->writeElement(L"a", false, L"b", L"c");
  writer->writeText(L"t");
  writer->writeComment(L"c");
  writer->writeClosingTag(L"a");
  writer->writeLineBreak();
  writer->drop();
}

// The writer's output, converted from UTF-32LE by iconv, is well-formed for xmllint, and
// the wide reader reads back what was written.
TEST(XmlWriter, OutputIsWellFormedXmlAndReadsBack) {
  CMemoryWriteFile* file = new CMemoryWriteFile(64);
  IXMLWriter* writer = new CXMLWriter(file);
  writer->writeXMLHeader();
  writer->writeComment(L"written by the engine & checked");
  writer->writeLineBreak();
  writer->writeElement(L"attributes");
  writer->writeLineBreak();
  writer->writeElement(L"string", true, L"name", L"Quote \" amp & lt < gt >", L"value",
                       L"caf\u00e9 \u0141\u00f3d\u017a \u4e2d");
  writer->writeLineBreak();
  writer->writeElement(L"group", false, L"name", L"inner");
  writer->writeText(L"some <text>");
  writer->writeClosingTag(L"group");
  writer->writeLineBreak();
  writer->writeClosingTag(L"attributes");
  writer->writeLineBreak();

  kestrtest::TempDataFolder folder;
  folder.write("out.xml",
               std::vector<unsigned char>(file->getBuffer(), file->getBuffer() + file->getBufferSize()));
  EXPECT_EQ(0, kestrtest::runCommand("iconv -f UTF-32LE -t UTF-8 '" + folder.file("out.xml") + "' > '" +
                                     folder.file("out8.xml") + "'"));
  EXPECT_EQ(0, kestrtest::runCommand("xmllint --noout '" + folder.file("out8.xml") + "'"));

  // The reader works on the write file's own buffer, which is why that file is dropped last.
  IReadFile* in = createMemoryReadFile(file->getBuffer(), long(file->getBufferSize()), "x", false);
  IXMLReader* reader = createIXMLReader(in);
  in->drop();
  EXPECT_EQ(ETXF_UTF32_LE, reader->getSourceFormat());
  ASSERT_TRUE(reader->readToNextElement());
  EXPECT_EQ(std::wstring(L"attributes"), reader->getNodeName());
  ASSERT_TRUE(reader->readToNextElement());
  EXPECT_EQ(std::wstring(L"Quote \" amp & lt < gt >"), reader->getAttributeValue(L"name"));
  EXPECT_EQ(std::wstring(L"caf\u00e9 \u0141\u00f3d\u017a \u4e2d"), reader->getAttributeValue(L"value"));
  // This stops at group; the plain read that follows moves on to its text node, whose content
  // getNodeName returns.
  ASSERT_TRUE(reader->readToNextElement());
  ASSERT_TRUE(reader->read());
  EXPECT_EQ(EXNT_TEXT, reader->getNodeType());
  EXPECT_EQ(std::wstring(L"some <text>"), reader->getNodeName());
  reader->drop();
  writer->drop();
  file->drop();
}
