/*
 * Checks what a database handle finds in small scene files that the tests write themselves:
 * records by index, id and kind, nodes, animations, default values, and who keeps a file loaded.
 * The fixture writes a sample file and opens db on it before each test; a test that needs other
 * contents builds them with BdaeWriter, stores them under a new name and opens a second handle. A
 * lookup that finds nothing gives a null record, so misses are tested with isNull. Expected
 * default values are addresses inside the loaded file, so they are valid only while that file
 * stays loaded.
 */
#include <gtest/gtest.h>

#include "SceneFileFixture.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/database/CImage.h"
#include "collada/file/SceneRecords.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::BdaeWriter;
using kestrtest::SBdaeSample;

class DatabaseTest : public SceneFileTest {
 protected:
  void SetUp() override {
    // The base goes first because the write call and the file manager used below come from it.
    SceneFileTest::SetUp();
    write("a.bdae");
    db.reset(new CColladaDatabase("a.bdae"));
    ASSERT_NE(db->getResFile(), nullptr);
  }
  void TearDown() override {
    // Closes the handle while the base's file manager still exists. On a pointer that a test has
    // already reset this does nothing.
    db.reset();
    SceneFileTest::TearDown();
  }
  std::unique_ptr<CColladaDatabase> db;
};

TEST_F(DatabaseTest, RecordsByIndexAndById) {
  EXPECT_STREQ(db->getVersion(), "0,0,0,779");
  EXPECT_STREQ(db->getAnimation(2).string(0).c_str(), "anim2");
  EXPECT_TRUE(db->getAnimation(3).isNull());  // past the end
  EXPECT_TRUE(db->getAnimation(-1).isNull());
  EXPECT_TRUE(db->getCamera(0).isNull());     // an empty list
  EXPECT_EQ(db->getMaterial("mat3"), db->getMaterial(3));
  EXPECT_EQ(db->getController("morph0"), db->getController(1));  // controllers keep their id at 4
  EXPECT_EQ(db->getVisualScene("scene"), db->getVisualScene(0));
  EXPECT_TRUE(db->getVisualScene(1).isNull());
  EXPECT_TRUE(db->getImage("nope").isNull());
  EXPECT_TRUE(db->getCamera("any").isNull());
  EXPECT_EQ(db->getScene().size(), 0);
  EXPECT_EQ(db->getAnimationClipLibrary().size(), 0);
  EXPECT_STREQ(db->getLight("light0").string(0).c_str(), "light0");
  EXPECT_STREQ(db->getEmitter("em0").string(0).c_str(), "em0");
}

// The second argument of find goes both ways: it brings in a mask of the kinds to try and comes
// back as the single bit of the kind that matched. "img1" with all bits set returns 4, while
// "mat0" with mask 8 finds nothing and leaves the 8 as it was.
TEST_F(DatabaseTest, FindTriesTheKindsInOrder) {
  struct SCase {
    const char* Id;
    uint32_t Kinds, Bit;
  } const cases[] = {
      {"anim0", 0xffffffffu, 1}, {"img1", 0xffffffffu, 4}, {"fx0", 0xffffffffu, 8},  {"mat0", 16, 16},
      {"geo0", 32, 32},          {"skin0", 64, 64},        {"scene", 128, 128},      {"mat0", 8, 0},
      {"anim0", 0, 0},           {"nothing", 0xff, 0},
  };
  for (const SCase& c : cases) {
    // A copy, because find overwrites its argument and the table entry is needed again for the
    // comparison.
    uint32_t kinds = c.Kinds;
    const res::Record r = db->find(c.Id, kinds);
    EXPECT_EQ(r.isNull(), c.Bit == 0) << c.Id;
    EXPECT_EQ(kinds, c.Bit ? c.Bit : c.Kinds) << c.Id;
  }
  // An animation wins over an image of the same id.
  BdaeWriter w;
  BdaeWriter::Ref a = w.addList(w.root(), rec::root::Animations, 1, rec::AnimationSize);
  w.string(a, 0, "same");
  BdaeWriter::Ref i = w.addList(w.root(), rec::root::Images, 1, rec::ImageSize);
  w.string(i, 0, "same");
  data.write("same.bdae", w.build());
  CColladaDatabase same("same.bdae");
  uint32_t kinds = 0xffffffffu;
  EXPECT_EQ(same.find("same", kinds), same.getAnimation(0));
  // The animation's bit is 1 and the image's is 4, so a 1 shows which list supplied the record.
  EXPECT_EQ(kinds, 1u);
}

TEST_F(DatabaseTest, NodesDepthFirst) {
  EXPECT_STREQ(db->getNode("grandchild").string(0).c_str(), "grandchild");
  EXPECT_STREQ(db->getNode("other").string(0).c_str(), "other");
  EXPECT_TRUE(db->getNode("nobody").isNull());
  // Passing a record as second argument limits the search to that node and what lies below it. The
  // start node itself counts as a match, but "other", found from the whole scene above, is out of
  // reach.
  const res::Record root = db->getNode("root");
  EXPECT_EQ(db->getNode("root", root), root);
  EXPECT_TRUE(db->getNode("other", root).isNull());
  // A file without visual scenes has no nodes.
  BdaeWriter w;
  data.write("empty.bdae", w.build());
  EXPECT_TRUE(CColladaDatabase("empty.bdae").getNode("root").isNull());
}

TEST_F(DatabaseTest, NodeTreesThatLeadBackEndTheSearch) {
  BdaeWriter w;
  BdaeWriter::Ref scene = w.addList(w.root(), rec::root::VisualScenes, 1, rec::VisualSceneSize);
  BdaeWriter::Ref node = w.addList(scene, 0x08, 1, rec::NodeSize);
  w.string(node, 0, "loop");
  // The node is its own child.
  w.u32(node, 0x38, 1);
  w.pointer(node, 0x3c, node);
  data.write("loop.bdae", w.build());
  CColladaDatabase loop("loop.bdae");
  ASSERT_NE(loop.getResFile(), nullptr);
  // The id has to be one that no node bears: "loop" would match on the first visit and the search
  // would never follow the cycle.
  EXPECT_TRUE(loop.getNode("missing").isNull());
  EXPECT_GE(logs.count("node tree does not end"), 1);
}

// Types form groups here: 1 and 3 both find anim0 on "root", and 5 and 9 both find anim1, whereas
// 6 finds nothing. In the first group the index plays no part, as type 1 with index 9 shows.
TEST_F(DatabaseTest, AnimationsByTypeGroupAndParameter) {
  struct SCase {
    const char* Target;
    uint32_t Type;
    uint8_t Index;
    const char* Expected;
  } const cases[] = {
      {"root", 3, 0, "anim0"},  {"root", 1, 9, "anim0"}, {"root", 9, 0, "anim1"}, {"root", 6, 0, nullptr},
      {"root", 5, 0, "anim1"},  {"child", 1, 0, nullptr}, {"root", 256, 0, nullptr},
  };
  for (const SCase& c : cases) {
    const res::Record r = db->getAnimation(c.Target, c.Type, c.Index);
    // EXPECT_STREQ takes two null pointers as equal, so a nullptr in the table stands for a null
    // record, whose string is null too.
    EXPECT_STREQ(r.string(0).c_str(), c.Expected) << c.Target << " " << c.Type;
  }
  // Other types match the index byte too.
  const uint8_t index = db->getAnimation(2).ref(rec::animation::Channel).u8(rec::channel::Index);
  EXPECT_EQ(db->getAnimation("mat0", 104, index), db->getAnimation(2));
  // The sum is an int, so the cast brings it back to a byte. Even 255, which wraps to 0, gives an
  // index that differs from the right one.
  EXPECT_TRUE(db->getAnimation("mat0", 104, static_cast<uint8_t>(index + 1)).isNull());
  EXPECT_EQ(db->getAnimation("mat0", 104, "diffuse"), db->getAnimation(2));
  EXPECT_TRUE(db->getAnimation("mat0", 105, "Diffuse").isNull());
  EXPECT_TRUE(db->getAnimation("mat1", 104, "Diffuse").isNull());
  const res::Record channel = db->getAnimation(1).ref(rec::animation::Channel);
  // Goes the opposite way to the lookups above: from a channel back to the animation that holds
  // it.
  EXPECT_EQ(db->getBlendableAnimation(channel), db->getAnimation(1));
  EXPECT_EQ(db->getBlendableAnimationOf(db->getAnimation(0)), db->getAnimation(0));
  EXPECT_TRUE(db->getBlendableAnimation(res::Record()).isNull());
}

TEST_F(DatabaseTest, AnimationSegments) {
  struct SCase {
    int Time;
    int Start;
  } const cases[] = {{0, 0}, {999, 0}, {1000, 1000}, {1999, 1000}, {5000, 1000}, {-1, 1000}};
  for (const SCase& c : cases) EXPECT_EQ(db->getAnimationSegment(c.Time).s32(0), c.Start) << c.Time;
  BdaeWriter w;
  data.write("none.bdae", w.build());
  EXPECT_TRUE(CColladaDatabase("none.bdae").getAnimationSegment(0).isNull());
}

TEST_F(DatabaseTest, DefaultValues) {
  const res::Record node = db->getNode("root");
  // The morph weights are consecutive floats, so weight 1 lies at byte offset 4. Key 1 selects it,
  // and key 2 has no weight to select.
  const res::Record morph = db->getController("morph0").ref(rec::controller::Data).ref(rec::controller::MorphWeights);
  const uint8_t one = 1, two = 2;
  // A material parameter's key is compared as the stored word of the channel's key field.
  const uint32_t key = db->getAnimation(2).ref(rec::animation::Channel).u32(rec::channel::Index);
  struct SCase {
    const char* Target;
    uint32_t Type;
    const void* Key;
    void* Expected;
  } const cases[] = {
      {"root", 1, nullptr, node.bytes(0x0c, 4)},   {"root", 4, nullptr, node.bytes(0x0c, 4)},
      {"root", 5, nullptr, node.bytes(0x18, 4)},   {"root", 9, nullptr, node.bytes(0x18, 4)},
      {"root", 10, nullptr, node.bytes(0x28, 4)},  {"root", 11, nullptr, node.bytes(0x28, 4)},
      {"root", 12, nullptr, node.bytes(0x2c, 4)},  {"root", 13, nullptr, node.bytes(0x30, 4)},
      {"root", 20, nullptr, node.bytes(0x34, 4)},  {"morph0", 14, &one, morph.bytes(4, 4)},
      {"morph0", 14, &two, nullptr},               {"light0", 16, nullptr, db->getLight(0).bytes(0x0c, 4)},
      {"nobody", 1, nullptr, nullptr},             {"root", 0, nullptr, nullptr},
      {"root", 15, nullptr, nullptr},              {"mat0", 104, &key, nullptr},
  };
  void* out = nullptr;
  for (const SCase& c : cases) {
    // Starts from a non-null dummy, so a null result proves that the failing call cleared the
    // pointer itself.
    out = reinterpret_cast<void*>(1);
    EXPECT_EQ(db->getDefaultValue(c.Target, c.Type, &out, c.Key), c.Expected != nullptr) << c.Target << c.Type;
    EXPECT_EQ(out, c.Expected) << c.Target << " " << c.Type;
  }
  // Row 9 is the morph row with key 1. A row inserted above it would shift this index.
  EXPECT_FLOAT_EQ(*static_cast<float*>(cases[9].Expected), 0.75f);
  // The log is not cleared within this test, so the counts add up: one from the material row in
  // the table, a second from the call below.
  EXPECT_EQ(logs.count("TODO - SetParam Default Values"), 1);
  EXPECT_FALSE(db->getDefaultValueOfAnimation(db->getAnimation(2), &out));
  EXPECT_EQ(logs.count("TODO - SetParam Default Values"), 2);
  EXPECT_FALSE(db->getDefaultValue("nomat", 104, &out, &key));
  EXPECT_EQ(logs.count("Material \"nomat\" not found."), 1);
  // Through a channel and an animation: the channel's target, type and index field.
  EXPECT_TRUE(db->getDefaultValueOfAnimation(db->getAnimation(1), &out));
  EXPECT_EQ(out, node.bytes(0x18, 4));
  EXPECT_TRUE(db->getDefaultValueOfChannel(db->getAnimation(0).ref(rec::animation::Channel), &out));
  EXPECT_EQ(out, node.bytes(0x0c, 4));
}

TEST_F(DatabaseTest, MaterialOfAnotherFileAndInstanceMaterials) {
  BdaeWriter w;
  BdaeWriter::Ref m = w.addList(w.root(), rec::root::Materials, 1, rec::MaterialSize);
  w.string(m, 0, "far");
  data.write("other.bdae", w.build());
  const res::Record far = db->getMaterial("other.bdae", "far");
  EXPECT_STREQ(far.string(0).c_str(), "far");
  EXPECT_NE(manager->get("other.bdae", false), nullptr);  // stays cached for the record
  EXPECT_TRUE(db->getMaterial("missing.bdae", "far").isNull());
  // The instance-material list: prepended, each record once.
  const res::Record a = db->getMaterial(0), b = db->getMaterial(1);
  db->linkInstanceMaterial(a);
  db->linkInstanceMaterial(b);
  // Linking a again has to change nothing. Prepending it once more would point a's next field at
  // b, which already points at a, and close a loop.
  db->linkInstanceMaterial(a);
  const res::Record head(db->getRoot().runtime(rec::root::InstanceMaterials, false)->Link);
  EXPECT_EQ(head, b);
  EXPECT_EQ(res::Record(head.runtime(rec::instancematerial::Next, false)->Link), a);
  EXPECT_TRUE(res::Record(a.runtime(rec::instancematerial::Next, false)->Link).isNull());

  // Fields of overlapping records share addresses, so a list can close into a loop: linking
  // walks it to where it repeats, and so does the file's release of the list's maps.
  b.runtime(rec::instancematerial::Next, true)->Link = b.link();
  const res::Record c = db->getMaterial(2);
  ASSERT_FALSE(c.isNull());
  db->linkInstanceMaterial(c);
  EXPECT_EQ(res::Record(db->getRoot().runtime(rec::root::InstanceMaterials, false)->Link), c);
  // Returning at all is the check here: the list is now c, then b, whose next field is b itself.
  db->getResFile()->releaseRemovableBuffer(3);
  // A record whose next field is the head itself is not linked.
  const res::Record root = db->getRoot();
  // Solves for the address at which the record's next field falls exactly on the root's head
  // field: alias address + Next = root address + InstanceMaterials.
  const uint32_t aliasAddress = root.address() + rec::root::InstanceMaterials - rec::instancematerial::Next;
  const res::Record alias(root.file(), aliasAddress);
  db->linkInstanceMaterial(alias);
  EXPECT_EQ(res::Record(root.runtime(rec::root::InstanceMaterials, false)->Link), c);
}

TEST_F(DatabaseTest, HandlesAndImagesKeepTheFile) {
  CResFile* file = db->getResFile();
  // Later counts are taken relative to this one, so the test need not know how many references
  // exist already.
  const int count = file->getReferenceCount();
  CImage* image = new CImage("img0", *db, nullptr, db->getImage(0));
  EXPECT_EQ(file->getReferenceCount(), count + 1);
  // The image's reference alone now keeps the file loaded, which is why its record can still be
  // read below. Dropping the image releases that last reference, and the manager's list becomes
  // empty.
  db.reset();
  EXPECT_EQ(manager->getFiles().size(), 1u);
  EXPECT_STREQ(image->getImage().string(0).c_str(), "img0");
  image->drop();
  EXPECT_TRUE(manager->getFiles().empty());
  // A handle on a name that does not load has no file.
  EXPECT_EQ(CColladaDatabase("missing.bdae").getResFile(), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
