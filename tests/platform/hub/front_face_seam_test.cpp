// The shell's front-face call on an asset mesh node built from a writer-made scene: every
// pass of every material's renderer gets the winding and is marked when it changes; other
// nodes are left alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "DeviceServiceHooks.h"
#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/file/ResFile.h"
#include "createDevice.h"
#include "io/IFileSystem.h"
#include "platform/hub/HubSeams.h"
#include "support/AssetSceneWriter.h"
#include "support/TempDataFolder.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

namespace {

using namespace strova;

// Device, database and scene graph are built in that order and released in reverse. Each round
// clears the dirty marks, asks for a winding and reads the first pass of each material back.
TEST(FrontFaceSeamTest, EveryPassOfAnAssetMeshNodesMaterialsTakesTheWinding) {
  char cwd[4096];
  // Changing the file system's folder also moves the process, so the old working directory is kept
  // for the end of the test, with the root as fallback.
  const std::string saved = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
  kestrtest::TempDataFolder data;
  data.write("scene.bdae", kestrtest::assetSceneBytes());
  detail::resetDeviceServiceHooks();
  res::File::resetStatics();
  IDevice* device = createDevice(video::EDT_NULL, core::dimension2d<int>(64, 64), 16, false, true, false, nullptr);
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(device->getFileSystem()->changeWorkingDirectoryTo(data.path().c_str()));
  {
    // The inner scope ends the database's life before the device is dropped.
    collada::CColladaDatabase db("scene.bdae");
    collada::CRootSceneNode* root = db.constructScene(device->getVideoDriver());
    ASSERT_NE(root, nullptr);
    scene::ISceneNode* node = root->getSceneNodeFromType(collada::ESNT_COLLADA_MESH);
    ASSERT_NE(node, nullptr);
    seam::SceneNodes nodes;
    // A pass is marked only when its winding changes, and both rounds expect a mark. So the passes
    // have to start at 0: the first round turns them to 1, the second back to 0.
    for (int winding = 1; winding >= 0; --winding) {
      SCOPED_TRACE(winding);
      for (unsigned m = 0; m < node->getMaterialCount(); ++m) {
        video::CMaterialRenderer& r = *node->getMaterial(m)->Renderer;
        // Cleared on every pass, so that a mark seen below can only come from the calls that
        // follow.
        for (uint8_t p = 0; p < r.getTechnique(0).PassCount; ++p) r.getTechnique(0).Passes[p].RenderStateDirty = 0;
      }
      nodes.SetPassesFrontFace(node, winding);
      // The root is given the opposite winding on purpose: in the first round, if the call reached
      // the mesh's passes, it would replace the 1 just set with 0 and the checks below would fail.
      nodes.SetPassesFrontFace(root, 1 - winding);  // not an asset mesh node: nothing
      for (unsigned m = 0; m < node->getMaterialCount(); ++m) {
        const video::CMaterialRenderer& r = *node->getMaterial(m)->Renderer;
        // Passes[0] is read next, so a technique without passes has to stop the test here.
        ASSERT_GT(r.getTechnique(0).PassCount, 0);
        EXPECT_EQ(r.getTechnique(0).Passes[0].RenderState.FrontFace, static_cast<uint32_t>(winding));
        EXPECT_TRUE(r.getTechnique(0).Passes[0].RenderStateDirty);
      }
    }
    // The same winding again changes nothing and marks nothing.
    video::CMaterialRenderer& r = *node->getMaterial(0)->Renderer;
    r.getTechnique(0).Passes[0].RenderStateDirty = 0;
    // The last round left the winding at 0, so this call asks for what is already set.
    nodes.SetPassesFrontFace(node, 0);
    EXPECT_FALSE(r.getTechnique(0).Passes[0].RenderStateDirty);
    root->drop();
  }
  device->drop();
  // Leaves the temporary folder before the destructor of data runs.
  EXPECT_EQ(chdir(saved.c_str()), 0);
}

}  // namespace
