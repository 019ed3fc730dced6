/*
 * Feeds XML held in memory to the wide and the 8-bit reader and checks the nodes they report. Most
 * tests turn bytes into a memory file, the file into a reader and the reader's whole run into a
 * list of nodes, which is compared with a fixed list or with the list from another encoding. Names
 * and values are widened to 32-bit characters first, so that both readers can be held against the
 * same expectation. Tests about the state between two reads step the reader by hand and drop it
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "io/IStrovaXMLReader.h"
#include "support/TempDataFolder.h"
#include "support/XmlSamples.h"

using namespace strova::io;

namespace {

// A copy of what the reader reports at one node, independent of the reader's own strings. For
// text, comment and CDATA nodes the name holds the content, because the reader hands it out
// through getNodeName. Comparison includes the order of the attributes.
struct SNode {
  int type;
  std::u32string name;
  bool empty;
  std::vector<std::pair<std::u32string, std::u32string>> attributes;
  bool operator==(const SNode& o) const {
    return type == o.type && name == o.name && empty == o.empty && attributes == o.attributes;
  }
};

// Lets gtest print nodes when a comparison fails. Attributes are only counted, so two nodes that
// print alike can still differ in an attribute's name or value.
std::ostream& operator<<(std::ostream& os, const SNode& n) {
  os << "{" << n.type << " '";
  for (char32_t c : n.name) os << (c < 128 && c >= 32 ? char(c) : '?');
  os << "' empty=" << n.empty << " attrs=" << n.attributes.size() << "}";
  return os;
}

// Widens unit by unit without decoding: a UTF-8 sequence of two bytes gives two characters. Null
// gives an empty string, so the result does not tell the two apart.
template <typename C>
std::u32string toU32(const C* s) {
  std::u32string out;
  if (!s) return out;
  for (; *s; ++s) {
    // Going through unsigned char keeps byte 0xE9 as 0xE9; where char is signed, a direct
    // conversion would give 0xFFFFFFE9.
    if (sizeof(C) == 1)
      out += char32_t(static_cast<unsigned char>(*s));
    else
      out += char32_t(uint32_t(*s));
  }
  return out;
}

std::u32string u32(const char* ascii) { return toU32(ascii); }

// Works for both reader types and uses the reader up. It does not drop it; that stays with the
// caller.
template <typename Reader>
std::vector<SNode> readAll(Reader* reader) {
  std::vector<SNode> nodes;
  while (reader->read()) {
    // Name and attributes are copied before the next read moves the reader on.
    SNode n{reader->getNodeType(), toU32(reader->getNodeName()), reader->isEmptyElement(), {}};
    for (int i = 0; i < reader->getAttributeCount(); ++i)
      n.attributes.push_back({toU32(reader->getAttributeName(i)), toU32(reader->getAttributeValue(i))});
    nodes.push_back(n);
  }
  return nodes;
}

// The length is passed on its own, so documents may contain zero bytes; the spare byte at the end
// is not counted in it.
IReadFile* memoryFile(const std::string& bytes) {
  unsigned char* block = new unsigned char[bytes.size() + 1];
  std::copy(bytes.begin(), bytes.end(), block);
  return createMemoryReadFile(block, long(bytes.size()), "doc.xml", true);
}

// The file reference is given up here and the reader's passes to the caller.
IXMLReader* wideReader(const std::string& bytes) {
  IReadFile* file = memoryFile(bytes);
  IXMLReader* reader = createIXMLReader(file);
  file->drop();
  return reader;
}

IXMLReaderUTF8* narrowReader(const std::string& bytes) {
  IReadFile* file = memoryFile(bytes);
  IXMLReaderUTF8* reader = createIXMLReaderUTF8(file);
  file->drop();
  return reader;
}

std::vector<SNode> wideNodes(const std::string& bytes) {
  IXMLReader* reader = wideReader(bytes);
  std::vector<SNode> nodes = readAll(reader);
  reader->drop();
  return nodes;
}

std::vector<SNode> narrowNodes(const std::string& bytes) {
  IXMLReaderUTF8* reader = narrowReader(bytes);
  std::vector<SNode> nodes = readAll(reader);
  reader->drop();
  return nodes;
}

// Converts UTF-8 text with iconv; the output bytes.
std::string iconvTo(const std::string& utf8, const std::string& encoding) {
  kestrtest::TempDataFolder folder;
  folder.write("in.txt", utf8);
  const std::string cmd = "iconv -f UTF-8 -t " + encoding + " '" + folder.file("in.txt") + "' > '" +
                          folder.file("out.txt") + "'";
  // A gtest ASSERT cannot be used in a function that returns a value, so a failed conversion is
  // recorded and the test goes on.
  EXPECT_EQ(0, kestrtest::runCommand(cmd));
  std::vector<unsigned char> out = folder.read("out.txt");
  return std::string(out.begin(), out.end());
}

// U+FEFF in UTF-8. Converted to UTF-16LE it becomes FF FE, the mark by which the reader knows the
// encoding.
const std::string kBom = "\xEF\xBB\xBF";

}  // namespace

TEST(XmlReader, SampleDocumentNodeSequence) {
  std::vector<SNode> nodes = wideNodes(kestrtest::sampleXmlDocument());
  typedef std::vector<std::pair<std::u32string, std::u32string>> A;
  // A doctype comes out as a comment that has lost two characters after the '!' and three at the
  // end: "<!DOCTYPE scene>" gives "CTYPE sce". An element closed by "/>" gives a start node
  // flagged empty and then an end node, while a start tag directly followed by its end tag gives
  // the same pair without the flag.
  std::vector<SNode> expected = {
      {EXNT_UNKNOWN, u32(""), false, {}},
      {EXNT_COMMENT, u32("CTYPE sce"), false, {}},
      {EXNT_COMMENT, u32(" a scene with a <b>tag</b> in the comment "), false, {}},
      {EXNT_ELEMENT, u32("scene"), false, A{{u32("name"), u32("first")}, {u32("version"), u32("2")}}},
      {EXNT_ELEMENT, u32("node"), true,
       A{{u32("type"), u32("mesh")}, {u32("id"), u32("7")}, {u32("pos"), u32("1.5, 2, -3")}}},
      {EXNT_ELEMENT_END, u32("node"), false, {}},
      {EXNT_TEXT, u32("\n\t\t"), false, {}},
      {EXNT_ELEMENT, u32("node"), true,
       A{{u32("type"), u32("light")}, {u32("color"), u32("ff&80<00>")}, {u32("note"), u32("\"hi'")}}},
      {EXNT_ELEMENT_END, u32("node"), false, {}},
      {EXNT_ELEMENT, u32("text"), false, {}},
      {EXNT_TEXT, u32("Fish & chips &unknown; <here>"), false, {}},
      {EXNT_ELEMENT_END, u32("text"), false, {}},
      {EXNT_CDATA, u32("raw <data> & stuff"), false, {}},
      {EXNT_ELEMENT, u32("empty"), false, {}},
      {EXNT_ELEMENT_END, u32("empty"), false, {}},
      // The processing instruction leaves the name as it was.
      {EXNT_UNKNOWN, u32("empty"), false, {}},
      {EXNT_ELEMENT, u32("deep"), false, {}},
      {EXNT_ELEMENT, u32("deeper"), false, A{{u32("a"), u32("1")}}},
      {EXNT_ELEMENT, u32("deepest"), true, {}},
      {EXNT_ELEMENT_END, u32("deepest"), false, {}},
      {EXNT_ELEMENT_END, u32("deeper"), false, {}},
      {EXNT_ELEMENT_END, u32("deep"), false, {}},
      {EXNT_TEXT, u32("\n  \r\n"), false, {}},
      {EXNT_ELEMENT_END, u32("scene"), false, {}},
  };
  EXPECT_EQ(expected, nodes);
  EXPECT_EQ(expected, narrowNodes(kestrtest::sampleXmlDocument()));
}

TEST(XmlReader, EveryEncodingWithMarkGivesTheSameNodes) {
  const std::string doc = kestrtest::sampleXmlDocument();
  // The expected nodes come from the 8-bit text without a mark, because a UTF-8 mark would add a
  // text node of its own.
  const std::vector<SNode> wide8 = wideNodes(doc);
  const std::vector<SNode> narrow8 = narrowNodes(doc);
  ASSERT_FALSE(wide8.empty());
  struct SCase {
    const char* encoding;
    bool addMark;
    E_TEXT_FORMAT format;
  } cases[] = {
      {"UTF-16LE", true, ETXF_UTF16_LE}, {"UTF-16BE", true, ETXF_UTF16_BE},
      {"UTF-32LE", true, ETXF_UTF32_LE}, {"UTF-32BE", true, ETXF_UTF32_BE},
      {"UTF-32", false, ETXF_UTF32_BE},  // iconv writes its own mark
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.encoding);
    const std::string bytes = iconvTo((c.addMark ? kBom : "") + doc, c.encoding);
    IXMLReader* wide = wideReader(bytes);
    EXPECT_EQ(wide8, readAll(wide));
    // Plain "UTF-32" leaves the byte order to iconv, so either order is accepted and the format in
    // the table row is not compared.
    if (std::string(c.encoding) == "UTF-32")
      EXPECT_TRUE(wide->getSourceFormat() == ETXF_UTF32_BE || wide->getSourceFormat() == ETXF_UTF32_LE);
    else
      EXPECT_EQ(c.format, wide->getSourceFormat());
    // The parser format follows the reader's character type and stays the same whatever the source
    // encoding was.
    EXPECT_EQ(ETXF_UTF32_LE, wide->getParserFormat());
    wide->drop();
    IXMLReaderUTF8* narrow = narrowReader(bytes);
    EXPECT_EQ(narrow8, readAll(narrow));
    EXPECT_EQ(ETXF_UTF8, narrow->getParserFormat());
    narrow->drop();
  }
}

// A document of many read pieces (the reader converts the source as it reads it) gives
// the nodes of its 8-bit form in every encoding; a zero unit far into it still ends it.
TEST(XmlReader, LongDocumentsReadInPiecesGiveTheSameNodes) {
  std::string doc = "<root>";
  // An item takes about 47 bytes, so 300 KiB hold some 6500 of them. Each gives three nodes, and
  // the single line break after it is too short to be reported, which puts the total well above
  // the 15000 checked below.
  for (int i = 0; doc.size() < 300 * 1024; ++i)
    doc += "<item id=\"" + std::to_string(i) + "\" name=\"n" + std::to_string(i * 7) + "\">text " +
           std::to_string(i) + "</item>\n";
  doc += "</root>";
  const std::vector<SNode> wide8 = wideNodes(doc);
  const std::vector<SNode> narrow8 = narrowNodes(doc);
  ASSERT_GT(wide8.size(), 15000u);
  EXPECT_EQ(u32("root"), wide8.back().name);
  for (const char* encoding : {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"}) {
    SCOPED_TRACE(encoding);
    const std::string bytes = iconvTo(kBom + doc, encoding);
    EXPECT_EQ(wide8, wideNodes(bytes));
    EXPECT_EQ(narrow8, narrowNodes(bytes));
    // Half a unit at the end is no unit; a zero unit ends the text where it stands.
    EXPECT_EQ(wide8, wideNodes(bytes + std::string(1, '\x01')));
    const size_t unit = std::string(encoding).find("32") != std::string::npos ? 4 : 2;
    // Rounds the middle down to a unit boundary: with 1003 bytes and a unit of 4, 501 / 4 * 4 is
    // 500. Off the boundary, the zeros would spread over two units and might not form a zero unit.
    const size_t cut = bytes.size() / 2 / unit * unit;
    std::string zeroed = bytes;
    std::fill(zeroed.begin() + long(cut), zeroed.begin() + long(cut + unit), '\0');
    const std::vector<SNode> head = wideNodes(zeroed);
    EXPECT_GT(head.size(), 1000u);
    EXPECT_LT(head.size(), wide8.size());
    // The last node of the shortened run is left out, since the cut may have fallen inside it.
    EXPECT_TRUE(std::equal(head.begin(), head.end() - 1, wide8.begin()));
  }
}

TEST(XmlReader, NarrowReaderKeepsLowByteOfWideCharacters) {
  // U+0141 (L with stroke) and U+00E9: the wide reader keeps them, the 8-bit one keeps
  // only their low bytes.
  const std::string doc = kBom + "<a v=\"\xC5\x81\xC3\xA9\"/>";
  const std::string bytes = iconvTo(doc, "UTF-16LE");
  std::vector<SNode> wide = wideNodes(bytes);
  // Two nodes, as the empty element also reports its end.
  ASSERT_EQ(2u, wide.size());
  EXPECT_EQ(std::u32string({char32_t(0x141), char32_t(0xE9)}), wide[0].attributes[0].second);
  std::vector<SNode> narrow = narrowNodes(bytes);
  ASSERT_EQ(2u, narrow.size());
  // 0x141 loses its high byte and becomes 0x41, while 0xE9 fits in one byte and stays.
  EXPECT_EQ(std::u32string({char32_t(0x41), char32_t(0xE9)}), narrow[0].attributes[0].second);
}

TEST(XmlReader, Utf8MarkIsPartOfTheFirstTextAndBytesAreSignExtended) {
  IXMLReader* reader = wideReader(kBom + "<a/>");
  ASSERT_TRUE(reader->read());
  EXPECT_EQ(EXNT_TEXT, reader->getNodeType());
  // The mark does not change the detected format: the source still counts as plain 8-bit text, and
  // the three bytes reach the parser as characters.
  EXPECT_EQ(ETXF_ASCII, reader->getSourceFormat());
  const wchar_t* text = reader->getNodeName();
  EXPECT_EQ(wchar_t(-17), text[0]);  // 0xEF taken as a signed byte
  // 0xBB is 187, and 187 - 256 is -69; in the same way 0xBF gives -65.
  EXPECT_EQ(wchar_t(-69), text[1]);
  EXPECT_EQ(wchar_t(-65), text[2]);
  EXPECT_EQ(0, text[3]);
  ASSERT_TRUE(reader->read());
  EXPECT_EQ(EXNT_ELEMENT, reader->getNodeType());
  reader->drop();
}

// White space of one or two characters is dropped and three or more are reported: "\n\t" and the
// single space vanish, "\n\t\t" stays. The lone "x" shows that the limit applies to white space
// only.
TEST(XmlReader, ShortWhiteSpaceBetweenElementsIsSkipped) {
  std::vector<SNode> nodes = wideNodes("<a>\n\t<b/>\n\t\t<c/> <d/>x<e/></a>");
  std::vector<std::pair<int, std::u32string>> seen;
  for (const SNode& n : nodes) seen.push_back({n.type, n.name});
  std::vector<std::pair<int, std::u32string>> expected = {
      {EXNT_ELEMENT, u32("a")},     {EXNT_ELEMENT, u32("b")},      {EXNT_ELEMENT_END, u32("b")},
      {EXNT_TEXT, u32("\n\t\t")},   {EXNT_ELEMENT, u32("c")},      {EXNT_ELEMENT_END, u32("c")},
      {EXNT_ELEMENT, u32("d")},     {EXNT_ELEMENT_END, u32("d")},  {EXNT_TEXT, u32("x")},
      {EXNT_ELEMENT, u32("e")},     {EXNT_ELEMENT_END, u32("e")},  {EXNT_ELEMENT_END, u32("a")},
  };
  EXPECT_EQ(expected, seen);
}

TEST(XmlReader, EmptyElementReportsStartThenEnd) {
  IXMLReader* reader = wideReader("<a x='1' y=\"2\"/><b/>");
  ASSERT_TRUE(reader->read());
  EXPECT_EQ(EXNT_ELEMENT, reader->getNodeType());
  EXPECT_EQ(std::wstring(L"a"), reader->getNodeName());
  EXPECT_EQ(2, reader->getAttributeCount());
  EXPECT_TRUE(reader->isEmptyElement());
  ASSERT_TRUE(reader->read());
  EXPECT_EQ(EXNT_ELEMENT_END, reader->getNodeType());
  // The end node keeps the element's name, but the attributes and the empty flag belong to the
  // start node alone and must be read before moving on.
  EXPECT_EQ(std::wstring(L"a"), reader->getNodeName());
  EXPECT_EQ(0, reader->getAttributeCount());
  EXPECT_FALSE(reader->isEmptyElement());
  ASSERT_TRUE(reader->read());
  EXPECT_EQ(std::wstring(L"b"), reader->getNodeName());
  reader->drop();
}

// Only the five named entities are replaced. Unknown names, numeric references and an '&' without
// its ';' stay as they are. Replacement is a single pass, so "&amp;amp;" becomes "&amp;" and not
// "&".
TEST(XmlReader, EntityReplacement) {
  struct SCase {
    const char* value;
    const char* expected;
  } cases[] = {
      {"x&lt;y", "x<y"},
      {"x&lt;yz", "x<yz"},
      {"&unknown;", "&unknown;"},
      {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
      {"&amp;amp;", "&amp;"},
      {"a&", "a&"},
      {"a&lt", "a&lt"},
      {"&#65;", "&#65;"},
      {"&&lt;", "&<"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    // Each value is used both as an attribute and as text, since both must follow the same rules.
    // None of the values is blank, so the text node is there in every case.
    std::vector<SNode> nodes = wideNodes(std::string("<a v=\"") + c.value + "\">" + c.value + "</a>");
    ASSERT_EQ(3u, nodes.size());
    EXPECT_EQ(u32(c.expected), nodes[0].attributes[0].second);
    EXPECT_EQ(u32(c.expected), nodes[1].name);
  }
}

TEST(XmlReader, NumericAttributeQueries) {
  // Indexes follow the order in the tag, so f is 0 and k is 5.
  IXMLReader* reader = wideReader("<a f='1.5e2' g='1e5' h='-0.25' i='-2.9' j='junk' k='+3'/>");
  ASSERT_TRUE(reader->read());
  EXPECT_FLOAT_EQ(150.0f, reader->getAttributeValueAsFloat(L"f"));
  EXPECT_FLOAT_EQ(150.0f, reader->getAttributeValueAsFloat(0));
  EXPECT_FLOAT_EQ(100000.0f, reader->getAttributeValueAsFloat(L"g"));
  EXPECT_FLOAT_EQ(100000.0f, reader->getAttributeValueAsFloat(1));
  EXPECT_FLOAT_EQ(-0.25f, reader->getAttributeValueAsFloat(L"h"));
  EXPECT_FLOAT_EQ(-0.25f, reader->getAttributeValueAsFloat(2));
  // Conversion to int cuts toward zero: -2.9 gives -2, not -3.
  EXPECT_EQ(-2, reader->getAttributeValueAsInt(L"i"));
  EXPECT_EQ(-2, reader->getAttributeValueAsInt(3));
  EXPECT_EQ(0, reader->getAttributeValueAsInt(L"j"));
  EXPECT_EQ(3, reader->getAttributeValueAsInt(L"k"));  // strtod reads '+'
  EXPECT_EQ(0, reader->getAttributeValueAsInt(5));     // the fast reader does not
  // An unknown name or an index outside 0 to 5 gives zero, the same as unreadable text, so a
  // caller cannot tell these apart by the result.
  EXPECT_EQ(0.0f, reader->getAttributeValueAsFloat(L"missing"));
  EXPECT_EQ(0.0f, reader->getAttributeValueAsFloat(6));
  EXPECT_EQ(0, reader->getAttributeValueAsInt(-1));
  reader->drop();
}

TEST(XmlReader, AttributeLookups) {
  IXMLReaderUTF8* reader = narrowReader("<a x='1' x='2' X='3'/>");
  ASSERT_TRUE(reader->read());
  EXPECT_STREQ("1", reader->getAttributeValue("x"));  // the first of that name
  EXPECT_STREQ("3", reader->getAttributeValue("X"));
  // A missing or null name gives a null pointer here and an empty string from the Safe variant. An
  // index outside 0 to 2 gives null as well.
  EXPECT_EQ(nullptr, reader->getAttributeValue("y"));
  EXPECT_EQ(nullptr, reader->getAttributeValue(static_cast<const char*>(nullptr)));
  EXPECT_STREQ("", reader->getAttributeValueSafe("y"));
  EXPECT_STREQ("", reader->getAttributeValueSafe(nullptr));
  EXPECT_EQ(nullptr, reader->getAttributeName(3));
  EXPECT_EQ(nullptr, reader->getAttributeName(-1));
  EXPECT_EQ(nullptr, reader->getAttributeValue(3));
  EXPECT_STREQ("X", reader->getAttributeName(2));
  EXPECT_STREQ(reader->getNodeName(), reader->getNodeData());
  reader->drop();
}

// Moves past comments and text to the next start of an element, and returns false when the input
// ends without one.
TEST(XmlReader, ReadToNextElement) {
  IXMLReader* reader = wideReader("<!-- one --><!-- two -->");
  EXPECT_FALSE(reader->readToNextElement());
  reader->drop();
  reader = wideReader("<!-- one -->text<a/>");
  EXPECT_TRUE(reader->readToNextElement());
  EXPECT_EQ(std::wstring(L"a"), reader->getNodeName());
  reader->drop();
}

// CDATA skips eight characters unchecked; comments drop two characters after the '!'
// and the last three.
TEST(XmlReader, CdataAndCommentQuirks) {
  struct SCase {
    const char* text;
    int type;
    const char* name;
  } cases[] = {
      {"<![XXXXXXcontent]]><a/>", EXNT_CDATA, "content"},
      {"<![CDATA[]]><a/>", EXNT_CDATA, ""},
      {"<![CDATA[never ends", EXNT_CDATA, ""},
      {"<![CDA", EXNT_CDATA, ""},
      {"<!---->", EXNT_COMMENT, ""},
      {"<!>", EXNT_COMMENT, ""},
      {"<!-- <a><b> -->", EXNT_COMMENT, " <a><b> "},
      {"<!ab>", EXNT_COMMENT, ""},
      {"<!-- open", EXNT_COMMENT, " open"},
      {"<!", EXNT_COMMENT, ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<SNode> nodes = wideNodes(c.text);
    // Stops the test before nodes[0] is used; whatever follows the first node is not compared.
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(c.type, nodes[0].type);
    EXPECT_EQ(u32(c.name), nodes[0].name);
  }
}

// Text that ends inside a construct gives the node read so far, then the end.
TEST(XmlReader, TruncatedInputEndsTheParse) {
  struct SCase {
    const char* text;
    std::vector<std::pair<int, const char*>> nodes;
    // Counts only attributes whose value was closed: "c='2" without its second quote is not one.
    // Text is reported only if a '<' follows it, so trailing text gives no node.
    size_t attributes;
  } cases[] = {
      {"<a b='1' c='2", {{EXNT_ELEMENT, "a"}}, 1},
      {"<a b='1' c", {{EXNT_ELEMENT, "a"}}, 1},
      {"<a b='1' c=", {{EXNT_ELEMENT, "a"}}, 1},
      {"<abc", {{EXNT_ELEMENT, "abc"}}, 0},
      {"<", {{EXNT_ELEMENT, ""}}, 0},
      {"<a></a", {{EXNT_ELEMENT, "a"}, {EXNT_ELEMENT_END, "a"}}, 0},
      {"<?xml", {{EXNT_UNKNOWN, ""}}, 0},
      {"<a/>trailing text", {{EXNT_ELEMENT, "a"}, {EXNT_ELEMENT_END, "a"}}, 0},
      {"only text", {}, 0},
      {"<a name/>", {{EXNT_ELEMENT, "a"}}, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    IXMLReader* reader = wideReader(c.text);
    size_t i = 0;
    while (reader->read()) {
      // Must stop the test, because i indexes the expected nodes right after it.
      ASSERT_LT(i, c.nodes.size());
      EXPECT_EQ(c.nodes[i].first, reader->getNodeType());
      EXPECT_EQ(u32(c.nodes[i].second), toU32(reader->getNodeName()));
      if (i == 0) {
        EXPECT_EQ(int(c.attributes), reader->getAttributeCount());
      }
      ++i;
    }
    EXPECT_EQ(c.nodes.size(), i);
    // After the end, further reads keep returning false.
    EXPECT_FALSE(reader->read());
    reader->drop();
  }
}

TEST(XmlReader, NameEndingInSlashMarksEmpty) {
  std::vector<SNode> nodes = wideNodes("<a/><b / x='1'><c x='1'/>");
  // Three elements with a start and an end node each, so the start nodes are at 0, 2 and 4.
  ASSERT_EQ(6u, nodes.size());
  EXPECT_EQ(u32("a"), nodes[0].name);
  EXPECT_TRUE(nodes[0].empty);
  EXPECT_EQ(u32("b"), nodes[2].name);
  EXPECT_TRUE(nodes[2].empty);
  EXPECT_TRUE(nodes[2].attributes.empty());  // parsing of the tag stops at '/'
  EXPECT_TRUE(nodes[4].empty);
  EXPECT_EQ(1u, nodes[4].attributes.size());
}

TEST(XmlReader, EmptyAndUnreadableSources) {
  EXPECT_EQ(nullptr, createIXMLReader(nullptr));
  EXPECT_EQ(nullptr, createIXMLReaderUTF8(nullptr));
  // The sizes are given separately because two of the texts contain zero bytes, where a C string
  // would stop. The last one begins with a zero, which ends the document before its first element.
  const char* const texts[] = {"", "\xFF\xFE", "\xFE\xFF", "\xFF\xFE\x00\x00", "\x00<a/>"};
  const size_t sizes[] = {0, 2, 2, 4, 5};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    IXMLReader* reader = wideReader(std::string(texts[i], sizes[i]));
    // Only a null file gives a null reader; an empty one gives a reader that has no nodes.
    ASSERT_NE(nullptr, reader);
    EXPECT_EQ(EXNT_NONE, reader->getNodeType());
    EXPECT_FALSE(reader->read());
    EXPECT_FALSE(reader->read());
    reader->drop();
  }
}

TEST(XmlReader, UnitsAfterAZeroUnitAreNotRead) {
  // The length 2 is needed, or the string made from the literal would be empty. The two bytes form
  // one zero unit of UTF-16, and the text behind it is valid, so only the zero can be what ends
  // the parse.
  const std::string bytes = iconvTo(kBom + "<a/>", "UTF-16LE") + std::string("\0\0", 2) +
                            iconvTo("<b/>", "UTF-16LE");
  std::vector<SNode> nodes = wideNodes(bytes);
  ASSERT_EQ(2u, nodes.size());
  EXPECT_EQ(u32("a"), nodes[0].name);
}
