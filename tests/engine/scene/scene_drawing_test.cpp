// A frame through drawAll over the recording driver: the order of the passes, lights cut to
// the driver's limit, colour writes and the quad around shadow volumes, the look-ahead,
// the deletion queue, shadow receiver targets and the automatic batching join rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/heapsort.h"
#include "engine/video/material/RendererFixture.h"
#include "scene/CCameraSceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/IShadowReceiverTarget.h"
#include "scene/nodes/IShadowVolumeSceneNode.h"
#include "scene/SNodeEntries.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/material/CMaterial.h"

using boost::intrusive_ptr;
using strova::core::vector3df;
using strova::scene::CSceneManager;
using strova::scene::E_SCENE_NODE_RENDER_PASS;
using strova::scene::ISceneNode;
using strova::video::CMaterial;
using Lines = std::vector<std::string>;

namespace {

// The driver calls a frame makes around the nodes' own lines.
class JournalDriver : public kestrtest::CRecordingVideoDriver {
 public:
  // The journal is borrowed by reference, so the vector must outlive the driver. The fixture sees
  // to that by owning the lines itself and dropping the scene manager, and with it the driver, in
  // TearDown.
  explicit JournalDriver(Lines& journal) : CRecordingVideoDriver(0u, nullptr, 0u, 8), Journal(journal) {
    onResize(strova::core::dimension2d<int>(320, 240));
  }
  void setColorMask(bool r, bool g, bool b, bool a) override {
    // A mask with some channels on and some off is written as "?", so a partial mask can never
    // pass for the "0" or "1" that the tests expect. For example (true, true, true, false) gives
    // colorMask(?).
    Journal.push_back(std::string("colorMask(") + (r && g && b && a ? "1" : r || g || b || a ? "?" : "0") + ")");
    CRecordingVideoDriver::setColorMask(r, g, b, a);
  }
  void setOption(unsigned int bits, bool on) override {
    // The bits are compared for equality, so a call that sets batching together with another bit
    // leaves no line. Options such as bit 128 are checked through getOptions() instead.
    if (bits == EVDO_BATCHING) Journal.push_back(std::string("batching(") + (on ? "1" : "0") + ")");
    CRecordingVideoDriver::setOption(bits, on);
  }
  void clearBuffers(int flags) override {
    Journal.push_back("clear(" + std::to_string(flags) + ")");
    CRecordingVideoDriver::clearBuffers(flags);
  }
  void draw(const intrusive_ptr<const strova::video::CVertexStreams>& streams,
            const strova::video::CPrimitiveStream& primitives, strova::video::CDriverBinding** binding,
            const strova::scene::CMeshBuffer* buffer) override {
    // The shared quad streams tell the driver's own quad from other geometry. The material and
    // technique are read before the base call, so the line shows what was current when the quad
    // was asked for: "quad(shadow,0)" means the shadow volume material with technique 0.
    if (streams == QuadAndLineStreams) {
      std::string line = "quad(";
      line += getCurrentMaterial() == strova::scene::IShadowVolumeSceneNode::Material.get() ? "shadow" : "other";
      Journal.push_back(line + "," + std::to_string(getCurrentTechnique()) + ")");
    }
    CRecordingVideoDriver::draw(streams, primitives, binding, buffer);
  }
  // The null driver keeps no clear colour.
  void setClearColor(strova::video::SColor colour) override {
    ClearColour = colour;
    CRecordingVideoDriver::setClearColor(colour);
  }
  strova::video::SColor getClearColor() const override { return ClearColour; }
  Lines& Journal;
  strova::video::SColor ClearColour = strova::video::SColor(0, 0, 0, 0);
};

// A node that files itself into one pass and writes a line when drawn: its name, the pass
// being drawn, and the next node's name ("-" for none).
class DrawNode : public ISceneNode {
 public:
  // The render data is a small integer dressed as a pointer, see data(). The box reaches one unit
  // to each side of the origin, and box culling lets a camera skip the node, which the receiver
  // target test relies on.
  DrawNode(const char* name, E_SCENE_NODE_RENDER_PASS pass, Lines& journal, void* renderData = nullptr)
      : ISceneNode(-1), Pass(pass), RenderData(renderData), Journal(journal), Box(-1, -1, -1, 1, 1, 1) {
    setName(name);
    CullingType = strova::scene::ECT_BOX;
  }
  // The extra entries go in before the main one, all with the same material and pass.
  // heapSortedLines() repeats this order, because registration order breaks ties in the sort;
  // change both together.
  bool onRegisterSceneNode() override {
    for (void* data : Extra) getSceneManager()->registerNodeForRendering(this, Material, data, Pass);
    getSceneManager()->registerNodeForRendering(this, Material, RenderData, Pass);
    return true;
  }
  // Builds one line from what the manager publishes while it draws. With render data 2, in pass 5
  // and followed by another entry of the same node, "vol" writes "vol:5/2>vol". Null render data
  // leaves out the slash part, as in "sky:2>-".
  void render(void* renderData) override {
    CSceneManager* smgr = getSceneManager();
    void* nextData = nullptr;
    ISceneNode* next = smgr->getNextRenderedNode(&nextData);
    std::string line = std::string(getName()) + ":" + std::to_string(smgr->getSceneNodeRenderPass());
    if (renderData) line += "/" + std::to_string(reinterpret_cast<intptr_t>(renderData));
    line += ">" + std::string(next ? next->getName() : "-");
    Journal.push_back(line);
    // The hook runs after the line is in the journal, so it may rewrite journal.back(), as the
    // batching test does to keep just the node's name.
    if (OnRender) OnRender(this);
  }
  int getRenderVertexCount(void* renderData) const override {
    // The same integer that names an entry in the journal is also its vertex count: data(500)
    // reports 500 vertices and data(-1) reports -1. Choosing render data therefore also decides
    // how the batching walk sees the entry.
    return static_cast<int>(reinterpret_cast<intptr_t>(renderData));
  }
  const strova::core::aabbox3df& getBoundingBox() const override { return Box; }

  E_SCENE_NODE_RENDER_PASS Pass;
  void* RenderData;
  std::vector<void*> Extra;  // further entries filed before the main one
  // Stays null unless a test assigns it, so by default the entries are filed without a material.
  intrusive_ptr<CMaterial> Material;
  Lines& Journal;
  strova::core::aabbox3df Box;
  std::function<void(DrawNode*)> OnRender;
};

// A receiver target with a number of views; it writes its calls.
class TestTarget : public strova::scene::IShadowReceiverTarget {
 public:
  TestTarget(Lines& journal, strova::scene::ICameraSceneNode* camera, int views,
             const intrusive_ptr<strova::video::ITexture>& texture = nullptr)
      : Journal(journal), Camera(camera), Views(views), Texture(texture) {}
  const intrusive_ptr<strova::video::ITexture>& getTexture() const override { return Texture; }
  strova::scene::ICameraSceneNode* getCamera() const override { return Camera; }
  // An unusual colour, so that a test can tell the target's clear colour from the one the driver
  // had before the frame.
  strova::video::SColor getClearColor() const override { return strova::video::SColor(1, 2, 3, 4); }
  int getViewCount() const override { return Views; }
  void selectView(int index) override { Journal.push_back("view" + std::to_string(index)); }
  void begin(strova::video::IVideoDriver*) override { Journal.push_back("begin"); }
  void beginView(strova::video::IVideoDriver*) override { Journal.push_back("beginView"); }
  void endView(strova::video::IVideoDriver*) override { Journal.push_back("endView"); }

  Lines& Journal;
  strova::scene::ICameraSceneNode* Camera;
  int Views;
  intrusive_ptr<strova::video::ITexture> Texture;
};

// Exposes the batching walk that the game's manager calls.
class BatchingManager : public CSceneManager {
 public:
  using CSceneManager::CSceneManager;
  using CSceneManager::renderListAutoBatching;
};

// Joins a journal, a driver that writes to it and a manager that draws through that driver. Tests
// add nodes, call drawAll and compare what take() returns.
class SceneDrawingTest : public strova::video::test::RendererFixture {
 protected:
  void SetUp() override {
    RendererFixture::SetUp();
    driver = new JournalDriver(journal);
    smgr = new BatchingManager(driver, nullptr, nullptr, nullptr);
    // Gives up the creating reference; from here the manager keeps the driver alive. The raw
    // pointer stays usable in the tests until smgr is dropped in TearDown.
    driver->drop();
    // The two materials come from different renderers with different shaders, so entries of a and
    // b count as different state for the batching rule, while two entries of a count as equal.
    a = CMaterial::allocate(
        renderer("a", {{"t", {{shader(2, 0, 0), strova::video::detail::renderpass::SRenderState()}}}}, {}, {}, 2),
        "a", 0);
    b = CMaterial::allocate(
        renderer("b", {{"t", {{shader(3, 1, 0), strova::video::detail::renderpass::SRenderState()}}}}, {}, {}, 3),
        "b", 0);
  }
  void TearDown() override {
    // This material is static and would otherwise carry over into the next test, holding a
    // reference to a material of this one. It and the two members are released before the manager
    // and the base fixture go.
    strova::scene::IShadowVolumeSceneNode::Material = nullptr;
    a = b = nullptr;
    smgr->drop();
    RendererFixture::TearDown();
  }

  // After drop() the root holds the sole reference, so the returned pointer is valid just as long
  // as the node stays in the tree. Tests that take a node out and put it back must grab it first.
  DrawNode* add(const char* name, E_SCENE_NODE_RENDER_PASS pass, void* renderData = nullptr,
                const vector3df& position = vector3df(0, 0, 0)) {
    DrawNode* node = new DrawNode(name, pass, journal, renderData);
    node->setPosition(position);
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    node->updateAbsolutePosition(false);
    return node;
  }
  // The camera is added to the scene but not made active; a test that wants culling or a viewpoint
  // calls setActiveCamera itself.
  strova::scene::CCameraSceneNode* camera(const vector3df& position, const vector3df& target) {
    strova::scene::CCameraSceneNode* c = new strova::scene::CCameraSceneNode(-1, position, target, false);
    smgr->getRootSceneNode()->addChild(c);
    c->drop();
    c->updateAbsolutePosition(false);
    return c;
  }
  // The journal without the lines that a test does not look at.
  Lines take(const std::vector<std::string>& ignore = {"batching(", "clear("}) {
    Lines out;
    for (const std::string& line : journal) {
      bool keep = true;
      // rfind with position 0 matches at the start of the line only, so "clear(" drops "clear(3)"
      // wherever the line stands in the journal.
      for (const std::string& prefix : ignore) keep = keep && line.rfind(prefix, 0) != 0;
      if (keep) out.push_back(line);
    }
    // Ignored lines are thrown away too, so the next take() sees only what was written after this
    // call.
    journal.clear();
    return out;
  }

  Lines journal;
  JournalDriver* driver = nullptr;
  BatchingManager* smgr = nullptr;
  intrusive_ptr<CMaterial> a, b;
};

// Packs a number into the render data pointer. Nothing in these tests dereferences it; it is cast
// back to an integer for the journal and the vertex count.
void* data(intptr_t value) { return reinterpret_cast<void*>(value); }

// The journal lines a solid frame of these nodes (filed in this order, each its extra
// entries first) draws: the order the heap sort of their entries gives.
Lines heapSortedLines(const std::vector<DrawNode*>& filed) {
  // The entries are built as DrawNode files them: for each node first its extras, then its own
  // render data, each with the node's current material. Materials, layers and extras must
  // therefore be set before this is called.
  std::vector<strova::scene::SDefaultNodeEntry> entries;
  for (DrawNode* node : filed) {
    for (void* extra : node->Extra) entries.emplace_back(node, node->Material, extra, strova::scene::RenderingLayerKey);
    entries.emplace_back(node, node->Material, node->RenderData, strova::scene::RenderingLayerKey);
  }
  // Order is the place in registration order and settles ties between entries equal in the other
  // keys. It has to be filled in before the sort moves the entries.
  for (size_t i = 0; i < entries.size(); ++i) entries[i].Order = static_cast<uint32_t>(i);
  strova::core::heapsort(entries.data(), static_cast<int>(entries.size()));
  Lines lines;
  // The text assumes the solid pass, numbered 4, and render data that is not null, since render()
  // writes no slash part for null. The last entry gets "-" as its follower.
  for (size_t i = 0; i < entries.size(); ++i)
    lines.push_back(std::string(entries[i].Node->getName()) + ":4/" +
                    std::to_string(reinterpret_cast<intptr_t>(entries[i].RenderData)) + ">" +
                    (i + 1 < entries.size() ? entries[i + 1].Node->getName() : "-"));
  return lines;
}

// The nodes are added in an order unlike the pass order: "trans" comes first and is drawn last,
// "sky" comes fifth and is drawn first. Inside the transparent list "far", at x = 1000, goes
// before "trans" at the origin although it was filed later, because distance is measured from the
// camera position, here (0, 0, 0).
TEST_F(SceneDrawingTest, WithoutCameraEveryListIsDrawnInPassOrderAndThePassEndsAsNone) {
  add("trans", strova::scene::ERP_TRANSPARENT);
  add("rd", strova::scene::ERP_RENDER_DATA_SORTED, data(3));
  add("vol", strova::scene::ERP_SHADOW_VOLUME, data(1));
  add("solid", strova::scene::ERP_SOLID);
  add("sky", strova::scene::ERP_SKY_BOX);
  DrawNode* far = add("far", strova::scene::ERP_TRANSPARENT, nullptr, vector3df(1000, 0, 0));
  far->Box = strova::core::aabbox3df(1000, 0, 0, 1001, 1, 1);  // no camera: never culled
  strova::scene::CLightSceneNode* light = new strova::scene::CLightSceneNode(-1, vector3df(0, 0, 0),
                                                                             strova::video::SColorf(1, 1, 1), 10.0f);
  smgr->getRootSceneNode()->addChild(light);
  light->drop();
  smgr->getParameters().setAttribute("Allow_ZWrite_On_Transparent", true);

  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  EXPECT_EQ(take(), (Lines{"sky:2>-", "solid:4>-", "colorMask(0)", "vol:5/1>-", "colorMask(1)", "rd:6/3>-",
                           "far:8>trans", "trans:8>-"}));
  EXPECT_EQ(smgr->getSceneNodeRenderPass(), strova::scene::ERP_NONE);
  EXPECT_EQ(smgr->getCameraPosition(), vector3df(0, 0, 0));
  EXPECT_EQ(driver->getDynamicLightCount(), 1);
  EXPECT_EQ(driver->getDynamicLight(0), light->getLight());
  // Bit 128 follows the Allow_ZWrite_On_Transparent parameter: set while it is true, and clear
  // again after the frame drawn with false further down.
  EXPECT_TRUE(driver->getOptions() & 128u);
  strova::io::CAttributes& parameters = smgr->getParameters();
  EXPECT_EQ(parameters.getInt("drawn"), 0);
  EXPECT_EQ(parameters.getInt("traversed_nodes"), 8);  // the root and seven nodes
  EXPECT_EQ(parameters.getInt("calls"), 0);
  EXPECT_EQ(parameters.getInt("culled"), 0);
  // The count of the frame is kept in the traversed_nodes parameter, while the manager's running
  // counter is back at zero once the frame is over.
  EXPECT_EQ(smgr->getTraversedNodeCount(), 0);
  // Every list is empty again; the next frame files everything anew.
  EXPECT_TRUE(smgr->SolidList.empty() && smgr->TransparentList.empty() && smgr->LightList.empty() &&
              smgr->RenderDataList.empty() && smgr->ShadowVolumeList.empty() && smgr->SkyBoxList.empty());
  smgr->getParameters().setAttribute("Allow_ZWrite_On_Transparent", false);
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  // Six node lines and the two colour mask lines, the same number as in the first frame.
  EXPECT_EQ(take().size(), 8u);
  EXPECT_FALSE(driver->getOptions() & 128u);
}

TEST_F(SceneDrawingTest, EntriesEqualInEverySortKeyDrawInRegistrationOrderEveryFrame) {
  // Equal keys, equal material hashes and equal vertex counts: the sort breaks the tie by
  // registration order, so identical frames draw (and batch) identically.
  Lines expected;
  for (int i = 0; i < 7; ++i) {
    const std::string name = "s" + std::to_string(i);
    // Every node gets render data 7, so the vertex counts tie as well and nothing but registration
    // order is left to decide. The expected lines run "s0:4/7>s1" up to "s6:4/7>-": the look-ahead
    // ends with its list and does not name "t0".
    add(name.c_str(), strova::scene::ERP_SOLID, data(7))->Material = a;
    expected.push_back(name + ":4/7>" + (i < 6 ? "s" + std::to_string(i + 1) : std::string("-")));
  }
  for (int i = 0; i < 5; ++i) {
    const std::string name = "t" + std::to_string(i);
    add(name.c_str(), strova::scene::ERP_TRANSPARENT, data(7))->Material = b;
    expected.push_back(name + ":8/7>" + (i < 4 ? "t" + std::to_string(i + 1) : std::string("-")));
  }
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    smgr->drawAll(static_cast<ISceneNode*>(nullptr));
    // Passing a list replaces the default one, so the batching and clear prefixes are repeated.
    // The colour mask lines are left out because they appear in each frame, even one without
    // shadow volumes.
    EXPECT_EQ(take({"batching(", "clear(", "colorMask("}), expected);
  }
}

TEST_F(SceneDrawingTest, EntriesWithoutAMaterialDrawInTheOrderTheEntriesHeapSortGives) {
  // Nodes made in one order and filed in another, so that node addresses, registration
  // order and keys all disagree; some file several entries, which only registration order
  // tells apart. One node of the second case files with a material.
  for (const bool oneMaterial : {false, true}) {
    SCOPED_TRACE(oneMaterial);
    std::vector<DrawNode*> made;
    for (int i = 0; i < 24; ++i) {
      const std::string name = "n" + std::to_string(i);
      made.push_back(new DrawNode(name.c_str(), strova::scene::ERP_SOLID, journal, data(100 + i)));
      // Layers cycle through 0, 1 and 2, eight nodes each, which leaves many ties. Nodes 0, 5, 10,
      // 15 and 20 file three entries, so 34 entries are sorted in all.
      made.back()->setRenderingLayer((i * 7) % 3);
      if (i % 5 == 0) made.back()->Extra = {data(200 + i), data(300 + i)};
    }
    if (oneMaterial) made[9]->Material = a;
    std::vector<DrawNode*> filed;
    for (int k = 0; k < 24; ++k) {
      // 11 and 24 share no factor, so the step visits each node once: 0, 11, 22, 9, 20 and so on.
      // Filing order thus differs from creation order.
      DrawNode* node = made[(k * 11) % 24];
      smgr->getRootSceneNode()->addChild(node);
      node->drop();
      filed.push_back(node);
    }
    const Lines expected = heapSortedLines(filed);
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(frame);
      smgr->drawAll(static_cast<ISceneNode*>(nullptr));
      EXPECT_EQ(take({"batching(", "clear(", "colorMask("}), expected);
    }
    // The root held the last references, so this frees the nodes, and the second case starts from
    // an empty scene. The pointers in made and filed must not be used after it.
    smgr->getRootSceneNode()->removeAll();
  }
}

TEST_F(SceneDrawingTest, EveryFrameDrawsTheOrderAFreshSortOfItsOwnEntriesGives) {
  // A frame that files as the one before reuses that frame's order; each change between
  // frames (a key, a node gone, a new node that may take a freed address, a node moved
  // to the end, one more entry, two nodes of one key swapping places) must sort afresh.
  std::vector<DrawNode*> filed;  // the root's children in order
  auto make = [&](int i) {
    const std::string name = "n" + std::to_string(i);
    DrawNode* node = new DrawNode(name.c_str(), strova::scene::ERP_SOLID, journal, data(100 + i));
    node->setRenderingLayer((i * 5) % 3);
    return node;
  };
  std::vector<DrawNode*> made;
  for (int i = 0; i < 12; ++i) made.push_back(make(i));
  for (int k = 0; k < 12; ++k) {
    // 7 and 12 share no factor, so all twelve nodes are filed once, in the order 0, 7, 2, 9, 4,
    // 11, 6, 1, 8, 3, 10, 5.
    DrawNode* node = made[(k * 7) % 12];
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    filed.push_back(node);
  }
  // Keeps filed in step with the root's children, on which the expected order depends. The node
  // must be in filed, since erasing the end iterator is undefined, and it is freed here unless the
  // caller has grabbed it.
  auto remove = [&](DrawNode* node) {
    filed.erase(std::find(filed.begin(), filed.end(), node));
    smgr->getRootSceneNode()->removeChild(node);
  };
  // One change runs before each frame, and each builds on the state the earlier ones left, so
  // their order matters. The first empty change is the opening frame; the later empty ones give a
  // frame that files exactly as the one before, where the order may be reused.
  const std::vector<std::function<void()>> changes = {
      [] {},
      [&] { filed[3]->setRenderingLayer(filed[3]->getRenderingLayer() + 1); },
      [] {},
      [&] { remove(filed[5]); },
      [&] {
        DrawNode* node = make(40);
        smgr->getRootSceneNode()->addChild(node);
        node->drop();
        filed.push_back(node);
      },
      [&] {
        DrawNode* node = filed[0];
        // The extra reference carries the node through the time between leaving the root and being
        // added again; the drop() below then hands it back to the root.
        node->grab();
        remove(node);
        smgr->getRootSceneNode()->addChild(node);
        node->drop();
        filed.push_back(node);
      },
      [&] { filed[2]->Extra = {data(7)}; },
      [] {},
      [&] {
        // Gives the last two nodes the same layer, so that swapping them in the next change alters
        // which node stands where but not the sequence of keys.
        filed[filed.size() - 2]->setRenderingLayer(2);
        filed.back()->setRenderingLayer(2);
      },
      [&] {
        // The last two swap places: the same keys in the same places, other nodes.
        DrawNode* last = filed.back();
        DrawNode* before = filed[filed.size() - 2];
        last->grab();
        before->grab();
        remove(last);
        remove(before);
        // Adding the former last node first reverses the pair. Both were grabbed above, as removal
        // would otherwise have freed them.
        for (DrawNode* node : {last, before}) {
          smgr->getRootSceneNode()->addChild(node);
          node->drop();
          filed.push_back(node);
        }
      },
  };
  for (size_t frame = 0; frame < changes.size(); ++frame) {
    SCOPED_TRACE(frame);
    changes[frame]();
    smgr->drawAll(static_cast<ISceneNode*>(nullptr));
    // The expectation is sorted afresh from the current nodes for each frame, so an order wrongly
    // kept from an earlier frame shows up as a difference.
    EXPECT_EQ(take({"batching(", "clear(", "colorMask("}), heapSortedLines(filed));
  }
}

TEST_F(SceneDrawingTest, TwelveLightsGiveTheEightNearestNearestFirst) {
  smgr->setActiveCamera(camera(vector3df(0, 0, 0), vector3df(0, 0, 1)));
  std::vector<strova::scene::CLightSceneNode*> lights;
  // A shuffled 0 to 11, giving lights at z = 2 to 13. With the camera at the origin the eight
  // nearest are those at z = 2 to 9, and the four from 10 to 13 must be left out.
  const int order[12] = {7, 2, 11, 0, 5, 9, 1, 10, 3, 6, 8, 4};
  for (int i : order) {
    strova::scene::CLightSceneNode* light =
        new strova::scene::CLightSceneNode(-1, vector3df(0, 0, 2.0f + i), strova::video::SColorf(1, 1, 1), 1.0f);
    smgr->getRootSceneNode()->addChild(light);
    light->drop();
    // The sort below reads absolute positions before any frame has been drawn, so they have to be
    // computed here.
    light->updateAbsolutePosition(false);
    lights.push_back(light);
  }
  std::sort(lights.begin(), lights.end(), [](ISceneNode* x, ISceneNode* y) {
    return x->getAbsolutePosition().Z < y->getAbsolutePosition().Z;
  });
  ASSERT_EQ(driver->getDynamicLightSlotCount(), 8);
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  ASSERT_EQ(driver->getDynamicLightCount(), 8);
  for (unsigned short i = 0; i < 8; ++i) EXPECT_EQ(driver->getDynamicLight(i), lights[i]->getLight()) << i;
  // The next frame starts from no lights.
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  EXPECT_EQ(driver->getDynamicLightCount(), 8);
}

TEST_F(SceneDrawingTest, ColourWritesGoOffAroundShadowVolumesAndTheQuadFollowsAListedVolume) {
  strova::scene::IShadowVolumeSceneNode::Material = a;
  strova::scene::IShadowVolumeSceneNode::TechniqueDraw = 0;
  // None: colour writes still switch, no quad.
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  // An empty shadow volume list still switches colour writes off and on again, but it draws no
  // quad.
  EXPECT_EQ(take(), (Lines{"colorMask(0)", "colorMask(1)"}));

  // One, then two filed out of order: sorted by render data only when two or more.
  DrawNode* volume = add("vol", strova::scene::ERP_SHADOW_VOLUME, data(2));
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  // The quad comes after colour writes are back on; drawn between the two mask calls it would
  // leave no colour.
  EXPECT_EQ(take(), (Lines{"colorMask(0)", "vol:5/2>-", "colorMask(1)", "quad(shadow,0)"}));
  // This entry is filed before the node's own, yet 2 is drawn ahead of 5: the list is sorted by
  // rising render data.
  volume->Extra.push_back(data(5));
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  EXPECT_EQ(take(), (Lines{"colorMask(0)", "vol:5/2>vol", "vol:5/5>-", "colorMask(1)", "quad(shadow,0)"}));
  EXPECT_EQ(driver->getCurrentMaterial(), a.get());
  // The render-data list sorts the same way.
  DrawNode* sorted = add("rd", strova::scene::ERP_RENDER_DATA_SORTED, data(9));
  sorted->Extra.push_back(data(4));
  // A hidden node files nothing, so the quad goes away again while the two mask calls remain.
  volume->setVisible(false);
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  EXPECT_EQ(take(), (Lines{"colorMask(0)", "colorMask(1)", "rd:6/4>rd", "rd:6/9>-"}));
}

TEST_F(SceneDrawingTest, TheLookAheadPublishesTheNextEntryAndNoneAfterTheLast) {
  std::vector<std::string> seen;
  auto look = [&](DrawNode* node) {
    void* currentData = nullptr;
    int currentKey = 0, nextKey = 0;
    void* nextData = nullptr;
    ISceneNode* current = smgr->getCurrentRenderedNode(&currentData, &currentKey);
    ISceneNode* next = smgr->getNextRenderedNode(&nextData, &nextKey);
    seen.push_back(std::string(current == node ? "self" : "?") + "," +
                   std::to_string(reinterpret_cast<intptr_t>(currentData)) + "," + std::to_string(currentKey) +
                   "," + (next ? next->getName() : "-") + "," + std::to_string(reinterpret_cast<intptr_t>(nextData)) +
                   "," + std::to_string(nextKey));
  };
  DrawNode* first = add("first", strova::scene::ERP_SOLID, data(1));
  DrawNode* second = add("second", strova::scene::ERP_SOLID, data(2));
  DrawNode* third = add("third", strova::scene::ERP_SOLID, data(3));
  // The higher layer is drawn first, so 30, 20 and 10 keep the order in which the nodes were
  // added, and the keys in the seen lines show which entry each look-up reported.
  first->setRenderingLayer(30);
  second->setRenderingLayer(20);
  third->setRenderingLayer(10);
  first->OnRender = second->OnRender = third->OnRender = look;
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  EXPECT_EQ(seen, (Lines{"self,1,30,second,2,20", "self,2,20,third,3,10", "self,3,10,-,0,0"}));
  // The later lists were empty: the last values of the solid list stay.
  EXPECT_EQ(smgr->getCurrentRenderedNode(), third);
  EXPECT_EQ(smgr->getNextRenderedNode(), nullptr);
}

TEST_F(SceneDrawingTest, ANodeDeletedInItsOwnRenderLivesUntilTheListsEnd) {
  DrawNode* doomed = add("doomed", strova::scene::ERP_SOLID);
  DrawNode* witness = add("witness", strova::scene::ERP_TRANSPARENT);
  bool present = false;
  // The node queues itself while the manager is still walking the list that holds it, so it cannot
  // be freed on the spot. The witness belongs to the later transparent list and still finds it
  // under the root; after drawAll the doomed pointer is dead.
  doomed->OnRender = [&](DrawNode* self) { smgr->addToDeletionQueue(self); };
  witness->OnRender = [&](DrawNode*) { present = doomed->getParent() == smgr->getRootSceneNode(); };
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  EXPECT_TRUE(present);
  EXPECT_EQ(smgr->getRootSceneNode()->getChildCount(), 1u);
  EXPECT_EQ(smgr->getRootSceneNode()->getChildren().front(), witness);
}

TEST_F(SceneDrawingTest, AReceiverTargetWithThreeViewsDrawsTheCastersThriceThroughItsMirroredCamera) {
  strova::scene::CCameraSceneNode* main = camera(vector3df(0, 0, -10), vector3df(0, 0, 0));
  strova::scene::CCameraSceneNode* shadowCamera = camera(vector3df(0, 0, 5), vector3df(0, 0, -10));
  smgr->setActiveCamera(main);
  DrawNode* caster = add("caster", strova::scene::ERP_SHADOW_CASTER);
  // Seen by the main camera, but behind the shadow camera: skipped in the targets.
  add("hidden", strova::scene::ERP_SHADOW_CASTER, nullptr, vector3df(0, 0, 20));
  std::vector<float> projections;
  // Samples the driver's state in the middle of a draw. Element 0 of the projection is its
  // horizontal scale, so a mirrored view shows as a change of its sign.
  caster->OnRender = [&](DrawNode*) {
    projections.push_back(driver->getTransform(strova::video::ETS_PROJECTION)[0]);
    EXPECT_EQ(smgr->getActiveCamera(), shadowCamera);
    EXPECT_EQ(driver->getClearColor().color, strova::video::SColor(1, 2, 3, 4).color);
  };
  driver->setClearColor(strova::video::SColor(9, 9, 9, 9));
  intrusive_ptr<TestTarget> target = new TestTarget(journal, shadowCamera, 3);
  smgr->addShadowReceiverTarget(target);
  smgr->addShadowReceiverTarget(target);
  // Adding a target that is already listed leaves a single entry, otherwise the casters would be
  // drawn six times instead of three.
  EXPECT_EQ(smgr->getShadowReceiverTargets().size(), 1u);

  // The position goes first, because the matrices are computed from it. The value read next is the
  // camera's own projection, before any frame has mirrored it.
  shadowCamera->updateAbsolutePosition(false);
  shadowCamera->recalculateMatrices();
  const float unmirrored = shadowCamera->getProjectionMatrix()[0];
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  // "hidden" is still named as the next entry although it writes no line itself: it stays in the
  // caster list and is skipped when its turn comes in each view.
  const Lines view = {"beginView", "clear(3)", "caster:7>hidden", "endView"};
  Lines expected = {"begin"};
  for (int i = 0; i < 3; ++i) {
    expected.push_back("view" + std::to_string(i));
    expected.insert(expected.end(), view.begin(), view.end());
  }
  expected.push_back("colorMask(0)");
  expected.push_back("colorMask(1)");
  // Only batching lines are ignored here, so that the clear of each view is checked too. One
  // "begin" opens the target, then every view repeats its five lines.
  EXPECT_EQ(take({"batching("}), expected);
  ASSERT_EQ(projections.size(), 3u);
  // Each view mirrors the projection that the camera computed anew.
  for (float p : projections) EXPECT_FLOAT_EQ(p, -unmirrored);
  EXPECT_FLOAT_EQ(shadowCamera->getProjectionMatrix()[0], unmirrored);
  EXPECT_TRUE(smgr->ShadowCasterList.empty());
  // The next frame mirrors the camera's own projection once more.
  projections.clear();
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  take();
  ASSERT_EQ(projections.size(), 3u);
  for (float p : projections) EXPECT_FLOAT_EQ(p, -unmirrored);
  EXPECT_EQ(smgr->getActiveCamera(), main);
  EXPECT_EQ(driver->getClearColor().color, strova::video::SColor(9, 9, 9, 9).color);

  // Without a target the casters are dropped undrawn.
  smgr->removeShadowReceiverTarget(target);
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  // Casters are filed in this frame as well, but with no target to draw them the list is just
  // emptied.
  EXPECT_EQ(take(), (Lines{"colorMask(0)", "colorMask(1)"}));
  EXPECT_TRUE(smgr->ShadowCasterList.empty());
}

TEST_F(SceneDrawingTest, TargetsRemovedByTextureGoFirstMatchFirst) {
  intrusive_ptr<strova::video::ITexture> texture = new strova::video::test::RecordingTexture("t", driver, strova::video::STextureDesc());
  intrusive_ptr<TestTarget> first = new TestTarget(journal, nullptr, 1, texture);
  intrusive_ptr<TestTarget> other = new TestTarget(journal, nullptr, 1);
  intrusive_ptr<TestTarget> second = new TestTarget(journal, nullptr, 1, texture);
  smgr->addShadowReceiverTarget(first);
  smgr->addShadowReceiverTarget(other);
  smgr->addShadowReceiverTarget(second);
  // Two targets share this texture, and one call takes out just the first of them, leaving the
  // other two in their order.
  smgr->removeShadowReceiverTarget(texture);
  EXPECT_EQ(smgr->getShadowReceiverTargets(),
            (strova::core::vector<intrusive_ptr<strova::scene::IShadowReceiverTarget>>{other, second}));
  smgr->removeShadowReceiverTarget(intrusive_ptr<strova::scene::IShadowReceiverTarget>(first));  // not listed
  EXPECT_EQ(smgr->getShadowReceiverTargets().size(), 2u);
  smgr->clear();
  EXPECT_TRUE(smgr->getShadowReceiverTargets().empty());
  // Only the local pointer is left, so removal has released the list's reference.
  EXPECT_EQ(first->getReferenceCount(), 1);
}

TEST_F(SceneDrawingTest, AutomaticBatchingJoinsSmallEntriesOfEqualMaterialState) {
  // Each case: (material, vertex count) per entry, in drawing order; the lines expected.
  struct Case {
    const char* name;
    std::vector<std::pair<char, int>> entries;
    // The driver's batching state before the walk. A batching line appears just where the state
    // changes, so the expected lines depend on it: with batching already on, a lone first entry
    // begins with "batching(0)".
    bool batchingBefore;
    Lines expected;
  } cases[] = {
      {"three alike, then a big one",
       {{'a', 10}, {'a', 20}, {'a', 30}, {'a', 500}},
       false,
       {"batching(1)", "e0", "e1", "e2", "batching(0)", "e3"}},
      {"different materials never join", {{'a', 10}, {'b', 10}, {'a', 10}}, false, {"e0", "e1", "e2"}},
      {"an unknown count (-1) is small", {{'a', -1}, {'a', -1}}, false, {"batching(1)", "e0", "e1"}},
      {"on, and a lone entry turns it off", {{'a', 10}, {'b', 10}, {'b', 10}}, true,
       {"batching(0)", "e0", "batching(1)", "e1", "e2"}},
      {"no material never joins", {{'-', 10}, {'-', 10}}, false, {"e0", "e1"}},
      {"a big next entry is not joined", {{'a', 10}, {'a', 176}}, false, {"e0", "e1"}},
  };
  // The cases are built around this limit: 176 is one vertex too many to join, and 500 ends a run
  // of small entries.
  ASSERT_EQ(driver->getBatchVertexLimit(), 175);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The qualified call goes past JournalDriver's override and sets the starting state without
    // writing a line.
    driver->CRecordingVideoDriver::setOption(strova::video::IVideoDriver::EVDO_BATCHING, c.batchingBefore);
    std::vector<DrawNode*> nodes;
    for (size_t i = 0; i < c.entries.size(); ++i) {
      DrawNode* node = add(("e" + std::to_string(i)).c_str(), strova::scene::ERP_SOLID);
      // render() has just pushed its full line; the hook replaces it with the bare name, which
      // keeps the expected lists short.
      node->OnRender = [&](DrawNode* self) { journal.back() = self->getName(); };
      nodes.push_back(node);
      const intrusive_ptr<CMaterial> material = c.entries[i].first == 'a' ? a : c.entries[i].first == 'b' ? b : nullptr;
      // Filling the list directly skips registration and sorting, so the entries are walked in
      // exactly the order the case lists them. The count travels as render data and comes back
      // through getRenderVertexCount.
      smgr->SolidList.emplace_back(node, material, data(c.entries[i].second), 0);
    }
    journal.clear();
    smgr->renderListAutoBatching(strova::scene::ERP_SOLID, smgr->SolidList, true);
    // Batching lines are the point of this test, so they are kept here, unlike in the default
    // ignore list.
    EXPECT_EQ(take({"clear("}), c.expected);
    EXPECT_EQ(smgr->getSceneNodeRenderPass(), strova::scene::ERP_SOLID);
    EXPECT_TRUE(smgr->SolidList.empty());
    // The root held the last reference, so this frees the nodes and the next case can reuse the
    // names e0, e1 and so on.
    for (DrawNode* node : nodes) node->remove();
  }
  // Kept when asked: only the closing entry goes.
  DrawNode* kept = add("kept", strova::scene::ERP_TRANSPARENT);
  smgr->TransparentList.emplace_back(kept, vector3df(0, 0, 0), a, data(1), nullptr, 0);
  smgr->renderListAutoBatching(strova::scene::ERP_SOLID, smgr->TransparentList, false);
  EXPECT_EQ(smgr->TransparentList.size(), 1u);
  EXPECT_EQ(smgr->getSceneNodeRenderPass(), strova::scene::ERP_TRANSPARENT);
  // The kept entry still refers to the node, so the list is emptied by hand before teardown.
  smgr->TransparentList.clear();
}

}  // namespace
