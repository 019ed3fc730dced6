/*
 * Checks that a scene survives being saved as XML and loaded again, and that bad or odd input is
 * handled as expected. The fixture swaps the default factories for small test ones, so the node
 * kinds and the one animator kind in a file are those the tests register. Scenes are saved into a
 * temporary folder, where iconv turns the UTF-32 output into UTF-8 for xmllint queries or a plain
 * text comparison. Loading then goes through the same factories, and a recording serializer shows
 * which nodes were reported and in what order. The service hooks and the file system's process
 * state outlive a single manager, so they are put back around each use.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SceneManagerFixture.h"
#include "io/CFileSystem.h"
#include "io/CMemoryReadFile.h"
#include "io/IAttributes.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/ICameraSceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/mesh/IMeshCache.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneUserDataSerializer.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "support/scene/CTestMesh.h"
#include "support/scene/CTestSceneNodeFactory.h"
#include "support/scene/SampleScene.h"
#include "support/video/ImageTools.h"

using namespace scenetest;
using strova::scene::CSceneManager;
using strova::scene::ISceneNode;
using strova::scene::ISceneNodeAnimator;

namespace {

// An animator with one setting of its own, "Speed".
class SpeedAnimator : public ISceneNodeAnimator {
 public:
  void animateNode(ISceneNode*, unsigned int) override {}
  ISceneNodeAnimator* createClone() override { return nullptr; }
  // The factory below maps this type to "rotation" and back, which is how the animator gets its
  // "Type" in the file and is found again on loading.
  strova::scene::E_SCENE_NODE_ANIMATOR_TYPE getType() const override { return strova::scene::ESNAT_ROTATION; }
  // Writes only the animator's own setting. The "Type" that precedes it in a saved block is added
  // by the scene writer, not here.
  void serializeAttributes(strova::io::IAttributes* out, strova::io::SAttributeReadWriteOptions*) const override {
    out->addFloat("Speed", Speed, false);
  }
  void deserializeAttributes(strova::io::IAttributes* in, strova::io::SAttributeReadWriteOptions*) override {
    Speed = in->getFloat("Speed");
  }
  float Speed = 0;
};

// Makes "rotation" animators (of the kind SpeedAnimator reports).
class SpeedAnimatorFactory : public strova::scene::ISceneNodeAnimatorFactory {
 public:
  // The new object starts with the creator's reference, and adding it to a target does not give
  // that up. The caller therefore has to drop the returned pointer. The round trip test checks
  // this by expecting a count of 1 after loading.
  ISceneNodeAnimator* createSceneNodeAnimator(strova::scene::E_SCENE_NODE_ANIMATOR_TYPE type,
                                              ISceneNode* target) override {
    if (type != strova::scene::ESNAT_ROTATION) return nullptr;
    SpeedAnimator* animator = new SpeedAnimator();
    if (target) target->addAnimator(animator);
    return animator;
  }
  // The null check has to come first, because building a std::string from a null pointer is
  // undefined. Any name but "rotation" gives nullptr, which the "nonesuch" animator in the mixed
  // file relies on.
  ISceneNodeAnimator* createSceneNodeAnimator(const char* typeName, ISceneNode* target) override {
    return typeName && std::string(typeName) == "rotation"
               ? createSceneNodeAnimator(strova::scene::ESNAT_ROTATION, target)
               : nullptr;
  }
  unsigned int getCreatableSceneNodeAnimatorTypeCount() const override { return 1; }
  strova::scene::E_SCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(unsigned int) const override {
    return strova::scene::ESNAT_ROTATION;
  }
  const char* getCreateableSceneNodeAnimatorTypeName(unsigned int index) const override {
    return index == 0 ? "rotation" : nullptr;
  }
  // Must return the same word that the lookup by name accepts, or a saved animator could not be
  // made again on loading.
  const char* getCreateableSceneNodeAnimatorTypeName(strova::scene::E_SCENE_NODE_ANIMATOR_TYPE type) const override {
    return type == strova::scene::ESNAT_ROTATION ? "rotation" : nullptr;
  }
};

// Saves a "Tag" per named node; records what loading hands back.
class TagSerializer : public strova::scene::ISceneUserDataSerializer {
 public:
  // Stores the name as it is at the time of the call, so the recorded list also shows that the
  // node's attributes were already read.
  void onCreateNode(ISceneNode* node) override { Created.push_back(node->getName()); }
  // Joins node and tag into one entry, such as "group=g1", so a single vector comparison checks
  // the values, the nodes they reached and the order.
  void onReadUserData(ISceneNode* node, strova::io::IAttributes* data) override {
    Read.push_back(std::string(node->getName()) + "=" + data->getString("Tag").c_str());
  }
  // A node whose name has no entry in Tags gets nullptr, and so no userData element. For the
  // others a fresh set is handed to the caller, and no pointer to it is kept here.
  strova::io::IAttributes* createUserData(const ISceneNode* node) override {
    auto it = Tags.find(node->getName());
    if (it == Tags.end()) return nullptr;
    strova::io::IAttributes* set = fileSystem->createEmptyAttributes(nullptr);
    set->addString("Tag", it->second.c_str(), false);
    return set;
  }
  // Borrowed, not owned. It has to be set before saving a scene with a tagged node, since
  // createUserData uses it unchecked.
  strova::io::IFileSystem* fileSystem = nullptr;
  // Keyed by node name, so nodes that share a name would share a tag.
  std::map<std::string, std::string> Tags;
  std::vector<std::string> Created, Read;
};

// Replaces the base fixture's manager with one whose factories are known, so the expected text and
// counts depend only on what these tests register.
class XmlSceneTest : public SceneManagerFixture {
 protected:
  void SetUp() override {
    strova::io::CFileSystem::resetProcessState();
    // The base has to run first: it supplies the manager dropped next and the driver that
    // newManager passes on.
    SceneManagerFixture::SetUp();
    smgr->drop();
    smgr = newManager();
  }
  // Runs in the reverse order of SetUp, so the process state is reset only after the base has
  // finished its own teardown.
  void TearDown() override {
    SceneManagerFixture::TearDown();
    strova::io::CFileSystem::resetProcessState();
  }

  // A manager with only the test factories (their "rotation" animator saves a "Speed"):
  // the default factories have tests of their own.
  CSceneManager* newManager() {
    strova::scene::detail::SSceneServiceHooks& hooks = strova::scene::detail::sceneServiceHooks();
    // This is a copy while hooks is a reference to the shared object. Saving a reference instead
    // would make the later restore do nothing.
    const strova::scene::detail::SSceneServiceHooks saved = hooks;
    // The two hooks are null only while the constructor runs. They are restored straight after it,
    // so managers made elsewhere still get their default factories.
    hooks.createDefaultSceneNodeFactory = nullptr;
    hooks.createDefaultSceneNodeAnimatorFactory = nullptr;
    CSceneManager* manager = new CSceneManager(driver, strova::io::createFileSystem(), nullptr, nullptr);
    hooks = saved;
    kestrtest::CTestSceneNodeFactory* nodes = new kestrtest::CTestSceneNodeFactory(manager);
    manager->registerSceneNodeFactory(nodes);
    // Gives up the creation reference once the manager has the factory, so the factory's lifetime
    // follows the manager's. The animator factory is treated the same way.
    nodes->drop();
    SpeedAnimatorFactory* animators = new SpeedAnimatorFactory();
    manager->registerSceneNodeAnimatorFactory(animators);
    animators->drop();
    return manager;
  }

  // The type must be one a registered factory makes, as the result is used unchecked. Without a
  // parent the node goes under the root. The tree owns the node, so callers do not drop the
  // pointer.
  ISceneNode* add(const char* type, const char* name, ISceneNode* parent = nullptr) {
    ISceneNode* node = smgr->addSceneNode(type, parent);
    node->setName(name);
    return node;
  }

  // The saved UTF-32 file as UTF-8, through iconv.
  std::string utf8(const std::string& name) {
    bool ok = false;
    const std::vector<unsigned char> text =
        kestrtest::captureCommand("iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(folder.file(name)), &ok);
    EXPECT_TRUE(ok);
    return std::string(text.begin(), text.end());
  }

  // Evaluates one XPath expression on a saved file and cuts trailing newlines, so "4\n" compares
  // equal to "4". Messages from xmllint are discarded. A query that prints nothing gives an empty
  // string, which differs from each value the tests expect.
  std::string xpath(const std::string& name, const std::string& expression) {
    bool ok = false;
    const std::vector<unsigned char> out = kestrtest::captureCommand(
        "iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(folder.file(name)) + " | xmllint --xpath " +
            kestrtest::shellQuote(expression) + " - 2>/dev/null",
        &ok);
    std::string text(out.begin(), out.end());
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

  // Keeps the order of the child list, so comparisons check order and duplicates as well as names.
  std::vector<std::string> childNames(ISceneNode* node) {
    std::vector<std::string> names;
    for (ISceneNode* child : node->getChildren()) names.push_back(child->getName());
    return names;
  }

  // Being a member, it exists before SetUp runs and outlives TearDown. The tests save under bare
  // names and find the same files through folder.file, so both have to resolve to this folder.
  kestrtest::TempDataFolder folder;
};

TEST_F(XmlSceneTest, ASavedSceneIsWellFormedAndSavesTheSameAfterLoadingAnew) {
  // Fatal checks, so a machine without these tools stops here with a clear cause and not with a
  // row of failed queries.
  ASSERT_FALSE(kestrtest::findProgram("xmllint").empty());
  ASSERT_FALSE(kestrtest::findProgram("iconv").empty());
  // A mesh the cache knows by name, for the mesh node's "Mesh".
  boost::intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
  mesh->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0}));
  smgr->getMeshCache()->addMesh("box.mesh", new strova::scene::SAnimatedMesh(mesh));

  // The root gets a name, an id and a light that differ from the defaults, so the loaded values
  // can only have come from the file.
  smgr->getRootSceneNode()->setName("track");
  smgr->getRootSceneNode()->setID(5);
  // These fractions, like the speed of 2.5 below, are exact in binary, so the loaded values can be
  // compared with plain equality.
  smgr->setAmbientLight(strova::video::SColorf(0.25f, 0.5f, 0.75f, 1.0f));
  ISceneNode* group = add("empty", "group");
  group->setPosition(vector3df(1, 2, 3));
  SpeedAnimator* animator = new SpeedAnimator();
  animator->Speed = 2.5f;
  group->addAnimator(animator);
  // Drops the local reference, leaving the animator to the group. The later check on the loaded
  // copy expects the same state, with the node as sole holder.
  animator->drop();
  strova::scene::CMeshSceneNode* body = static_cast<strova::scene::CMeshSceneNode*>(add("mesh", "body", group));
  body->setMesh(mesh);
  body->setScale(vector3df(2, 2, 2));
  add("empty", "inner", body);
  add("camera", "eye")->setPosition(vector3df(0, 5, -10));
  ISceneNode* debug = add("empty", "debug");
  // Marking the parent is enough to keep the whole subtree out of the file: "under debug" is not
  // marked itself, yet it is missing from the count of nodes.
  debug->setIsDebugObject(true);
  add("empty", "under debug", debug);

  TagSerializer tags;
  tags.fileSystem = smgr->getFileSystem().get();
  tags.Tags = {{"group", "g1"}, {"inner", "i1"}};
  ASSERT_TRUE(smgr->saveScene("scene.xml", &tags));
  EXPECT_EQ(kestrtest::runCommand("iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(folder.file("scene.xml")) +
                                  " | xmllint --noout -"),
            0);
  // Six nodes were added under the root. The four saved ones are group, body, inner and eye; the
  // debug node and its child are left out. The root is the document element and is not counted.
  EXPECT_EQ(xpath("scene.xml", "count(/strova_scene//node)"), "4");
  EXPECT_EQ(xpath("scene.xml", "count(//node[@type='empty'])"), "2");
  // Follows the nesting group, body, inner by type, which a bare count of nodes would not prove.
  EXPECT_EQ(xpath("scene.xml", "count(/strova_scene/node[@type='empty']/node[@type='mesh']/node)"), "1");
  EXPECT_EQ(xpath("scene.xml", "count(//materials)"), "1");  // the mesh node's
  EXPECT_EQ(xpath("scene.xml", "string(/strova_scene/attributes/string[@name='Name']/@value)"), "track");
  EXPECT_EQ(xpath("scene.xml", "string(//node/animators/attributes/string[@name='Type']/@value)"), "rotation");
  EXPECT_EQ(xpath("scene.xml", "count(//userData/attributes)"), "2");
  // Compares whole attribute values, so it catches the node named "debug" but not "under debug".
  // The total of 4 above covers that one.
  EXPECT_EQ(xpath("scene.xml", "count(//*[@value='debug'])"), "0");
  // The first element of a node is its attribute block, then materials, animators,
  // user data and the children.
  EXPECT_EQ(xpath("scene.xml", "name(/strova_scene/node[1]/*[1])"), "attributes");
  // The first node is the group, which has no materials, so its animators come directly after the
  // attributes.
  EXPECT_EQ(xpath("scene.xml", "name(/strova_scene/node[1]/*[2])"), "animators");
  EXPECT_EQ(xpath("scene.xml", "name(/strova_scene/node[1]/*[3])"), "userData");
  EXPECT_EQ(xpath("scene.xml", "name(/strova_scene/node[1]/*[4])"), "node");

  CSceneManager* other = newManager();
  TagSerializer read;
  read.fileSystem = other->getFileSystem().get();
  // The file refers to the mesh by its cache name, so the second manager needs the same mesh under
  // "box.mesh" before loading. The check on getMesh then expects the identical pointer.
  other->getMeshCache()->addMesh("box.mesh", new strova::scene::SAnimatedMesh(mesh));
  ASSERT_TRUE(other->loadScene("scene.xml", &read));
  ISceneNode* root = other->getRootSceneNode();
  EXPECT_STREQ(root->getName(), "track");
  EXPECT_EQ(root->getID(), 5);
  EXPECT_EQ(other->getAmbientLight().b, 0.75f);
  EXPECT_EQ(childNames(root), (std::vector<std::string>{"group", "eye"}));
  ISceneNode* loadedGroup = other->getSceneNodeFromName("group");
  EXPECT_EQ(loadedGroup->getPosition(), vector3df(1, 2, 3));
  ASSERT_EQ(loadedGroup->getAnimators().size(), 1u);
  EXPECT_EQ(static_cast<SpeedAnimator*>(loadedGroup->getAnimators().front())->Speed, 2.5f);
  EXPECT_EQ(loadedGroup->getAnimators().front()->getReferenceCount(), 1);
  auto* loadedBody = static_cast<strova::scene::CMeshSceneNode*>(other->getSceneNodeFromName("body"));
  ASSERT_EQ(loadedBody->getType(), strova::scene::ESNT_MESH);
  EXPECT_EQ(loadedBody->getMesh(), mesh);
  EXPECT_EQ(loadedBody->getScale(), vector3df(2, 2, 2));
  // Nothing here sets an active camera on the second manager, so loading the scene has to have
  // made "eye" the active one.
  EXPECT_EQ(static_cast<ISceneNode*>(other->getActiveCamera()), other->getSceneNodeFromName("eye"));
  // User data arrives parent first, since a node's userData element stands before its child nodes.
  // The creation calls checked next run the other way, because they wait for the end of the
  // element.
  EXPECT_EQ(read.Read, (std::vector<std::string>{"group=g1", "inner=i1"}));
  // Each node once its element is read, children first; the root last.
  EXPECT_EQ(read.Created, (std::vector<std::string>{"inner", "body", "group", "eye", "track"}));

  // Gives the loading serializer the original tags, so the second save writes the same userData
  // elements and the two files can be compared byte for byte.
  read.Tags = tags.Tags;
  ASSERT_TRUE(other->saveScene("again.xml", &read));
  EXPECT_EQ(folder.read("again.xml"), folder.read("scene.xml"));
  other->drop();
}

// Compares a complete small file, with untouched default values, one tab per level and the blank
// lines between blocks. Adding, renaming or reordering a saved attribute means changing the
// expected text here. The plain node has no materials block at all.
TEST_F(XmlSceneTest, ElementsAndLineBreaksComeInTheirFixedOrder) {
  smgr->getRootSceneNode()->setName("r");
  ISceneNode* node = add("empty", "n");
  SpeedAnimator* animator = new SpeedAnimator();
  node->addAnimator(animator);
  animator->drop();
  TagSerializer tags;
  tags.fileSystem = smgr->getFileSystem().get();
  tags.Tags = {{"n", "t"}};
  ASSERT_TRUE(smgr->saveScene("small.xml", &tags));
  const std::string expected =
      "<?xml version=\"1.0\"?>\n"
      "<strova_scene>\n"
      "\n"
      "\t<attributes>\n"
      "\t\t<string name=\"Name\" value=\"r\" />\n"
      "\t\t<int name=\"Id\" value=\"-1\" />\n"
      "\t\t<colorf name=\"AmbientLight\" value=\"0, 0, 0, 0\" />\n"
      "\t</attributes>\n"
      "\n"
      "\t<node type=\"empty\">\n"
      "\n"
      "\t\t<attributes>\n"
      "\t\t\t<string name=\"Name\" value=\"n\" />\n"
      "\t\t\t<int name=\"Id\" value=\"-1\" />\n"
      "\t\t\t<vector3d name=\"Position\" value=\"0, 0, 0\" />\n"
      "\t\t\t<quaternion name=\"Rotation\" value=\"0, 0, 0, 1\" />\n"
      "\t\t\t<vector3d name=\"Scale\" value=\"1, 1, 1\" />\n"
      "\t\t\t<bool name=\"Visible\" value=\"true\" />\n"
      "\t\t\t<enum name=\"AutomaticCulling\" value=\"false\" />\n"
      "\t\t\t<bool name=\"IsDebugObject\" value=\"false\" />\n"
      "\t\t</attributes>\n"
      "\n"
      "\t\t<animators>\n"
      "\t\t\t<attributes>\n"
      "\t\t\t\t<string name=\"Type\" value=\"rotation\" />\n"
      "\t\t\t\t<float name=\"Speed\" value=\"0\" />\n"
      "\t\t\t</attributes>\n"
      "\t\t</animators>\n"
      "\n"
      "\t\t<userData>\n"
      "\t\t\t<attributes>\n"
      "\t\t\t\t<string name=\"Tag\" value=\"t\" />\n"
      "\t\t\t</attributes>\n"
      "\t\t</userData>\n"
      "\n"
      "\t</node>\n"
      "\n"
      "</strova_scene>\n"
      "\n";
  EXPECT_EQ(utf8("small.xml"), expected);
}

// The file holds "a" with child "b". One "a" is already in the scene and two loads each add
// another, which gives three, each with its own "b".
TEST_F(XmlSceneTest, LoadingMergesUnderTheRootAndResetsItsPlacement) {
  add("empty", "a");
  add("empty", "b", smgr->getSceneNodeFromName("a"));
  ASSERT_TRUE(smgr->saveScene("two.xml"));
  // The root's attribute block carries a name, an id and the ambient light but no position, so the
  // zero position checked below comes from loading itself. The empty name does come from the file,
  // saved before the root was renamed.
  smgr->getRootSceneNode()->setPosition(vector3df(4, 4, 4));
  smgr->getRootSceneNode()->setName("before");
  ASSERT_TRUE(smgr->loadScene("two.xml"));
  ASSERT_TRUE(smgr->loadScene("two.xml"));
  EXPECT_EQ(childNames(smgr->getRootSceneNode()), (std::vector<std::string>{"a", "a", "a"}));
  for (ISceneNode* a : smgr->getRootSceneNode()->getChildren()) EXPECT_EQ(childNames(a), std::vector<std::string>{"b"});
  EXPECT_EQ(smgr->getRootSceneNode()->getPosition(), vector3df(0, 0, 0));
  EXPECT_STREQ(smgr->getRootSceneNode()->getName(), "");
}

TEST_F(XmlSceneTest, FailuresAndUnknownsAreLoggedAndTheRestIsRead) {
  kestrtest::EngineLogCapture log;
  EXPECT_FALSE(smgr->loadScene("missing.xml"));
  EXPECT_EQ(log.count("Unable to open scene file: missing.xml"), 1) << log.all();
  // The cast picks the overload that takes a file. It logs the same message without a name.
  EXPECT_FALSE(smgr->loadScene(static_cast<strova::io::IReadFile*>(nullptr)));
  // The shorter text also matches the line logged for missing.xml, so the count is 2 and not 1.
  EXPECT_EQ(log.count("Unable to open scene file"), 2);
  const unsigned char garbage[] = {0x00, 0x01, 0x02, 0xff, 'a', 'b', 'c'};
  strova::io::IReadFile* file = strova::io::createMemoryReadFile(garbage, sizeof(garbage), "junk.bin", false);
  // The name given to the memory file is used to identify the input in the log message checked
  // below.
  EXPECT_FALSE(smgr->loadScene(file));
  file->drop();
  EXPECT_EQ(log.count("Scene is not a valid XML file: junk.bin"), 1) << log.all();
  EXPECT_EQ(smgr->getRootSceneNode()->getChildCount(), 0u);
  EXPECT_FALSE(smgr->saveScene(static_cast<strova::io::IWriteFile*>(nullptr)));

  // A node kind no factory names is saved with an empty type and reported when loaded.
  TestNode* odd = new TestNode();
  smgr->getRootSceneNode()->addChild(odd);
  odd->drop();
  ASSERT_TRUE(smgr->saveScene("odd.xml"));
  EXPECT_EQ(xpath("odd.xml", "count(//node[@type=''])"), "1");
  // Empties the scene, so the later child count of 0 shows that loading made nothing and not that
  // an old node was still there.
  smgr->clear();
  log.clear();
  // An unknown node type is not a failure of the load: it returns true, logs one line and leaves
  // the node out.
  ASSERT_TRUE(smgr->loadScene("odd.xml"));
  EXPECT_EQ(log.count("Could not create scene node of unknown type"), 1) << log.all();
  EXPECT_EQ(smgr->getRootSceneNode()->getChildCount(), 0u);

  // Unknown elements, animator types no factory knows, material blocks and user data
  // without a serializer: logged or passed over, the rest still read.
  folder.write("mixed.xml", std::string("<?xml version=\"1.0\"?>\n"
                                        "<strova_scene>\n"
                                        "<gadget/>\n"
                                        "<node type=\"empty\">\n"
                                        "  <attributes><string name=\"Name\" value=\"first\"/></attributes>\n"
                                        "  <materials><attributes><int name=\"Id\" value=\"9\"/></attributes>"
                                        "</materials>\n"
                                        "  <animators>\n"
                                        "    <attributes><string name=\"Type\" value=\"nonesuch\"/></attributes>\n"
                                        "    <attributes><string name=\"Type\" value=\"rotation\"/>"
                                        "<float name=\"Speed\" value=\"7\"/></attributes>\n"
                                        "  </animators>\n"
                                        "  <userData><attributes><string name=\"Tag\" value=\"x\"/></attributes>"
                                        "</userData>\n"
                                        "  <node type=\"nonesuch\"><node type=\"empty\"/></node>\n"
                                        "</node>\n"
                                        "<node type=\"empty\"/>\n"
                                        "</strova_scene>\n"));
  log.clear();
  ASSERT_TRUE(smgr->loadScene("mixed.xml"));
  EXPECT_EQ(log.count("Found unknown element in strova scene file: gadget"), 1) << log.all();
  EXPECT_EQ(log.count("Could not create scene node of unknown type: nonesuch"), 1) << log.all();
  // The two are "first" and the unnamed node after it, so reading went on past both the unknown
  // element and the unknown node type.
  ASSERT_EQ(smgr->getRootSceneNode()->getChildCount(), 2u);
  ISceneNode* first = smgr->getSceneNodeFromName("first");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getID(), 0);  // the materials' "Id" changed nothing
  EXPECT_EQ(first->getChildCount(), 0u);  // nothing under the node that was not made
  // Of the two animator blocks only "rotation" can be made. The speed of 7 shows that the block
  // after the unknown one was still matched to the right animator.
  ASSERT_EQ(first->getAnimators().size(), 1u);
  EXPECT_EQ(static_cast<SpeedAnimator*>(first->getAnimators().front())->Speed, 7.0f);
}

// Nesting deeper than the limit is passed over whole, with a log line; the recursion never
// goes deeper however deep the file nests.
TEST_F(XmlSceneTest, NodesNestedTooDeeplyAreSkipped) {
  // Builds one chain of the given length, then a sibling named "after" that shows whether reading
  // resumes at the right place. The text is plain single-byte and has no XML declaration, unlike
  // the UTF-32 files the engine saves.
  auto nested = [](int levels) {
    std::string text = "<strova_scene>";
    for (int i = 0; i < levels; ++i) text += "<node type=\"empty\">";
    for (int i = 0; i < levels; ++i) text += "</node>";
    return text + "<node type=\"empty\"><attributes><string name=\"Name\" value=\"after\"/></attributes></node>" +
           "</strova_scene>";
  };
  // Follows the first child at each level and counts the steps, so a chain of 255 nodes under the
  // root gives 255. The child count is tested before begin() is dereferenced, which ends the walk
  // at a leaf.
  auto chainDepth = [&]() {
    int depth = 0;
    for (ISceneNode* n = smgr->getRootSceneNode(); n->getChildCount() != 0; n = *n->getChildren().begin()) ++depth;
    return depth;
  };
  kestrtest::EngineLogCapture log;
  folder.write("deep.xml", nested(255));  // levels 2 to 256 under the document element
  ASSERT_TRUE(smgr->loadScene("deep.xml"));
  EXPECT_EQ(chainDepth(), 255);
  EXPECT_EQ(log.count("nested too deeply"), 0);
  // Needed before the second load: loading merges under the root, and chainDepth would otherwise
  // walk the old chain.
  smgr->clear();

  folder.write("deeper.xml", nested(100000));
  ASSERT_TRUE(smgr->loadScene("deeper.xml"));
  // With the document element as level 1, the 255th node sits at level 256 and is the last one
  // made. The 256th is skipped together with the 99744 nodes inside it, which is why a single log
  // line is expected.
  EXPECT_EQ(chainDepth(), 255);
  EXPECT_EQ(log.count("Skipped a scene node nested too deeply in strova scene file: node"), 1) << log.all();
  // Finding "after" shows that the skip consumed exactly the end tags of the part it left out.
  EXPECT_NE(smgr->getSceneNodeFromName("after"), nullptr);
  // The chain and "after". A skip that ended too early would put "after" or further nodes in the
  // wrong place.
  EXPECT_EQ(smgr->getRootSceneNode()->getChildCount(), 2u);
}

// The shipped sample scene is well formed, loads with the node kinds it names and saves
// back to the same bytes.
TEST_F(XmlSceneTest, TheSampleSceneLoadsAndSavesBackTheSame) {
  const std::vector<unsigned char> sample = kestrtest::sampleSceneXml();
  folder.write("sample_scene.xml", sample);
  EXPECT_EQ(kestrtest::runCommand("iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(folder.file("sample_scene.xml")) +
                                  " | xmllint --noout -"),
            0);
  // Queried on the file before loading, so these counts describe the sample itself and not what
  // the loader made of it.
  EXPECT_EQ(xpath("sample_scene.xml", "count(//node[@type='mesh'])"), "2");
  EXPECT_EQ(xpath("sample_scene.xml", "count(//node[@type='camera'])"), "1");
  ASSERT_TRUE(smgr->loadScene("sample_scene.xml"));
  EXPECT_EQ(childNames(smgr->getRootSceneNode()), (std::vector<std::string>{"track", "chase"}));
  EXPECT_EQ(childNames(smgr->getSceneNodeFromName("track")), (std::vector<std::string>{"road", "barrier"}));
  ASSERT_TRUE(smgr->saveScene("resaved.xml"));
  // A byte comparison, so the sample has to be in exactly the layout the writer produces. A change
  // to the saved format needs the sample data changed with it.
  EXPECT_EQ(folder.read("resaved.xml"), sample);
}

}  // namespace
