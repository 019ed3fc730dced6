#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/CFileSystem.h"
#include "io/CMemoryReadFile.h"
#include "scene/mesh/CMeshCache.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/IMeshLoader.h"
#include "scene/mesh/MeshServiceHooks.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "video/image/CImage.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "support/scene/CTestMesh.h"
#include "SceneManagerFixture.h"

using boost::intrusive_ptr;
using strova::core::dimension2d;
using strova::scene::CMeshCache;
using strova::scene::IAnimatedMesh;
using strova::scene::IMesh;
using strova::scene::SAnimatedMesh;
namespace hooks = strova::scene::detail;

namespace {

// Each call wraps a new inner mesh, so a search by animated mesh or by inner mesh can match only
// one entry.
intrusive_ptr<SAnimatedMesh> animatedMesh() {
  return new SAnimatedMesh(intrusive_ptr<IMesh>(new kestrtest::CTestMesh()), 0);
}

// Keeps the stored order, so comparing the result checks the sorting as well as the names.
std::vector<std::string> names(const CMeshCache& cache) {
  std::vector<std::string> out;
  for (const auto& e : cache.getEntries()) out.push_back(e.Name.c_str());
  return out;
}

}  // namespace

TEST(MeshCache, NamesAreLowerCasedSortedAsSignedBytesAndFoundByLowerBound) {
  CMeshCache* cache = new CMeshCache(nullptr);
  EXPECT_EQ(cache->getReferenceCount(), 1);
  intrusive_ptr<SAnimatedMesh> a = animatedMesh(), b = animatedMesh(), c = animatedMesh(), d = animatedMesh(),
                               e = animatedMesh();
  cache->addMesh("Car.BDAE", a);
  cache->addMesh("car", b);          // a prefix sorts first
  cache->addMesh("\xe9t\xe9", c);   // 0xe9 is negative as a signed byte: before every letter
  cache->addMesh("car.bdae", d);     // an equal name goes after the one stored
  cache->addMesh("Zed", e);
  EXPECT_EQ(names(*cache), (std::vector<std::string>{"\xe9t\xe9", "car", "car.bdae", "car.bdae", "zed"}));
  // One reference in the test and one in the cache.
  EXPECT_EQ(a->getReferenceCount(), 2);

  // Of two equal names the first stored is returned. Case folding leaves bytes above ASCII alone,
  // so 0xc9 doesn't find 0xe9. "ca" has "car" as its lower bound and "zee" runs past the end;
  // neither is an equal name, so both give null.
  struct Case {
    const char* name;
    IAnimatedMesh* expected;
  } cases[] = {{"CAR.bdae", a.get()}, {"car", b.get()}, {"ZED", e.get()}, {"\xc9t\xc9", nullptr},
               {"ca", nullptr},      {"zee", nullptr}, {"", nullptr}};
  for (const Case& k : cases) {
    EXPECT_EQ(cache->getMeshByFilename(k.name).get(), k.expected) << k.name;
    EXPECT_EQ(cache->isMeshLoaded(k.name), k.expected != nullptr) << k.name;
  }
  EXPECT_EQ(cache->getMeshByFilename(nullptr), nullptr);

  EXPECT_EQ(cache->getMeshIndex(intrusive_ptr<const IAnimatedMesh>(e)), 4);
  // An entry can also be found by the mesh inside it, here the one b returns for frame 0.
  EXPECT_EQ(cache->getMeshIndex(intrusive_ptr<const IMesh>(b->getMesh(0, 255, -1, -1))), 1);
  EXPECT_EQ(cache->getMeshIndex(intrusive_ptr<const IAnimatedMesh>(animatedMesh())), -1);
  EXPECT_EQ(cache->getMeshByIndex(2).get(), a.get());
  // Five entries make 4 the last index. Past it, the lookups return null.
  EXPECT_EQ(cache->getMeshByIndex(5), nullptr);
  EXPECT_STREQ(cache->getMeshFilename(4), "zed");
  EXPECT_EQ(cache->getMeshFilename(5), nullptr);
  EXPECT_STREQ(cache->getMeshFilename(intrusive_ptr<const IAnimatedMesh>(d)), "car.bdae");
  EXPECT_STREQ(cache->getMeshFilename(intrusive_ptr<const IMesh>(c->getMesh(0, 255, -1, -1))), "\xe9t\xe9");

  // A rename keeps the name as given and re-sorts: capitals are then not found by name.
  EXPECT_TRUE(cache->setMeshFilename(intrusive_ptr<const IAnimatedMesh>(e), "Apple"));
  EXPECT_EQ(names(*cache), (std::vector<std::string>{"\xe9t\xe9", "Apple", "car", "car.bdae", "car.bdae"}));
  // The search lower-cases its argument to "apple", which doesn't equal the stored "Apple".
  EXPECT_EQ(cache->getMeshByFilename("Apple"), nullptr);
  // Index 0 is the entry with the accented name, which moves to the end. An index refers to a
  // position, so it is stale after any rename.
  EXPECT_TRUE(cache->setMeshFilename(0u, "zz"));
  EXPECT_EQ(cache->getMeshByFilename("ZZ").get(), c.get());
  EXPECT_TRUE(cache->setMeshFilename(intrusive_ptr<const IMesh>(b->getMesh(0, 255, -1, -1)), "b"));
  EXPECT_FALSE(cache->setMeshFilename(9u, "x"));
  EXPECT_FALSE(cache->setMeshFilename(intrusive_ptr<const IAnimatedMesh>(animatedMesh()), "x"));
  EXPECT_EQ(names(*cache), (std::vector<std::string>{"Apple", "b", "car.bdae", "car.bdae", "zz"}));

  // Removal takes the first match and keeps the order.
  cache->removeMesh(intrusive_ptr<const IAnimatedMesh>(d));
  // A null pointer matches no entry here and removes nothing.
  cache->removeMesh(intrusive_ptr<const IAnimatedMesh>());
  // Removes the entry now called "Apple", found through its inner mesh.
  cache->removeMesh(intrusive_ptr<const IMesh>(e->getMesh(0, 255, -1, -1)));
  EXPECT_EQ(names(*cache), (std::vector<std::string>{"b", "car.bdae", "zz"}));
  EXPECT_EQ(d->getReferenceCount(), 1);
  cache->clear();
  EXPECT_EQ(cache->getMeshCount(), 0u);
  EXPECT_EQ(a->getReferenceCount(), 1);
  cache->drop();
}

TEST(MeshCache, ClearUnusedMeshesRemovesMeshesOnlyTheCacheHoldsAndNullEntries) {
  CMeshCache cache(nullptr);
  intrusive_ptr<SAnimatedMesh> kept = animatedMesh();
  // The temporary pointer is gone after the call, so the cache is left as the only owner.
  cache.addMesh("a", animatedMesh());
  cache.addMesh("b", kept);
  cache.addMesh("c", nullptr);  // stored, and would be dereferenced by the walk
  cache.addMesh("d", animatedMesh());
  // The entries c, d and e all have to go, one directly after the other, so a walk that stepped on
  // after a removal would miss one of them.
  cache.addMesh("e", animatedMesh());
  cache.clearUnusedMeshes();
  EXPECT_EQ(names(cache), (std::vector<std::string>{"b"}));
  // With this reference gone the cache is the last holder, and the next sweep takes the entry too.
  kept.reset();
  cache.clearUnusedMeshes();
  EXPECT_EQ(cache.getMeshCount(), 0u);
}

namespace {

// The hook is a plain function pointer and can't carry state, so the test steers and watches it
// through these variables.
int s_sphereCalls = 0;
strova::video::IVideoDriver* s_sphereDriver = nullptr;
bool s_sphereFails = false;

// Stands in for the sphere creator. Calls are counted before the failure check, so a failed
// attempt counts too. The expected mask and counts fit only the requests that should get this far.
intrusive_ptr<IMesh> createSphere(unsigned mask, strova::video::IVideoDriver* driver, float radius, unsigned x,
                                  unsigned y) {
  ++s_sphereCalls;
  s_sphereDriver = driver;
  if (s_sphereFails) return nullptr;
  intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
  mesh->Box = strova::core::aabbox3d<float>(strova::core::vector3df(-radius, -radius, -radius),
                                            strova::core::vector3df(radius, radius, radius));
  EXPECT_EQ(mask, 1u);
  EXPECT_EQ(x + y, 24u);
  return mesh;
}

}  // namespace

TEST(MeshCache, ProceduralMeshesAreMadeOnceAndCachedUnderTheirName) {
  hooks::resetMeshServiceHooks();
  // Emptied after the reset, so that the cache meets the case where no creator is installed.
  hooks::meshServiceHooks().createSphereMesh = nullptr;
  hooks::meshServiceHooks().createHillPlaneMesh = nullptr;
  kestrtest::EngineLogCapture log;
  // A made-up address that must never be dereferenced. It only has to arrive unchanged at the
  // creator, which is checked below.
  CMeshCache cache(reinterpret_cast<strova::video::IVideoDriver*>(0x10));
  // Without the geometry creator: null, and each request says so with the mesh's name.
  EXPECT_EQ(cache.addSphereMesh(1, "ball", 2, 12, 12), nullptr);
  EXPECT_EQ(cache.addSphereMesh(1, "ball", 2, 12, 12), nullptr);
  EXPECT_EQ(log.count("No sphere mesh creator: mesh not made.: ball"), 2);
  EXPECT_EQ(cache.addHillPlaneMesh(1, "hill", dimension2d<float>(1, 1), dimension2d<unsigned>(1, 1), nullptr,
                                   nullptr, 0, dimension2d<float>(0, 0), dimension2d<float>(1, 1)),
            nullptr);

  hooks::meshServiceHooks().createSphereMesh = &createSphere;
  s_sphereCalls = 0;
  // A request without a name is refused before the creator runs, which is why the call count below
  // comes to two and not three.
  EXPECT_EQ(cache.addSphereMesh(1, nullptr, 2, 12, 12), nullptr);
  s_sphereFails = true;
  EXPECT_EQ(cache.addSphereMesh(1, "Ball", 2, 12, 12), nullptr);
  // A failed creation leaves no entry, so the same name can be tried again.
  EXPECT_EQ(cache.getMeshCount(), 0u);
  s_sphereFails = false;
  intrusive_ptr<IAnimatedMesh> ball = cache.addSphereMesh(1, "Ball", 2, 12, 12);
  ASSERT_TRUE(ball);
  EXPECT_EQ(s_sphereDriver, reinterpret_cast<strova::video::IVideoDriver*>(0x10));
  EXPECT_EQ(ball->getBoundingBox().MaxEdge, strova::core::vector3df(2, 2, 2));
  EXPECT_EQ(ball->getMeshType(), 0u);
  // The name is found in the cache, so the creator isn't run. Its check that x + y is 24 would
  // fail for 1 and 1.
  EXPECT_EQ(cache.addSphereMesh(1, "BALL", 5, 1, 1).get(), ball.get());  // other arguments ignored
  // The failed attempt and the successful one.
  EXPECT_EQ(s_sphereCalls, 2);
  EXPECT_STREQ(cache.getMeshFilename(0), "ball");
  // The terrain creator makes nothing: only a cached name answers.
  EXPECT_EQ(cache.addTerrainMesh("ball", nullptr, nullptr, dimension2d<float>(1, 1), 1, dimension2d<int>(1, 1)).get(),
            ball.get());
  // Puts the default creators back for the tests that follow in this process.
  hooks::resetMeshServiceHooks();
}

namespace {

// A loader that records what it was asked and answers with a mesh when told to.
class RecordingLoader : public strova::scene::IMeshLoader {
 public:
  // Calls is kept as a reference so that several loaders can write to one list in order. The list
  // has to outlive them.
  RecordingLoader(std::vector<std::string>& calls, const char* tag, bool answers)
      : Calls(calls), Tag(tag), Answers(answers) {}
  bool isALoadableFileExtension(const char* name) const override {
    Calls.push_back(Tag + " ext " + name);
    // Matches the lower-case text only, so it relies on the manager lower-casing the name first.
    return std::string(name).find(".mesh") != std::string::npos;
  }
  intrusive_ptr<IAnimatedMesh> createMesh(strova::io::IReadFile* file) override {
    Calls.push_back(Tag + " create at " + std::to_string(file->getPos()));
    // Moves the file position on purpose: the next loader sees 0 only if the manager rewinds the
    // file between loaders.
    file->seek(3, true);
    return Answers ? intrusive_ptr<IAnimatedMesh>(animatedMesh()) : nullptr;
  }
  void* createScene(strova::io::IReadFile*) override { return nullptr; }
  std::vector<std::string>& Calls;
  std::string Tag;
  bool Answers;
};

// Set by constructScene so that the test can recognise the objects in the tree.
strova::scene::ISceneNode* s_constructedRoot = nullptr;
scenetest::RecordingAnimator* s_constructedAnimator = nullptr;

// Returns a new root and, through the last argument, a new animator. Each has one reference, which
// passes to the caller.
strova::scene::ISceneNode* constructScene(strova::scene::CSceneManager*, strova::io::IReadFile*,
                                          strova::scene::ISceneNodeAnimator** animator) {
  s_constructedRoot = new scenetest::TestNode(77);
  s_constructedAnimator = new scenetest::RecordingAnimator();
  *animator = s_constructedAnimator;
  return s_constructedRoot;
}

// Runs a scene manager over a real file system and a temporary folder holding two small files.
class MeshLoading : public scenetest::SceneManagerFixture {
 protected:
  void SetUp() override {
    hooks::resetMeshServiceHooks();
    strova::io::CFileSystem::resetProcessState();
    folder.write("Road.Mesh", std::string("0123456789"));
    folder.write("track.bdae", std::string("BRES"));
    SceneManagerFixture::SetUp();
    // Swaps the base fixture's manager for one with a file system. It is stored in the same
    // member, so the base TearDown releases the new one.
    smgr->drop();
    smgr = new strova::scene::CSceneManager(driver, strova::io::createFileSystem(), nullptr, nullptr);
  }
  void TearDown() override {
    // The manager goes first, while the hooks and file system state it was using are still in
    // place.
    SceneManagerFixture::TearDown();
    hooks::resetMeshServiceHooks();
    strova::io::CFileSystem::resetProcessState();
  }
  kestrtest::TempDataFolder folder;
};

}  // namespace

TEST_F(MeshLoading, LaterLoadersAreAskedFirstWithTheLowerCasedNameFromTheStart) {
  std::vector<std::string> calls;
  // A null loader is accepted and ignored: the calls recorded below come from the two real loaders
  // only.
  smgr->addExternalMeshLoader(nullptr);
  RecordingLoader* first = new RecordingLoader(calls, "first", true);
  RecordingLoader* second = new RecordingLoader(calls, "second", false);
  smgr->addExternalMeshLoader(first);
  smgr->addExternalMeshLoader(second);
  // One reference for the test and one for the manager. After the drops below the manager alone
  // keeps the loaders alive.
  EXPECT_EQ(first->getReferenceCount(), 2);
  first->drop();
  second->drop();

  kestrtest::EngineLogCapture log;
  intrusive_ptr<IAnimatedMesh> mesh = smgr->getMesh("Road.Mesh");
  ASSERT_TRUE(mesh);
  // The loader added last is asked first. It accepts the extension but makes no mesh, so the
  // earlier one gets its turn, again at position 0 although the first attempt moved the file.
  EXPECT_EQ(calls, (std::vector<std::string>{"second ext road.mesh", "second create at 0", "first ext road.mesh",
                                             "first create at 0"}));
  EXPECT_EQ(log.count("Loaded mesh"), 1);
  EXPECT_STREQ(smgr->getMeshCache()->getMeshFilename(0u), "road.mesh");
  calls.clear();
  // The other spelling hits the entry stored in lower case, so no loader is asked again.
  EXPECT_EQ(smgr->getMesh("ROAD.MESH").get(), mesh.get());
  EXPECT_TRUE(calls.empty());

  EXPECT_EQ(smgr->getMesh("absent.mesh"), nullptr);
  EXPECT_EQ(log.count("Could not load mesh, because file could not be opened."), 1);
  EXPECT_EQ(smgr->getMesh(static_cast<strova::io::IReadFile*>(nullptr)), nullptr);
  EXPECT_EQ(smgr->createMeshWriter(0), nullptr);
}

TEST_F(MeshLoading, ABinarySceneFileIsAttachedUnderTheRootAndReportedUnsupported) {
  kestrtest::EngineLogCapture log;
  // Debug lines are captured as well, so the counts below include them.
  log.includeDebugLines();
  // Without the asset layer: nothing attached, and the loader says so.
  EXPECT_EQ(smgr->getMesh("track.bdae"), nullptr);
  EXPECT_EQ(log.count("No scene file construction"), 1);
  EXPECT_EQ(log.count("Could not load mesh, file format seems to be unsupported"), 1);

  hooks::meshServiceHooks().constructSceneFromFile = &constructScene;
  // The scene goes into the tree and is not returned as a mesh, so the call gives null even though
  // it worked. That is also why the cache stays empty.
  EXPECT_EQ(smgr->getMesh("track.bdae"), nullptr);
  ASSERT_EQ(smgr->getRootSceneNode()->getChildren().size(), 1u);
  EXPECT_EQ(smgr->getRootSceneNode()->getChildren().front(), s_constructedRoot);
  // The tree holds the only reference to the root, and the root the only one to the animator, so
  // the manager gave up the ones it was handed.
  EXPECT_EQ(s_constructedRoot->getReferenceCount(), 1);
  EXPECT_EQ(s_constructedAnimator->getReferenceCount(), 1);
  EXPECT_EQ(s_constructedAnimator->Calls, (std::vector<std::string>{"bind"}));
  // The count runs on from the first attempt, one line for each.
  EXPECT_EQ(log.count("Could not load mesh, file format seems to be unsupported"), 2);
  EXPECT_EQ(smgr->getMeshCache()->getMeshCount(), 0u);
  // Letter case counts for the built-in loader.
  EXPECT_EQ(smgr->getMesh("TRACK.BDAE"), nullptr);
  EXPECT_EQ(smgr->getRootSceneNode()->getChildren().size(), 1u);
}

TEST_F(MeshLoading, ManagersShareAGivenCache) {
  // Created with one reference, which belongs to the test and is released at the end.
  CMeshCache* cache = new CMeshCache(driver);
  strova::scene::CSceneManager* other = new strova::scene::CSceneManager(driver, nullptr, nullptr, nullptr, cache);
  // The manager adds its own reference to a cache it is given.
  EXPECT_EQ(cache->getReferenceCount(), 2);
  strova::scene::CSceneManager* third = other->createNewSceneManager(false);
  // A manager made from another one uses the same cache, so a mesh loaded through either is found
  // by both.
  EXPECT_EQ(third->getMeshCache(), cache);
  third->drop();
  other->drop();
  // Both managers have given back their references, and the cache outlives them.
  EXPECT_EQ(cache->getReferenceCount(), 1);
  cache->drop();
}
