// The small XML reader: its grammar's cases, trees of RSS fixtures against Python's
// xml.etree and xmllint, the writer, the feed records and the HTML trimming.
#include <gtest/gtest.h>

#include <string>

#include "online/xml/RssFeed.h"
#include "online/xml/XmlNode.h"
#include "support/RssWriter.h"
#include "support/StackThread.h"
#include "support/TempDataFolder.h"

namespace {

bool load(slim::XmlDocument& doc, const std::string& text) { return doc.loadFromMemory(text.data(), text.size()); }

// The tree as one line: name[attr=value,...](value){children}, comments as !name.
std::string shape(const slim::XmlNode* node) {
  std::string out;
  for (const slim::XmlNode* child : node->children()) {
    if (child->getType() == slim::COMMENT) {
      out += "!" + child->getName() + ";";
      continue;
    }
    out += child->getName();
    if (!child->attributes().empty()) {
      out += "[";
      for (const slim::XmlAttribute* a : child->attributes()) out += a->name + "=" + a->value + ",";
      out += "]";
    }
    if (!child->getValue().empty()) out += "(" + child->getValue() + ")";
    if (child->hasChild()) out += "{" + shape(child) + "}";
    out += ";";
  }
  return out;
}

TEST(SlimXml, GrammarCases) {
  const struct {
    std::string text;
    bool complete;
    std::string tree;
  } cases[] = {
      {R"(<a x="1" y = "two"><b>hi</b><c/></a>)", true, "a[x=1,y=two,]{b(hi);c;};"},
      {"<a><b>hi</b>", false, "a{b(hi);};"},
      {"<a>text<b/>more</a>", true, "a{b;};"},
      {"<a></a></b>", false, "a;"},
      {"<!DOCTYPE rss><r/>", true, "!CTYPE r;r;"},
      {"<a>&amp; x</a>", true, "a(&amp; x);"},
      {"<?xml version=\"1.0\"?><a><!-- c --></a>", true, "a{! c ;};"},
      {"<a><!x></a>", false, "a;"},
      // Single quotes are no quotes, tabs no separators, a stray "=" names nothing.
      {"<a b='1' = \"v\"\tc=\"2\"/>", true, "a[b=v,\tc=2,];"},
      {"<a = \"x\"/>", true, "a[=x,];"},
      {"<a k=\"v/>", true, "a;"},
      {"<a>x<", false, "a;"},
      {"<a><></a>", false, "a;"},
  };
  for (const auto& c : cases) {
    slim::XmlDocument doc;
    EXPECT_EQ(load(doc, c.text), c.complete) << c.text;
    EXPECT_EQ(shape(&doc), c.tree) << c.text;
  }
}

TEST(SlimXml, ShortTextsAndByteOrderMarksAreRefused) {
  const std::string refused[] = {"<a", std::string("\xEF\xBB\xBF<a/>"), std::string("\xFE\xFF<a/>"),
                                 std::string("\xFF\xFE<a/>")};
  for (const std::string& text : refused) {
    slim::XmlDocument doc;
    ASSERT_TRUE(load(doc, "<old/>"));
    EXPECT_FALSE(load(doc, text));
    EXPECT_FALSE(doc.hasChild()) << "the children are cleared first";
  }
  slim::XmlDocument doc;
  EXPECT_FALSE(doc.loadFromFile("feed.xml"));
  EXPECT_FALSE(doc.loadFromStream(nullptr));
  EXPECT_TRUE(doc.save("feed.xml", 0));
}

// How many elements deep the tree goes, counted without recursion along the first children.
size_t elementDepth(const slim::XmlNode* node) {
  size_t depth = 0;
  while (node->hasChild()) {
    node = node->children().front();
    if (node->getType() == slim::ELEMENT) ++depth;
  }
  return depth;
}

std::string repeated(const std::string& part, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += part;
  return out;
}

// Deep texts read, written and freed on a thread with the render thread's 1 MB stack: up to
// the bound they are read whole, one open element more is refused with the tree cut at the
// bound, and a reply-sized text of nothing but opening tags (63 KB, 21504 levels) is
// refused the same way instead of running off the stack.
TEST(SlimXml, NestingIsBoundedOnASmallStack) {
  const size_t bound = slim::XmlDocument::kMaxDepth;
  const struct {
    std::string text;
    bool complete;
    size_t depth;
  } cases[] = {
      {repeated("<a>", bound) + repeated("</a>", bound), true, bound},
      {repeated("<a>", bound) + "<leaf/>" + repeated("</a>", bound), true, bound + 1},
      {repeated("<a>", bound + 1) + repeated("</a>", bound + 1), false, bound},
      {"<rss><channel>" + repeated("<a>", (63 * 1024 - 14) / 3), false, bound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    bool complete = !c.complete;
    size_t depth = 0;
    size_t written = 0;
    ASSERT_TRUE(kestrtest::runWithStack(1 << 20, [&] {
      slim::XmlDocument doc;
      complete = load(doc, c.text);
      depth = elementDepth(&doc);
      std::string out;
      doc.writeNode(out, -1);
      written = out.size();
    }));
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(depth, c.depth);
    EXPECT_GT(written, 0u);
  }
}

// Trees built by hand far deeper than a text may make are freed without recursion too:
// by clearChild, and by the document's destructor.
TEST(SlimXml, DeepTreesAreFreedOnASmallStack) {
  ASSERT_TRUE(kestrtest::runWithStack(1 << 20, [] {
    slim::XmlDocument doc;
    for (const char* name : {"a", "b"}) {
      slim::XmlNode* node = &doc;
      for (int i = 0; i < 200000; ++i) {
        node->addAttribute("k", "v");
        node = node->addChild(name, slim::ELEMENT);
      }
    }
    slim::XmlNode* a = doc.findChild("a");
    ASSERT_NE(a, nullptr);
    a->clearChild();
    EXPECT_FALSE(a->hasChild());
    EXPECT_EQ(elementDepth(&doc), 1u);
  }));
}

TEST(SlimXml, WriterUsesTabsAndCrLf) {
  slim::XmlDocument doc;
  slim::XmlNode* a = doc.addChild("a", slim::ELEMENT);
  a->addAttribute("k", "v");
  a->addChild("b", slim::ELEMENT)->setValue("x");
  a->addChild(" note ", slim::COMMENT);
  a->addChild("e", slim::ELEMENT);
  EXPECT_EQ(doc.addChild("d", slim::DOCUMENT), nullptr);
  std::string out;
  doc.writeNode(out, -1);
  EXPECT_EQ(out, "<a k=\"v\">\r\n\t<b>x</b>\r\n\t<!-- note -->\r\n\t<e/>\r\n</a>\r\n");
  slim::XmlDocument back;
  EXPECT_TRUE(load(back, out));
  EXPECT_EQ(shape(&back), "a[k=v,]{b(x);! note ;e;};");
}

TEST(SlimXml, ChildWalksByName) {
  slim::XmlDocument doc;
  ASSERT_TRUE(load(doc, "<r><i>1</i><j/><i>2</i><i>3</i></r>"));
  const slim::XmlNode* r = doc.findChild("r");
  ASSERT_NE(r, nullptr);
  std::string seen;
  slim::XmlNode::NodeIterator at;
  for (const slim::XmlNode* i = r->findFirstChild("i", at); i != nullptr; i = r->findNextChild("i", at))
    seen += i->getValue();
  EXPECT_EQ(seen, "123");
  EXPECT_EQ(r->findChild("k"), nullptr);
  EXPECT_EQ(r->findAttribute("x"), nullptr);
}

// The fixture's tree as Python's xml.etree reads it, printed the way shape() prints ours,
// and xmllint's verdict on the same text.
TEST(SlimXml, RssFixtureMatchesPythonAndXmllint) {
  kestrtest::TempDataFolder folder;
  const std::string text = kestrtest::writeRss(kestrtest::sampleFeed());
  folder.write("feed.xml", text);
  EXPECT_EQ(kestrtest::runCommand("xmllint --noout '" + folder.file("feed.xml") + "'"), 0);
  const std::string script =
      "import sys, xml.etree.ElementTree as ET\n"
      "from xml.sax.saxutils import escape\n"
      "def shape(e):\n"
      "    out = ''\n"
      "    for c in e:\n"
      "        out += c.tag\n"
      "        if c.attrib: out += '[' + ''.join(k + '=' + v + ',' for k, v in c.attrib.items()) + ']'\n"
      "        if len(c) == 0 and c.text: out += '(' + escape(c.text) + ')'\n"
      "        if len(c): out += '{' + shape(c) + '}'\n"
      "        out += ';'\n"
      "    return out\n"
      "root = ET.parse(sys.argv[1]).getroot()\n"
      "r = root.tag + '[' + ''.join(k + '=' + v + ',' for k, v in root.attrib.items()) + ']{' + shape(root) + '};'\n"
      "open(sys.argv[2], 'w').write(r)\n";
  folder.write("shape.py", script);
  ASSERT_EQ(kestrtest::runCommand("/usr/bin/python3 '" + folder.file("shape.py") + "' '" + folder.file("feed.xml") +
                                  "' '" + folder.file("shape.txt") + "'"),
            0);
  const std::vector<unsigned char> expected = folder.read("shape.txt");
  slim::XmlDocument doc;
  ASSERT_TRUE(load(doc, text));
  // Our reader keeps the white space between elements as no value (parents have children),
  // and the declaration is skipped, so the shapes compare directly.
  EXPECT_EQ(shape(&doc), std::string(expected.begin(), expected.end()));
}

TEST(RssFeed, ChannelsAndItemsInDocumentOrder) {
  const std::string text = kestrtest::writeRss(kestrtest::sampleFeed());
  slim::XmlDocument doc;
  ASSERT_TRUE(load(doc, text));
  rss feed;
  feed.read(doc.findChild("rss"));
  ASSERT_EQ(feed.channels.size(), 2u);
  EXPECT_EQ(feed.channels[0].title, "Empty");
  EXPECT_TRUE(feed.channels[0].items.empty());
  const channel& offers = feed.channels[1];
  EXPECT_EQ(offers.description, "This week");
  ASSERT_EQ(offers.items.size(), 3u);
  EXPECT_EQ(offers.items[0].id + offers.items[1].id + offers.items[2].id, "123");
  EXPECT_EQ(offers.items[0].width, "320");
  EXPECT_EQ(offers.items[1].width, "") << "no width element";
  EXPECT_EQ(offers.items[2].button_right, "Go");
  EXPECT_EQ(offers.items[2].attachment_id, "73");
  EXPECT_EQ(offers.items[0].description, "Salt &amp; Pepper &lt;b&gt;new&lt;/b&gt;") << "entities stay";
  EXPECT_EQ(trimHTMLstr(offers.items[0].description), "Salt & Pepper new");
  // Copies are values; reading again appends.
  rss copy = feed;
  copy.read(doc.findChild("rss"));
  EXPECT_EQ(copy.channels.size(), 4u);
  EXPECT_EQ(feed.channels.size(), 2u);
}

TEST(RssFeed, TrimHtml) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Tom &amp; Jerry &lt;b&gt;new&lt;/b&gt;", "Tom & Jerry new"},
      {"a <b", "a "},
      {"&amp;amp;", "&"},
      {"&quot;x&quot; &apos;y&apos;", "\"x\" 'y'"},
      {"<p>one</p><br/>two", "onetwo"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(trimHTMLstr(c.in), c.out) << c.in;
}

TEST(SlimUtf, ConversionsAgreeWithPython) {
  // U+0041, U+00E9, U+20AC, then a four-byte sequence where the wide conversion stops.
  const std::string utf8 = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  wchar_t wide[8] = {};
  EXPECT_EQ(slim::utf8toutf16(utf8.data(), utf8.size(), wide, 8), 3u);
  EXPECT_EQ(wide[0], 0x41);
  EXPECT_EQ(wide[1], 0xE9);
  EXPECT_EQ(wide[2], 0x20AC);
  EXPECT_EQ(slim::utf8toutf16(utf8.data(), 4, wide, 8), 2u) << "a sequence cut by the end";
  EXPECT_EQ(slim::utf8toutf16(utf8.data(), utf8.size(), wide, 2), 2u) << "the capacity";
  char back[8] = {};
  EXPECT_EQ(slim::utf16toutf8(wide, 3, back, sizeof(back)), 6u);
  EXPECT_EQ(std::string(back, 6), utf8.substr(0, 6));
  EXPECT_EQ(slim::utf16toutf8(wide, 3, back, 5), 3u) << "the euro sign no longer fits";
  EXPECT_TRUE(slim::detectUtf8(utf8.data(), utf8.size()));
  EXPECT_FALSE(slim::detectUtf8("\xC3", 1));
  EXPECT_FALSE(slim::detectUtf8("\xE2\x28\xA1", 3));
  EXPECT_FALSE(slim::detectUtf8("\xF8\x80\x80\x80\x80", 5));
}

}  // namespace
