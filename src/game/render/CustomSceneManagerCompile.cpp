// Static batch compilation that keeps the compiled nodes' materials, and the four-colour
// full-screen quad.
#include "game/render/CustomSceneManager.h"
#include "game/render/MaterialCallback.h"
#include "platform/Application.h"
#include "scene/batch/CBatchDriver.h"
#include "scene/batch/CBatchSceneNode.h"
#include "video/CPrimitiveStream.h"
#include "video/driver/IVideoDriver.h"

using namespace strova;

// Compiles static batches while keeping the nodes' own materials, and draws a quad with a colour
// per corner. compile empties the lists through clearAllRenderLists, lets a recorder listen to the
// batch driver during the engine's compilation, then hands the recorded materials to the resulting
// node. The quad works apart from this, on the clip-space vertices and streams the constructor
// made.
void CustomSceneManager::clearAllRenderLists() {
  CameraList.clear();
  SkyBoxList.clear();
  LightList.clear();
  SolidList.clear();
  TransparentList.clear();
  ShadowCasterList.clear();
  ShadowVolumeList.clear();
  RenderDataList.clear();
  clearGameLists();
}

scene::CBatchSceneNode* CustomSceneManager::compile(ISceneNode* root, scene::CBatchSceneNode* target,
                                                    bool skipPostCompile, scene::ISegmentCompileCallback* segment,
                                                    scene::ISplitSegmentChoiceCallback* splitChoice,
                                                    const core::vector3df& cellSize) {
  clearAllRenderLists();
  // Lives on the stack, so the batch driver must be given null again before this method returns,
  // or it would keep a dangling pointer.
  MaterialCallback switches;
  // The materials are kept with the application's driver type 0 only; with type 1 (the
  // OpenGL ES 2 start-up) the engine's batch materials stay.
  const bool keep = Application::m_DriverType == 0 && BatchDriver;
  if (keep) BatchDriver->setMaterialCallback(&switches);
  scene::CBatchSceneNode* node = CSceneManager::compile(root, target, skipPostCompile, segment, splitChoice, cellSize);
  if (keep) {
    BatchDriver->setMaterialCallback(nullptr);
    // Has to wait for the compilation to end, since switches.m_materials is filled during it.
    RecursiveRestoreNodeMtl2(node, switches.m_materials);
  }
  return node;
}

void CustomSceneManager::drawFullScreenQuad(const video::SColor colors[4]) {
  if (!Driver) return;
  // Real copies, not references: the identity matrices set below would otherwise overwrite what
  // has to be put back.
  const core::CMatrix4<float> world = Driver->getTransform(video::ETS_WORLD);
  const core::CMatrix4<float> view = Driver->getTransform(video::ETS_VIEW);
  const core::CMatrix4<float> projection = Driver->getTransform(video::ETS_PROJECTION);
  const core::CMatrix4<float> identity(core::CMatrix4<float>::EM4CONST_IDENTITY);
  Driver->setTransform(video::ETS_WORLD, identity);
  Driver->setTransform(video::ETS_VIEW, identity);
  Driver->setTransform(video::ETS_PROJECTION, identity);
  // Index k follows the constructor's corner order, so colors[1] lands on (-1, 1). The buffer
  // reads this array at the draw, so the colours must be written first.
  for (int k = 0; k < 4; ++k) m_clipQuadVertices[k].Color = colors[k];
  if (m_clipQuadStreams) {
    // With whatever material is current.
    video::CPrimitiveStream strip;
    strip.IndexCount = 4;
    strip.VertexStart = 0;
    strip.VertexEnd = 4;
    strip.PrimitiveType = video::EPT_TRIANGLE_STRIP;
    Driver->draw(m_clipQuadStreams, strip, nullptr, nullptr);
  }
  // Put back even when there were no streams to draw. The single-colour overload, by contrast,
  // leaves its own transforms set.
  Driver->setTransform(video::ETS_WORLD, world);
  Driver->setTransform(video::ETS_VIEW, view);
  Driver->setTransform(video::ETS_PROJECTION, projection);
}
