/*
 * Exercises a CAttributes set: how it stores, finds, converts and releases named values, and how
 * its groups nest. The tests share a fixture that creates a new set over a test driver for each
 * test and tears both down afterwards, checking the driver's reference count in between. An
 * attribute is reached by name, where the first of equal names wins, or by its position in the
 * current group; push, pop and setGroup decide which group that is. Steps inside a test build on
 * each other, so moving an add or a removal shifts the positions and values expected further down.
 * The last test hands the set to objects that write themselves into it and read themselves back by
 * name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AttributeTestObjects.h"
#include "io/CAttributes.h"
#include "io/IAttributeExchangingObject.h"

using namespace strova;
using namespace strova::io;

namespace {

struct AttributesTest : ::testing::Test {
  // Declared before the set because members are initialised in declaration order and the set's
  // constructor takes this pointer.
  kestrtest::TestDriver* driver = new kestrtest::TestDriver();
  CAttributes* set = new CAttributes(driver);
  ~AttributesTest() override {
    // The set has to go before the count is read: a count of 1 then means that just the fixture's
    // own reference to the driver is left, so a set or attribute that kept one makes the test fail
    // here.
    set->drop();
    EXPECT_EQ(1, driver->getReferenceCount());
    driver->drop();
  }
};

// Ends with nullptr, which marks the end of the list. "box" and "Box" differ only in case, so the
// position found tells an exact match (1) from one that ignores case (0).
const char* const kShapes[] = {"box", "Box", "sphere", nullptr};

}  // namespace

TEST_F(AttributesTest, DuplicateNamesFindTheFirst) {
  set->addInt("A", 1, false);
  set->addInt("A", 2, true);
  EXPECT_EQ(1, set->getInt("A"));
  EXPECT_EQ(2u, set->getAttributeCount());
  EXPECT_EQ(0, set->findAttribute("A"));
  EXPECT_EQ(2, set->getInt(1));
  // Names are compared with case, so "a" does not match either "A"; a failed search gives -1.
  EXPECT_EQ(-1, set->findAttribute("a"));
  EXPECT_FALSE(set->existsAttribute("a"));
  EXPECT_STREQ("A", set->getAttributeName(1));
  // A position past the end and a negative one both give a null name instead of text.
  EXPECT_EQ(nullptr, set->getAttributeName(2));
  EXPECT_EQ(nullptr, set->getAttributeName(-1));
}

// Lookups by name after appends, removals of the first of a name (the next one of that
// name takes its place, later positions move down) and a clear, against the list itself.
TEST_F(AttributesTest, LookupsFollowTheListThroughRemovalsAndClear) {
  // A plain copy of the names the set should hold, in order. Each change to the set below must be
  // repeated here, or checkAll compares against the wrong list.
  std::vector<std::string> names;
  // Compares the count, then for each position the name stored there and the position that a
  // lookup of that name gives. An ASSERT that fails leaves just this lambda, so the test itself
  // goes on; the text in "when" tells which stage failed.
  auto checkAll = [&](const char* when) {
    ASSERT_EQ(names.size(), set->getAttributeCount()) << when;
    for (size_t i = 0; i < names.size(); ++i) {
      const int first = int(std::find(names.begin(), names.end(), names[i]) - names.begin());
      ASSERT_EQ(first, set->findAttribute(names[i].c_str())) << when << ": " << names[i];
      ASSERT_STREQ(names[i].c_str(), set->getAttributeName(int(i))) << when;
    }
  };
  for (int i = 0; i < 300; ++i) {
    // The value added is i, not i % 120, so a value read back by name shows which duplicate was
    // found: n7 is stored with 7, 127 and 247, and n119 with 119 and 239.
    names.push_back("n" + std::to_string(i % 120));  // n0..n59 three times, the rest twice
    set->addInt(names.back().c_str(), i, false);
  }
  checkAll("filled");
  EXPECT_EQ(119, set->getInt("n119"));
  // Two passes for n7 remove the entries holding 7 and 127. No n250 was ever added, so that pass
  // must change nothing on either side.
  for (const char* name : {"n7", "n7", "n250", "n119", "n3"}) {
    set->setAttribute(name, static_cast<const char*>(nullptr));
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) names.erase(found);
  }
  checkAll("after removals");
  EXPECT_EQ(247, set->getInt("n7"));  // the third n7 is now the first
  EXPECT_EQ(239, set->getInt("n119"));  // its first of two went
  // Removes the last n7, so the name must be gone entirely; adding it again below puts it at the
  // end, not at its old position.
  set->setAttribute("n7", static_cast<const char*>(nullptr));
  names.erase(std::find(names.begin(), names.end(), "n7"));
  EXPECT_FALSE(set->existsAttribute("n7"));
  set->addInt("n7", 9, false);
  names.push_back("n7");
  checkAll("re-added");
  // Leaves a child group in place, so that clear has more than attributes to deal with.
  set->push("g");
  set->pop();
  set->clear();
  names.clear();
  checkAll("cleared");
  set->addInt("n1", 5, false);
  // Position 0 shows that nothing remembered from before the clear is used: n1 stood at position 1
  // in the filled list.
  EXPECT_EQ(0, set->findAttribute("n1"));
  EXPECT_EQ(5, set->getInt("n1"));
}

// Groups of the same name: push enters the first one; numbered names are their own groups.
TEST_F(AttributesTest, GroupsAreFoundByNameAmongMany) {
  for (int i = 0; i < 200; ++i) {
    set->push("g", i);
    set->addInt("I", i, false);
    set->pop();
  }
  EXPECT_EQ(200u, set->getGroupsCount());
  set->push("g", 137);
  EXPECT_EQ(137, set->getInt("I"));
  set->pop();
  set->push("");
  // The comma operator runs pop first, so the count is taken at the root: the 200 numbered groups
  // plus the one just made with the empty name.
  EXPECT_EQ(201u, (set->pop(), set->getGroupsCount()));
  set->push("");  // the empty name is found like any other
  set->pop();
  EXPECT_EQ(201u, set->getGroupsCount());
  set->setGroup(199);
  EXPECT_EQ(199, set->getInt("I"));
}

TEST_F(AttributesTest, SetConvertsIntoTheExistingType) {
  set->addInt("N", 0, false);
  set->setAttribute("N", 2.5f);
  // The attribute keeps its int type and the float is cut to fit: 2.5 becomes 2.
  EXPECT_EQ(2, set->getInt("N"));
  EXPECT_EQ(EAVT_INT, set->getAttributeType("N"));
  EXPECT_STREQ(L"int", set->getAttributeTypeString("N"));
  set->setAttribute("F", 2.5f);  // missing: added as its own type
  EXPECT_EQ(EAVT_FLOAT, set->getAttributeType(1));
  EXPECT_EQ(EAVT_UNKNOWN, set->getAttributeType("missing"));
  EXPECT_EQ(EAVT_UNKNOWN, set->getAttributeType(7));
  EXPECT_STREQ(L"unknown", set->getAttributeTypeString("missing"));
  EXPECT_STREQ(L"unknown", set->getAttributeTypeString(-1));
  set->setAttribute(0, -7.9f);
  // Cut towards zero, so -7.9 gives -7 and not -8.
  EXPECT_EQ(-7, set->getInt(0));
  set->setAttribute(0, core::vector3d<float>(1, 1, 2));  // an int takes no vector
  EXPECT_EQ(-7, set->getInt(0));
  set->setAttribute(9, 5);  // out of range: nothing
  EXPECT_EQ(2u, set->getAttributeCount());
}

TEST_F(AttributesTest, NullTextRemovesTheFirstAttributeOfTheName) {
  set->addString("N", "first", false);
  set->addInt("M", 1, false);
  set->addString("N", "second", false);
  // Removes position 0, so M moves from 1 to 0 and the second N becomes the one found by name.
  set->setAttribute("N", static_cast<const char*>(nullptr));
  ASSERT_EQ(2u, set->getAttributeCount());
  EXPECT_STREQ("M", set->getAttributeName(0));
  EXPECT_EQ(std::string("second"), set->getString("N").c_str());
  // The wide overload removes as well and takes the remaining N. The null for the missing X on the
  // next line adds nothing, which leaves M alone.
  set->setAttribute("N", static_cast<const wchar_t*>(nullptr));
  set->setAttribute("X", static_cast<const char*>(nullptr));
  EXPECT_EQ(1u, set->getAttributeCount());
  set->setAttribute("W", L"wide");
  EXPECT_EQ(EAVT_STRING, set->getAttributeType("W"));
  EXPECT_EQ(std::wstring(L"wide"), set->getStringW("W").c_str());
  set->setAttribute(0, static_cast<const char*>(nullptr));  // by index: an empty text
  // M held 1 and is still there; the empty text turned its value into 0.
  EXPECT_EQ(0, set->getInt(0));
}

TEST_F(AttributesTest, GroupsPersistAcrossPushAndPop) {
  set->push("G");
  set->addInt("X", 4, false);
  EXPECT_EQ(std::string("G"), set->getGroupName().c_str());
  set->pop();
  EXPECT_EQ(std::string(""), set->getGroupName().c_str());
  // Lookups stay in the current group: X lives in G and is not seen from the root.
  EXPECT_FALSE(set->existsAttribute("X"));
  set->push("G");
  EXPECT_EQ(4, set->getInt("X"));
  set->pop();
  EXPECT_EQ(1u, set->getGroupsCount());
  // A number alone gives the name "group3", while a name with a number gives both joined, sign
  // included: "sub" and -12 become "sub-12".
  set->push(3);
  EXPECT_EQ(std::string("group3"), set->getGroupName().c_str());
  set->push("sub", -12);
  EXPECT_EQ(std::string("sub-12"), set->getGroupName().c_str());
  set->pop();
  set->pop();
  set->pop();  // at the root: stays there
  // Counts direct children only: G and group3. The group sub-12 lies inside group3 and is not
  // included.
  EXPECT_EQ(2u, set->getGroupsCount());
  set->setGroup(1);
  EXPECT_EQ(std::string("group3"), set->getGroupName().c_str());
  set->setGroup(5);  // no such child: stays
  EXPECT_EQ(std::string("group3"), set->getGroupName().c_str());
  // Back to the root first, since setGroup picks among the children of the current group; there,
  // child 0 is G.
  set->pop();
  set->setGroup(0);
  EXPECT_EQ(4, set->getInt("X"));
}

TEST_F(AttributesTest, ClearAfterNestedPushes) {
  set->addBool("B", true, false);
  set->push("a");
  set->push("b");
  set->addInt("I", 1, false);
  set->addLight("L", kestrtest::makeLight(), false);
  // Called two groups deep. It must empty the whole tree and return to the root, not just clear
  // group b.
  set->clear();
  EXPECT_EQ(0u, set->getAttributeCount());
  EXPECT_EQ(0u, set->getGroupsCount());
  EXPECT_EQ(std::string(""), set->getGroupName().c_str());
  // The pointer returned by makeLight was a temporary, so the set held the last reference to the
  // light; zero alive means clear released it.
  EXPECT_EQ(0, kestrtest::TestLight::Alive);
}

TEST_F(AttributesTest, DefaultsOfMissingAttributes) {
  EXPECT_EQ(0, set->getInt("m"));
  EXPECT_EQ(0.0f, set->getFloat(3));
  EXPECT_FALSE(set->getBool("m"));
  EXPECT_TRUE(set->getString("m").empty());
  EXPECT_TRUE(set->getStringW(0).empty());
  EXPECT_TRUE(set->getArray("m").empty());
  EXPECT_EQ(nullptr, set->getEnum("m"));
  EXPECT_EQ(-1, set->getEnum("m", kShapes));
  EXPECT_EQ(0u, set->getColor("m").color);
  video::SColorf cf = set->getColorf("m");
  EXPECT_EQ(0.0f, cf.r);
  // The float colour defaults to opaque black, unlike the integer colour above, whose value is 0
  // with alpha included.
  EXPECT_EQ(1.0f, cf.a);
  core::quaternion q = set->getQuaternion("m");
  EXPECT_EQ(0.0f, q.X);
  // The default quaternion is (0, 1, 0, 0), with the 1 in Y and not in W.
  EXPECT_EQ(1.0f, q.Y);
  EXPECT_EQ(0.0f, q.Z);
  EXPECT_EQ(0.0f, q.W);
  EXPECT_TRUE(set->getMatrix("m").isIdentity());
  core::aabbox3d<float> box = set->getBox3d("m");
  EXPECT_EQ(core::vector3d<float>(), box.MinEdge);
  EXPECT_EQ(core::vector3d<float>(), box.MaxEdge);
  core::plane3d<float> plane = set->getPlane3d("m");
  EXPECT_EQ(core::vector3d<float>(0, 1, 0), plane.Normal);
  // The default D is negative zero. A comparison with 0.0f would accept either sign, so the sign
  // bit is tested.
  EXPECT_TRUE(std::signbit(plane.D));
  EXPECT_EQ(core::line3d<float>(), set->getLine3d("m"));
  EXPECT_EQ(core::rect<int>(), set->getRect(-1));
  EXPECT_EQ(nullptr, set->getTexture("m"));
  EXPECT_EQ(nullptr, set->getLight(0));
  EXPECT_EQ(nullptr, set->getUserPointer("m"));
  unsigned char bytes[2] = {7, 7};
  set->getBinaryData("m", bytes, 2);
  // A missing attribute leaves the caller's buffer as it was; the list of literals below is
  // likewise neither cleared nor filled.
  EXPECT_EQ(7, bytes[0]);
  core::vector<core::stringc> literals = {"kept"};
  set->getAttributeEnumerationLiteralsOfEnumeration("m", literals);
  EXPECT_EQ(1u, literals.size());
}

TEST_F(AttributesTest, Enumerations) {
  set->addEnum("E", "Box", kShapes, false);
  EXPECT_EQ(1, set->getEnum("E", kShapes));  // case-sensitive
  EXPECT_EQ(-1, set->getEnum("E", nullptr));
  EXPECT_STREQ("Box", set->getEnum("E"));
  // Reads the same value "Box" as a number: with case ignored, "box" at position 0 matches first,
  // whereas getEnum with the list gave 1.
  EXPECT_EQ(0, set->getInt("E"));  // the attribute's own lookup ignores case
  set->addEnum("F", 5, kShapes, false);
  // Index 5 lies beyond the three names, so the value is stored as empty text.
  EXPECT_STREQ("", set->getEnum(1));
  set->addEnum("G", 2, kShapes, false);
  EXPECT_STREQ("sphere", set->getEnum("G"));
  core::vector<core::stringc> literals;
  set->getAttributeEnumerationLiteralsOfEnumeration(0, literals);
  // The closing nullptr is not counted as a literal.
  EXPECT_EQ(3u, literals.size());
  set->addInt("I", 1, false);
  literals = {"kept"};
  set->getAttributeEnumerationLiteralsOfEnumeration("I", literals);
  EXPECT_EQ(1u, literals.size());
  EXPECT_EQ(-1, set->getEnum("I", kShapes));  // an int has no value text
  set->setAttribute("New", "sphere", kShapes);
  EXPECT_EQ(2, set->getEnum("New", kShapes));
  // A null list is accepted along with the new value; the next line finds the position in the list
  // passed to getEnum.
  set->setAttribute(0, "sphere", nullptr);
  EXPECT_EQ(2, set->getEnum(0, kShapes));
}

TEST_F(AttributesTest, StringsIntoCallerBuffersStayInside) {
  set->addString("S", "hello world", false);
  set->addString("W", L"wide text", false);
  char buffer[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  // The size counts the terminator: 5 leaves room for "hell" and the zero. The buffer is one
  // longer, so its last 'x' shows that nothing was written past the size.
  set->getString("S", buffer, 5);
  EXPECT_STREQ("hell", buffer);
  EXPECT_EQ('x', buffer[5]);
  set->getString("S", buffer, 0);
  // A size of 0 writes nothing, not even a terminator, so the earlier text remains.
  EXPECT_STREQ("hell", buffer);
  set->getString("missing", buffer, 6);
  EXPECT_STREQ("", buffer);
  wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
  set->getStringW("W", wide, 3);
  EXPECT_EQ(std::wstring(L"wi"), wide);
  EXPECT_EQ(L'x', wide[3]);
  set->getStringW("S", wide, 4);
  // S was added as narrow text and is converted when read as wide; 4 leaves room for three
  // characters.
  EXPECT_EQ(std::wstring(L"hel"), wide);
  set->getStringW("S", wide, -1);
}

TEST_F(AttributesTest, AddFromTextAndEveryTypedBlock) {
  set->addStringAsInt("i", L"12", true);
  set->addStringAsFloat("f", L".5", false);
  set->addStringAsBool("b", L"true", false);
  set->addStringAsColor("c", L"ff0000ff", false);
  set->addStringAsColorf("cf", L"1 0.5 0.25", false);
  set->addStringAsVector2di("v2i", L"1.9, 2", false);
  set->addStringAsVector3di("v3i", L"1 2 3", false);
  set->addStringAsVector4di("v4i", L"1 2 3 4", false);
  set->addStringAsVector2d("v2", L".5, .25", false);
  set->addStringAsVector3d("v3", L"1, 2", false);
  set->addStringAsVector4d("v4", L"1 2 3 4 5", false);
  set->addStringAsPosition2d("p", L"5 6", false);
  set->addStringAsRect("r", L"10, 20", false);
  set->addStringAsMatrix("m", L"2", false);
  set->addStringAsQuaternion("q", L"0 0 0 1", false);
  set->addStringAsBox3d("box", L"-1 -1 -1 1 1 1", false);
  set->addStringAsPlane3d("pl", L"0 1 0 -2", false);
  set->addStringAsTriangle3d("t", L"0 0 0 1 0 0 0 1 0", false);
  set->addStringAsLine2d("l2", L"1 2 3 4", false);
  set->addStringAsLine3d("l3", L"1 2 3 4 5 6", false);
  set->addStringAsBinary("bin", L"0aff", false);
  set->addStringAsUserPointer("u", L"0x10", false);
  set->addStringAsLight("light", L"anything", false);
  // Must come before the next line, so that the name in the text has a texture to resolve to.
  kestrtest::registerTexture(driver, "a.png", "a.png");
  set->addStringAsTexture("tex", L"a.png", false);
  EXPECT_EQ(12, set->getInt("i"));
  EXPECT_EQ(0.5f, set->getFloat("f"));
  EXPECT_TRUE(set->getBool("b"));
  EXPECT_EQ(video::SColor(0, 0, 0xff, 0xff).color, set->getColor("c").color);
  // The text gives three components, and the missing alpha reads 0, not the 1 that a missing
  // attribute gives.
  EXPECT_EQ(0.0f, set->getColorf("cf").a);
  // Integer vectors cut each number as well: "1.9, 2" gives (1, 2).
  EXPECT_EQ(core::vector2d<int>(1, 2), set->getVector2di("v2i"));
  EXPECT_EQ(core::vector3d<int>(1, 2, 3), set->getVector3di("v3i"));
  EXPECT_EQ(core::vector4d<int>(1, 2, 3, 4), set->getVector4di("v4i"));
  // In vector text a number that starts with a dot is read without it: ".5, .25" gives 5 and 25.
  // The single float above does read ".5" as 0.5.
  EXPECT_EQ(core::vector2d<float>(5, 25), set->getVector2d("v2"));
  EXPECT_EQ(core::vector3d<float>(1, 2, 0), set->getVector3d("v3"));
  // The fifth number in the text is ignored.
  EXPECT_EQ(core::vector4d<float>(1, 2, 3, 4), set->getVector4d("v4"));
  EXPECT_EQ(core::position2d<int>(5, 6), set->getPosition2d("p"));
  EXPECT_EQ(core::rect<int>(10, 20, 0, 0), set->getRect("r"));
  EXPECT_EQ(2.0f, set->getMatrix("m")[0]);
  EXPECT_EQ(0.0f, set->getMatrix("m")[5]);  // components missing from the text read 0
  EXPECT_EQ(core::quaternion(0, 0, 0, 1), set->getQuaternion("q"));
  EXPECT_EQ(core::vector3d<float>(1, 1, 1), set->getBox3d("box").MaxEdge);
  EXPECT_EQ(-2.0f, set->getPlane3d("pl").D);
  EXPECT_EQ(core::vector3d<float>(1, 0, 0), set->getTriangle3d("t").pointB);
  EXPECT_EQ(core::line2d<float>(1, 2, 3, 4), set->getLine2d("l2"));
  EXPECT_EQ(core::line3d<float>(1, 2, 3, 4, 5, 6), set->getLine3d("l3"));
  unsigned char bytes[2] = {0, 0};
  set->getBinaryData("bin", bytes, 2);
  // Binary text is read as pairs of hex digits: "0a" is 10 and "ff" is 255.
  EXPECT_EQ(10, bytes[0]);
  EXPECT_EQ(255, bytes[1]);
  EXPECT_EQ(reinterpret_cast<void*>(0x10), set->getUserPointer("u"));
  // A light cannot be made from text: the attribute is added and counts towards the 24, but holds
  // null.
  EXPECT_EQ(nullptr, set->getLight("light"));
  ASSERT_NE(nullptr, set->getTexture("tex"));
  EXPECT_EQ(EAVT_BINARY, set->getAttributeType("bin"));
  EXPECT_EQ(EAVT_USERPOINTER, set->getAttributeType("u"));
  EXPECT_EQ(EAVT_TEXTURE, set->getAttributeType("tex"));
  EXPECT_EQ(24u, set->getAttributeCount());

  // setAttribute and the index forms of every block.
  set->setAttribute("i", 9);
  EXPECT_EQ(9, set->getInt(0));
  set->setAttribute(1, true);  // a float takes no bool
  EXPECT_EQ(0.5f, set->getFloat(1));
  set->setAttribute("new2d", core::line2d<float>(1, 1, 2, 2));
  EXPECT_EQ(EAVT_LINE2D, set->getAttributeType("new2d"));
  set->setAttribute("tri", core::triangle3d<float>());
  set->setAttribute("ptr", static_cast<void*>(bytes));
  EXPECT_EQ(bytes, set->getUserPointer("ptr"));
  set->setAttribute("data", bytes, 2);
  EXPECT_EQ(EAVT_BINARY, set->getAttributeType("data"));
  core::vector<core::stringw> strings = {L"a", L"b"};
  set->addArray("arr", strings, false);
  set->setAttribute("arr2", strings);
  EXPECT_EQ(2u, set->getArray("arr2").size());
  // arr2 was appended last, so the last position is its own; the new array replaces the old one
  // instead of extending it.
  set->setAttribute(int(set->getAttributeCount()) - 1, core::vector<core::stringw>{L"z"});
  EXPECT_EQ(1u, set->getArray("arr2").size());
}

TEST_F(AttributesTest, TexturesAndLightsShareTheDriver) {
  boost::intrusive_ptr<video::ITexture> tex = kestrtest::registerTexture(driver, "p", "n");
  boost::intrusive_ptr<video::ITexture> other = kestrtest::registerTexture(driver, "q", "m");
  set->addTexture("T", tex, false);
  // As text, a texture reads as its two registered strings joined by a semicolon, and the same
  // form selects another registered texture below.
  EXPECT_EQ(std::string("p;n"), set->getString("T").c_str());
  set->setAttribute("T", static_cast<const char*>("q;m"));
  EXPECT_EQ(other, set->getTexture(0));
  EXPECT_EQ(std::string("q;m"), set->getString(0).c_str());
  // A third reference here would mean that the attribute kept its old texture after switching to
  // the other one.
  EXPECT_EQ(2, tex->getReferenceCount());  // the test's and the registry's
  set->setAttribute(0, tex);
  EXPECT_EQ(tex, set->getTexture(0));
  boost::intrusive_ptr<video::CLight> light = kestrtest::makeLight();
  set->setAttribute("L", light);
  EXPECT_EQ(light, set->getLight("L"));
  // The text of a light attribute is the fixed word "light", not a description of the light it
  // holds.
  EXPECT_EQ(std::wstring(L"light"), set->getStringW("L").c_str());
}

namespace {

// An object that saves two settings and loads them back through a set.
struct SSettings : IAttributeExchangingObject {
  int Level = 0;
  core::vector3d<float> Position;
  void serializeAttributes(IAttributes* out, SAttributeReadWriteOptions*) const override {
    out->addInt("Level", Level, false);
    out->addVector3d("Position", Position, false);
  }
  void deserializeAttributes(IAttributes* in, SAttributeReadWriteOptions*) override {
    // The names must match those written in serializeAttributes: a missing name gives the default
    // 0 without any error.
    Level = in->getInt("Level");
    Position = in->getVector3d("Position");
  }
};

// Overrides neither method, so it runs the defaults of the base class.
struct SPlain : IAttributeExchangingObject {};

}  // namespace

TEST_F(AttributesTest, ExchangingObjectsSaveAndLoadThroughASet) {
  SSettings* saved = new SSettings();
  saved->Level = 4;
  saved->Position = core::vector3d<float>(1, 2, 3);
  SAttributeReadWriteOptions options;
  saved->serializeAttributes(set, &options);
  SSettings* loaded = new SSettings();
  // Null options are fine here because SSettings does not read them.
  loaded->deserializeAttributes(set, nullptr);
  EXPECT_EQ(4, loaded->Level);
  EXPECT_EQ(core::vector3d<float>(1, 2, 3), loaded->Position);
  // The defaults write and read nothing.
  SPlain* plain = new SPlain();
  plain->serializeAttributes(set, &options);
  plain->deserializeAttributes(set, &options);
  // Still just Level and Position: the plain object added nothing.
  EXPECT_EQ(2u, set->getAttributeCount());
  EXPECT_EQ(0u, options.Flags);
  // The objects are reference counted and start with the one reference from new, so drop releases
  // them, not delete.
  saved->drop();
  loaded->drop();
  plain->drop();
}
