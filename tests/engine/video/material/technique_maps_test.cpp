// Technique-map files: renderer slots, the tables of (map, group) pairs, rules with and
// without wildcards, the packed result, the driver's active map and every error report.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/video/material/BuilderFixture.h"
#include "engine/video/material/ColladaDatabaseDouble.h"
#include "io/CMemoryReadFile.h"
#include "support/TechniqueMapsWriter.h"
#include "video/material/CMaterial.h"
#include "video/material/IMaterialTechniqueMapsReader.h"

using namespace strova;
using namespace strova::video;
using kestrtest::techniqueMapsDocument;
using strova::video::test::BuilderFixture;
using E = kestrtest::XmlElement;
// Loads small XML documents from memory through the renderer manager and reads back the byte
// tables they produce. A table belongs to a (map, group) pair and has one byte for each technique
// slot: the byte at a renderer's offset plus a technique index is the technique to use in its
// place. Slots are given out when a load starts, so renderers have to be registered before it.
// Errors below the root element are logged and the load still succeeds. The last test swaps the
// storage for a recording reader to show the order of the reader's calls.
typedef IMaterialTechniqueMapsReader R;

namespace {

class TechniqueMapsTest : public BuilderFixture {
 protected:
  // A renderer with one single-pass technique per name.
  uint16_t rendererWith(const char* name, const std::vector<const char*>& techniques) {
    // The calls nest strictly: passes go into an open technique, techniques into an open renderer,
    // and endMaterialRenderer closes it and gives the id. A technique's index is its place in the
    // list, which is what the table bytes hold.
    EXPECT_TRUE(m_manager->beginMaterialRenderer(name, true));
    for (const char* t : techniques) {
      m_manager->beginTechnique(t, true);
      m_manager->addRenderPass(shader({}), video::detail::renderpass::SRenderState());
      m_manager->endTechnique(false, 0);
    }
    return m_manager->endMaterialRenderer();
  }

  bool load(const std::string& xml) {
    io::CMemoryReadFile* file = new io::CMemoryReadFile(xml.data(), static_cast<long>(xml.size()), "maps.xml", false);
    const bool loaded = m_manager->loadMaterialTechniqueMaps(file, nullptr);
    file->drop();
    return loaded;
  }
  bool load(const std::vector<E>& children) { return load(techniqueMapsDocument(children)); }

  // The bytes of a renderer's slots in the table of (map, group).
  std::vector<int> slots(const char* map, const char* group, const char* renderer) {
    const unsigned char* table =
        m_manager->getTechniqueMapTable(m_manager->getNameID(map, R::EMG_MAP), m_manager->getNameID(group, R::EMG_GROUP));
    const uint16_t id = m_manager->getMaterialRenderers().getId(renderer);
    std::vector<int> bytes;
    // An empty result stands for a missing table or an unknown renderer (0xffff), which tests can
    // tell from a table that maps each technique to itself.
    if (!table || id == 0xffff) return bytes;
    // Callers ask only for renderers that got slots in the last load; one without slots has offset
    // -1. For Car at offset 5 this reads bytes 5, 6 and 7.
    const int32_t offset = m_manager->getTechniqueMapOffset(id);
    for (uint8_t t = 0; t < this->renderer(id)->TechniqueCount; ++t) bytes.push_back(table[offset + t]);
    return bytes;
  }

  static E rule(const char* from, const char* to) { return E("rule", {{"from", from}, {"to", to}}); }
  static E ref(const char* element, const char* name, std::vector<E> children = {}) {
    return E(element, {{"ref", name}}, std::move(children));
  }
  static E id(const char* element, const char* name, std::vector<E> children = {}) {
    return E(element, {{"id", name}}, std::move(children));
  }

  // "Base" (5 techniques) and "Car" (3) lie at offsets 0 and 5.
  void twoRenderers() {
    // Car is registered first and still lands behind Base, so offsets do not follow the order of
    // registration. Its techniques Detailed, Simple and Shadow are 0, 1 and 2; Simple is 4 in
    // Base.
    rendererWith("Car", {"Detailed", "Simple", "Shadow"});
    rendererWith("Base", {"A", "B", "C", "D", "Simple"});
  }
};

TEST_F(TechniqueMapsTest, ARootWithoutMapsLoadsAndLeavesNothing) {
  twoRenderers();
  // The group sits inside an element the reader does not know, so it is skipped along with it and
  // declares nothing.
  EXPECT_TRUE(load({E("unknown", {}, {E("group", {{"id", "g"}})})}));
  EXPECT_EQ(m_manager->getIDCount(R::EMG_MAP), 0);
  EXPECT_EQ(m_manager->getIDCount(R::EMG_GROUP), 0);
  EXPECT_EQ(m_manager->getMapNames(), nullptr);
  // The load still gave every renderer its slots.
  EXPECT_EQ(m_manager->getTechniqueSlotCount(), 8u);
  EXPECT_EQ(m_manager->getTechniqueMapOffset(m_manager->getMaterialRenderers().getId("Car")), 5);
}

TEST_F(TechniqueMapsTest, DocumentsThatAreNoTechniqueMaps) {
  EXPECT_FALSE(load(std::string()));
  EXPECT_TRUE(logged("empty document", ELOG_ERROR));
  EXPECT_FALSE(load("<?xml version=\"1.0\"?><OTHER><map id=\"x\"/></OTHER>"));
  EXPECT_TRUE(logged("not a Strova Technique Maps file", ELOG_ERROR));
  EXPECT_FALSE(m_manager->loadMaterialTechniqueMaps(static_cast<io::IReadFile*>(nullptr), nullptr));
  EXPECT_FALSE(m_manager->loadMaterialTechniqueMaps("no file system.xml", nullptr));
}

TEST_F(TechniqueMapsTest, DeclaringAMapMakesItsDefaultGroupTable) {
  twoRenderers();
  ASSERT_TRUE(load({id("map", "low")}));
  // Bytes are technique numbers within the renderer, not slot numbers: Car's slots 5 to 7 hold 0,
  // 1, 2, each technique mapped to itself.
  EXPECT_EQ(slots("low", "default", "Car"), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(slots("low", "default", "Base"), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_STREQ(m_manager->getMapNames()[0], "low");
  EXPECT_STREQ(m_manager->getGroupNames()[0], "default");
}

TEST_F(TechniqueMapsTest, ARuleChangesOneTableOnly) {
  twoRenderers();
  // The rule writes Simple's number 1 into the slot of Detailed, turning Car's 0, 1, 2 into 1, 1,
  // 2 in the (low, default) table.
  ASSERT_TRUE(load({id("map", "low", {ref("group", "default", {ref("renderer", "Car", {rule("Detailed", "Simple")})})}),
                    id("map", "high"), id("group", "glass")}));
  EXPECT_EQ(slots("low", "default", "Car"), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(slots("low", "default", "Base"), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(slots("high", "default", "Car"), (std::vector<int>{0, 1, 2}));
  // A group declared on its own gets no table.
  EXPECT_EQ(m_manager->getTechniqueMapTable(0, m_manager->getNameID("glass", R::EMG_GROUP)), nullptr);
  EXPECT_EQ(m_manager->getNameID("nothing", R::EMG_MAP), -1);
}

TEST_F(TechniqueMapsTest, EveryTechniqueAndEveryRenderer) {
  twoRenderers();
  rendererWith("Plain", {"Other"});
  // Rules apply in document order and later ones overwrite. Base first becomes all 2, Car's
  // Detailed becomes 2, and the last rule then sets their slots to the renderer's own Simple: 4 in
  // Base, 1 in Car. Plain has no Simple and keeps 0.
  ASSERT_TRUE(load({id("map", "low",
                      {ref("group", "default",
                           {ref("renderer", "Base", {rule("*", "C")}), ref("renderer", "*", {rule("Detailed", "Shadow")}),
                            ref("renderer", "*", {rule("*", "Simple")})})})}));
  EXPECT_EQ(slots("low", "default", "Base"), (std::vector<int>{4, 4, 4, 4, 4}));
  EXPECT_EQ(slots("low", "default", "Car"), (std::vector<int>{1, 1, 1}));
  // Renderers without the techniques are skipped without a report.
  EXPECT_EQ(slots("low", "default", "Plain"), (std::vector<int>{0}));
  EXPECT_EQ(countLogged("unknown technique name"), 0);
}

TEST_F(TechniqueMapsTest, WildcardMapsAndGroups) {
  twoRenderers();
  // The (high, glass) table, then any map with the group "glass": only pairs that have a
  // table change.
  const E highGlass = id("group", "glass", {ref("map", "high")});
  ASSERT_TRUE(load({id("map", "low"), id("map", "high"), highGlass,
                    id("group", "glass", {ref("map", "*", {ref("renderer", "Car", {rule("Detailed", "Shadow")})})})}));
  EXPECT_EQ(slots("high", "glass", "Car"), (std::vector<int>{2, 1, 2}));
  EXPECT_EQ(slots("low", "glass", "Car"), std::vector<int>());
  EXPECT_EQ(slots("low", "default", "Car"), (std::vector<int>{0, 1, 2}));

  // Any map and any group: every table.
  ASSERT_TRUE(load({id("map", "low"), id("map", "high"), highGlass,
                    id("group", "*", {id("map", "*", {ref("renderer", "Car", {rule("Simple", "Detailed")})})})}));
  EXPECT_EQ(slots("low", "default", "Car"), (std::vector<int>{0, 0, 2}));
  EXPECT_EQ(slots("high", "default", "Car"), (std::vector<int>{0, 0, 2}));
  // The first load had put Shadow's 2 in slot 0 here; it reads 0 again because a load starts from
  // fresh tables.
  EXPECT_EQ(slots("high", "glass", "Car"), (std::vector<int>{0, 0, 2}));
}

TEST_F(TechniqueMapsTest, TheEscapedWildcardNamesAStar) {
  rendererWith("*", {"*", "Plain"});
  // In the file this is a backslash and a star, which the reader takes as the plain name *. Names
  // looked up in the manager carry no backslash. The rule sends technique 0 to Plain, number 1.
  ASSERT_TRUE(load({id("map", "\\*", {ref("group", "default", {ref("renderer", "\\*", {rule("\\*", "Plain")})})})}));
  EXPECT_EQ(slots("*", "default", "*"), (std::vector<int>{1, 1}));
}

TEST_F(TechniqueMapsTest, DefaultGroupRenamesGroupZeroOnlyFirst) {
  twoRenderers();
  // Group 0 gets its name here, so the element has to come before any map or group; the second
  // load below puts it after a map, which logs an error and leaves the name default.
  ASSERT_TRUE(load({id("default_group", "opaque"), id("map", "low")}));
  EXPECT_EQ(m_manager->getNameID("opaque", R::EMG_GROUP), 0);
  EXPECT_EQ(m_manager->getNameID("default", R::EMG_GROUP), -1);
  EXPECT_EQ(slots("low", "opaque", "Car"), (std::vector<int>{0, 1, 2}));

  ASSERT_TRUE(load({id("map", "low"), id("default_group", "late")}));
  EXPECT_TRUE(logged("default_group: misplaced default_group", ELOG_ERROR));
  EXPECT_EQ(m_manager->getNameID("default", R::EMG_GROUP), 0);
  EXPECT_EQ(m_manager->getNameID("late", R::EMG_GROUP), -1);
}

TEST_F(TechniqueMapsTest, AMapInsideAMapEndsBothScopes) {
  twoRenderers();
  ASSERT_TRUE(load({id("map", "outer",
                      {id("map", "inner", {ref("group", "default", {ref("renderer", "Car", {rule("Detailed", "Simple")})})}),
                       ref("renderer", "Car", {rule("Detailed", "Shadow")})})}));
  // The inner element's children were ignored; after its end no map was current.
  EXPECT_TRUE(logged("map: presence in wrong scope", ELOG_ERROR));
  EXPECT_TRUE(logged("rule: presence in wrong scope", ELOG_ERROR));
  // One report for the nested map and one for the rule left without a map. The renderer around
  // that rule logs nothing, and neither do the children of inner.
  EXPECT_EQ(countLogged("presence in wrong scope"), 2);
  EXPECT_EQ(m_manager->getNameID("inner", R::EMG_MAP), -1);
  EXPECT_EQ(slots("outer", "default", "Car"), (std::vector<int>{0, 1, 2}));
}

TEST_F(TechniqueMapsTest, AnErrorSuppressesOnlyTheRestOfItsElement) {
  twoRenderers();
  // Nope is reported once and its two rules, one without attributes, stay silent. Under Car the
  // rule with Missing fails by itself, and the next one still writes Shadow's 2 into slot 0.
  ASSERT_TRUE(load({id("map", "low",
                      {ref("group", "default",
                           {ref("renderer", "Nope", {rule("x", "y"), E("rule")}),
                            ref("renderer", "Car", {rule("Missing", "Simple"), rule("Detailed", "Shadow")})})})}));
  EXPECT_EQ(countLogged("renderer not found"), 1);
  EXPECT_EQ(countLogged("rule:"), 1);
  EXPECT_TRUE(logged("rule: unknown technique name:Missing in renderer Car", ELOG_ERROR));
  EXPECT_EQ(slots("low", "default", "Car"), (std::vector<int>{2, 1, 2}));
}

TEST_F(TechniqueMapsTest, RenderersBuiltFromAUrlHaveNoSlotsUntilTheNextLoad) {
  twoRenderers();
  test::ColladaDatabaseDouble files(*m_manager, shader({}));
  files.addEffect("glass.bdae", "Glass", {"Clear", "Frosted"});
  const std::vector<E> maps = {id(
      "map", "low", {ref("group", "default", {E("renderer", {{"url", "glass.bdae#Glass"}}, {rule("Clear", "Frosted")})})})};
  ASSERT_TRUE(load(maps));
  const uint16_t glass = m_manager->getMaterialRenderers().getId("Glass");
  ASSERT_NE(glass, 0xffff);
  EXPECT_EQ(files.Opened, std::vector<std::string>{"glass.bdae"});
  EXPECT_EQ(files.Closed, 1);
  // The renderer was built while the document was being read, after slots had been given out, so
  // it has none and the rule has no byte to change. The second load counts it in, and Clear goes
  // to Frosted, 1.
  EXPECT_EQ(m_manager->getTechniqueMapOffset(glass), -1);
  ASSERT_TRUE(load(maps));
  EXPECT_EQ(files.Opened.size(), 1u);  // registered now: found by its name
  EXPECT_EQ(slots("low", "default", "Glass"), (std::vector<int>{1, 1}));
}

TEST_F(TechniqueMapsTest, ThePackedResult) {
  twoRenderers();
  ASSERT_TRUE(load({id("map", "low", {ref("group", "glass")}), id("map", "high")}));
  ASSERT_EQ(m_manager->getIDCount(R::EMG_MAP), 2);
  // glass occurs only as a ref, yet it counts: the manager's storage adds a name it has not met,
  // unlike the closed reader further down.
  ASSERT_EQ(m_manager->getIDCount(R::EMG_GROUP), 2);
  const unsigned char* const* low = m_manager->getTechniqueMapRow(0);
  const unsigned char* const* high = m_manager->getTechniqueMapRow(1);
  ASSERT_TRUE(low && high);
  EXPECT_EQ(high, low + 2);
  // Tables follow the row pointers in key order: (0,0), (0,1), (1,0).
  const unsigned char* first = reinterpret_cast<const unsigned char*>(low + 4);
  // low + 4 skips the row pointers, 2 maps times 2 groups. Behind them come tables of 8 bytes, one
  // byte per slot of Base and Car. The pair (high, glass) keeps a null pointer because the
  // document does not name it.
  EXPECT_EQ(low[0], first);
  EXPECT_EQ(low[1], first + 8);
  EXPECT_EQ(high[0], first + 16);
  EXPECT_EQ(high[1], nullptr);
  EXPECT_STREQ(m_manager->getMapNames()[1], "high");
  EXPECT_STREQ(m_manager->getGroupNames()[1], "glass");
  EXPECT_EQ(m_manager->getTechniqueMapRow(2), nullptr);
}

TEST_F(TechniqueMapsTest, TheActiveMapRemapsMaterialTechniques) {
  twoRenderers();
  ASSERT_TRUE(load({id("map", "low", {ref("group", "default", {ref("renderer", "Car", {rule("Detailed", "Shadow")})})})}));
  const uint16_t car = m_manager->getMaterialRenderers().getId("Car");
  // A load leaves the manager set in the driver but no row chosen, and without a row a technique
  // maps to itself.
  EXPECT_EQ(m_driver->getActiveTechniqueMap().Manager, m_manager.get());
  EXPECT_EQ(m_driver->getActiveTechniqueMap().Row, nullptr);
  EXPECT_EQ(CMaterialRendererManager::remapTechnique(m_driver.get(), car, 0, 0), 0);
  m_driver->setActiveTechniqueMap(m_manager.get(), m_manager->getTechniqueMapRow(0));
  EXPECT_EQ(CMaterialRendererManager::remapTechnique(m_driver.get(), car, 0, 0), 2);
  EXPECT_EQ(CMaterialRendererManager::remapTechnique(m_driver.get(), car, 1, 0), 1);
  EXPECT_EQ(CMaterialRendererManager::remapTechnique(m_driver.get(), car, 0, 9), 0);  // no such group
  boost::intrusive_ptr<CMaterial> material = m_manager->getMaterialInstance(car, false);
  // getTechnique sends the material's own technique 0 through the active row and its group 0.
  // Group 1 does not exist in this load, so afterwards the technique comes back as it is.
  EXPECT_EQ(material->getTechnique(), 2);
  material->TechniqueMapGroup = 1;
  EXPECT_EQ(material->getTechnique(), 0);
  // A renderer registered after the load takes part in no map.
  const uint16_t late = rendererWith("Late", {"Detailed", "Shadow"});
  EXPECT_EQ(CMaterialRendererManager::remapTechnique(m_driver.get(), late, 0, 0), 0);
  // The next load switches the map off again.
  ASSERT_TRUE(load({id("map", "low")}));
  // A row belongs to the tables of one load, so it has to be fetched and set again after the next.
  EXPECT_EQ(m_driver->getActiveTechniqueMap().Row, nullptr);
}

// Every error the file can hold, with the line it logs.
TEST_F(TechniqueMapsTest, EveryErrorReport) {
  twoRenderers();
  test::ColladaDatabaseDouble files(*m_manager, shader({}));
  files.addFile("empty.bdae");
  const E inMap = id("map", "m");
  struct SCase {
    std::vector<E> Elements;
    std::string Line;
  } cases[] = {
      {{id("map", "a", {id("map", "b")})}, "map: presence in wrong scope"},
      {{id("map", "a", {ref("renderer", "Car", {ref("renderer", "Car")})})}, "renderer: presence in wrong scope"},
      {{id("map", "a", {ref("group", "default", {rule("A", "B")})})}, "rule: presence in wrong scope"},
      {{E("map")}, "map: missing id attribute"},
      {{id("map", "a", {E("group")})}, "group: missing ref attribute"},
      {{id("map", "")}, "map: empty id attribute"},
      {{id("map", "a", {ref("group", "")})}, "group: empty ref attribute"},
      {{id("map", "a", {E("renderer", {{"url", "missing.bdae#E"}})})}, "renderer: effect file not found:missing.bdae"},
      {{id("map", "a", {E("renderer", {{"url", "empty.bdae#E"}})})}, "renderer: renderer not found:E"},
      {{id("map", "a", {ref("renderer", "Nope")})}, "renderer: renderer not found:Nope"},
      {{id("map", "a", {E("renderer")})}, "renderer: missing url or ref attribute"},
      {{id("map", "a", {ref("group", "default", {ref("renderer", "Car", {rule("Lost", "Simple")})})})},
       "rule: unknown technique name:Lost in renderer Car"},
      {{id("map", "a", {ref("group", "default", {ref("renderer", "Car", {rule("Simple", "Lost")})})})},
       "rule: unknown technique name:Lost in renderer Car"},
      {{id("map", "a", {ref("group", "default", {ref("renderer", "Car", {E("rule", {{"to", "Simple"}})})})})},
       "rule: missing rule attribute:from"},
      {{id("map", "a", {ref("group", "default", {ref("renderer", "Car", {E("rule", {{"from", "Simple"}})})})})},
       "rule: missing rule attribute:to"},
      {{inMap, id("default_group", "g")}, "default_group: misplaced default_group"},
      {{id("group", "g"), id("default_group", "g")}, "default_group: misplaced default_group"},
      {{id("default_group", "*")}, "default_group: wildcard not allowed"},
  };
  for (const SCase& c : cases) {
    // Emptied for each case so that a line logged by an earlier one cannot match.
    m_log->clear();
    EXPECT_TRUE(load(c.Elements)) << c.Line;
    EXPECT_TRUE(logged(c.Line, ELOG_ERROR)) << c.Line;
  }
  // The missing-ref report comes first.
  m_log->clear();
  load({id("map", "a", {E("renderer")})});
  // A renderer with neither attribute logs two lines: first the missing ref, then the report that
  // names both.
  ASSERT_EQ(m_log->lines().size(), 2u);
  EXPECT_EQ(m_log->lines()[0].second, "renderer: missing ref attribute");
}

// A storage side that knows a fixed set of names: references to others are undeclared.
class ClosedNamesReader : public IMaterialTechniqueMapsReader {
 public:
  explicit ClosedNamesReader(CMaterialRendererManager& manager) : IMaterialTechniqueMapsReader(manager) {}
  // Indexed by kind, maps and groups apart; the test fills them before the load.
  std::map<std::string, int32_t> Names[2];
  std::vector<std::string> Calls;

 protected:
  int32_t getIDCount(E_MAP_GROUP kind) const override { return static_cast<int32_t>(Names[kind].size()); }
  // Looks a name up and adds nothing; -1 for an unknown one is what makes the reader report an
  // undeclared reference.
  int32_t getID(E_MAP_GROUP kind, const char* name) override {
    auto found = Names[kind].find(name);
    return found == Names[kind].end() ? -1 : found->second;
  }
  // Empty so that the names filled in beforehand stay.
  void clearIDs(E_MAP_GROUP) override {}
  void clear() override { Calls.push_back("clear"); }
  void insert(const SMapGroupKey& key) override {
    Calls.push_back("insert " + std::to_string(key.Map) + "," + std::to_string(key.Group));
  }
  void endMapGroup(E_MAP_GROUP kind) override { Calls.push_back(kind == EMG_MAP ? "end map" : "end group"); }
  // A null from is the document's wildcard and is recorded as a star. 255 comes in place of a
  // number where none is settled, as for both sides of the rule under renderer *.
  void processRule(const char* from, uint8_t fromTechnique, const char* to, uint8_t toTechnique) override {
    Calls.push_back(std::string("rule ") + (from ? from : "*") + "=" + std::to_string(fromTechnique) + " " + to + "=" +
                    std::to_string(toTechnique));
  }
  void postLoad() override { Calls.push_back("postLoad"); }
};

TEST_F(TechniqueMapsTest, ReferencesToUndeclaredNamesAndTheReadersCalls) {
  twoRenderers();
  ClosedNamesReader reader(*m_manager);
  reader.Names[R::EMG_MAP] = {{"m", 0}};
  reader.Names[R::EMG_GROUP] = {{"default", 0}, {"g", 1}};
  const std::string xml = techniqueMapsDocument(
      {id("map", "m", {ref("group", "nope"), ref("group", "g", {ref("renderer", "*", {rule("*", "Simple")}),
                                                                ref("renderer", "Car", {rule("Detailed", "Shadow")})})}),
       id("group", "g", {ref("map", "nope")})});
  io::CMemoryReadFile* file = new io::CMemoryReadFile(xml.data(), static_cast<long>(xml.size()), "maps.xml", false);
  EXPECT_TRUE(reader.load(file, nullptr));
  file->drop();
  EXPECT_TRUE(logged("group: undeclared group:nope", ELOG_ERROR));
  EXPECT_TRUE(logged("map: undeclared map:nope", ELOG_ERROR));
  // Opening m inserts its pair with group 0 at once. An undeclared ref inserts nothing but still
  // gets its end call, hence the end group before insert 0,1 and the two end map calls in a row.
  // The final group g has no declared map inside and inserts nothing.
  EXPECT_EQ(reader.Calls, (std::vector<std::string>{"clear", "insert 0,0", "end group", "insert 0,1", "rule *=255 Simple=255",
                                                    "rule Detailed=0 Shadow=2", "end group", "end map", "end map",
                                                    "end group", "postLoad"}));
}

}  // namespace
