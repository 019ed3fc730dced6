// The drawing half of the game's scene manager: the slices, the registration decision,
// the fixed list order, the fade quad and the corner triangle.
#include <cmath>

#include "core/projectionMatrices.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/TrailManager.h"
#include "game/world/CMinimapManager.h"
#include "game/world/CWeatherManager.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "video/CPrimitiveStream.h"
#include "video/EMaterialTypes.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterialRendererManager.h"

using namespace strova;

void FrameOverlays::WeatherRender() {
  if (CWeatherManager* weather = CWeatherManager::PeekInstance()) weather->Render();
}

void FrameOverlays::RenderMinimap() {
  if (CMinimapManager* minimap = CMinimapManager::PeekInstance()) minimap->RenderMinimap();
}

void FrameOverlays::WeatherRender2DDecals() {
  if (CWeatherManager* weather = CWeatherManager::PeekInstance()) weather->Render2DDecals();
}

namespace {

// The far slice starts this far before the split: the two slices overlap by it.
const float SliceOverlap = 1840.0f;
const int DepthBufferBit = 2;

// The engine's left-handed perspective with the far plane at infinity (element [4r + c]
// is row r, column c in the engine's layout of the projection).
core::CMatrix4<float> infiniteProjection(float fov, float aspect, float zNear) {
  const float c = static_cast<float>(1.0 / std::tan(static_cast<double>(fov) * 0.5));
  return core::CMatrix4<float>(c / aspect, 0, 0, 0, 0, c, 0, 0, 0, 0, 1, 1, 0, 0, -zNear, 0, false);
}

// A left-handed orthographic projection width x height, depth (z - n) / (f - n).
core::CMatrix4<float> orthoProjection(float width, float height, float zNear, float zFar) {
  return core::buildProjectionMatrixOrtho(width, height, zNear, zFar);
}

// The look-at of the screen quads: from above the origin, up along z.
core::CMatrix4<float> screenView() {
  return core::buildCameraLookAtMatrix(core::vector3df(0, 10, 0), core::vector3df(0, 0, 0),
                                       core::vector3df(0, 0, 1));
}

}  // namespace

void CustomSceneManager::drawAll(ISceneNode* start, bool keepDepth, bool registerAllLights) {
  if (!Driver || !ActiveCamera) return;
  CameraPosition = core::vector3df(0, 0, 0);
  ActiveCamera->onRegisterSceneNode();
  CameraPosition = ActiveCamera->getAbsolutePosition();
  buildSlices();
  if (decideRegistration()) {
    registerFrame(start, registerAllLights);
    sortLists();
  }
  drawLists(keepDepth);
  clearDeletionList();
  CurrentRenderPass = scene::ERP_NONE;
}

void CustomSceneManager::buildSlices() {
  const scene::ICameraSceneNode* camera = ActiveCamera;
  m_lodSplit = 1.0f - DeviceConfig::s_GameplayFactorLOD;
  const float n = camera->getNearValue();
  const float f = camera->getFarValue();
  const float split = n + (f - n) * m_lodSplit;
  const core::CMatrix4<float>& view = camera->getViewMatrix();

  m_farProjection = core::buildProjectionMatrixPerspectiveFov(camera->getFOV(), camera->getAspectRatio(),
                                                              split - SliceOverlap, f);
  m_farViewProjection = m_farProjection * view;
  m_farFrustum = *camera->getViewFrustum();
  m_farFrustum.setFrom(m_farViewProjection);

  m_nearProjection =
      core::buildProjectionMatrixPerspectiveFov(camera->getFOV(), camera->getAspectRatio(), n, split);
  m_nearViewProjection = m_nearProjection * view;
  m_nearFrustum = *camera->getViewFrustum();
  m_nearFrustum.setFrom(m_nearViewProjection);
}

bool CustomSceneManager::decideRegistration() {
  RegisterFrame = RegisterFrame == 0 ? 1 : RegisterFrame - 1;
  if (HierarchyChanged || VisibilityChanged) {
    RegisterFrame = 0;
    HierarchyChanged = VisibilityChanged = false;
  }
  return RegisterFrame == 0;
}

void CustomSceneManager::registerFrame(ISceneNode* start, bool registerAllLights) {
  CameraList.clear();
  SkyBoxList.clear();
  LightList.clear();
  clearGameLists();
  SolidList.clear();
  TransparentList.clear();
  registerSceneNodes(start);
  if (registerAllLights) {
    static core::vector<ISceneNode*> sa;
    sa.clear();
    getSceneNodesFromType(scene::ESNT_LIGHT, sa, Root);
    for (ISceneNode* light : sa) registerSceneNodes(light);
  }
}

template <typename T>
void CustomSceneManager::renderCustomList(scene::E_SCENE_NODE_RENDER_PASS pass, core::vector<T>& list) {
  CurrentRenderPass = pass;
  const std::size_t count = list.size();
  list.emplace_back();
  // Indices, not iterators: a render may file further entries and move the storage.
  for (std::size_t i = 0; i < count; ++i) {
    CurrentRenderedNode = list[i].Node;
    CurrentRenderedData = list[i].RenderData;
    CurrentRenderedKey = 0;
    NextRenderedNode = list[i + 1].Node;
    NextRenderedData = list[i + 1].RenderData;
    NextRenderedKey = 0;
    list[i].Node->render(list[i].RenderData);
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(count));
}

void CustomSceneManager::drawLists(bool keepDepth) {
  renderCustomList(scene::ERP_CAMERA, CameraList);
  renderCustomList(scene::ERP_SKY_BOX, SkyBoxList);

  Driver->setTransform(video::ETS_PROJECTION, m_farProjection);
  renderListAutoBatching(scene::ERP_SOLID, m_farList, false);
  if (!keepDepth) Driver->clearBuffers(DepthBufferBit);
  Driver->setTransform(video::ETS_PROJECTION, m_nearProjection);

  drawLights();
  renderListAutoBatching(scene::ERP_SOLID, m_levelBatchList, false);
  renderListAutoBatching(scene::ERP_TRANSPARENT, m_shadowList, false);
  if (EnableTrails) m_trailManager->Render(TRAIL_TYPE_SKID);
  renderListAutoBatching(scene::ERP_SOLID, m_roadOverlayList, false);
  renderListAutoBatching(scene::ERP_TRANSPARENT, m_blendedOverlayList, false);
  if (EnableSolidRoadNodes) renderListAutoBatching(scene::ERP_SOLID, SolidList, false);
  if (EnableTransparentRoadNodes) renderListAutoBatching(scene::ERP_TRANSPARENT, TransparentList, false);
  if (EnableTrails) m_trailManager->Render(TRAIL_TYPE_NITRO);

  static FrameOverlays s_gameOverlays;
  FrameOverlays& overlays = m_overlays ? *m_overlays : s_gameOverlays;
  overlays.WeatherRender();
  overlays.RenderMinimap();
  overlays.WeatherRender2DDecals();
  drawShowcaseCar();
  drawFlares();
}

void CustomSceneManager::drawLights() {
  Driver->deleteAllDynamicLights();
  // Sorted nearest first: the cut keeps the nearest.
  const std::size_t capacity = Driver->getDynamicLightSlotCount();
  if (LightList.size() > capacity) LightList.resize(capacity);
  renderCustomList(scene::ERP_LIGHT, LightList);
}

void CustomSceneManager::drawFlares() {
  const scene::ICameraSceneNode* camera = ActiveCamera;
  if (!camera) return;  // a showcase car's render may have taken the camera away
  Driver->setTransform(video::ETS_PROJECTION,
                       infiniteProjection(camera->getFOV(), camera->getAspectRatio(), camera->getNearValue()));
  renderListAutoBatching(scene::ERP_TRANSPARENT, m_flareList, false);
}

void CustomSceneManager::update(float timeMs, bool timeOnly) {
  CSceneManager::update(timeMs, timeOnly);
  m_trailManager->Update();
}

void CustomSceneManager::drawStrip(const boost::intrusive_ptr<video::CVertexStreams>& streams, unsigned int count) {
  Driver->setTransform(video::ETS_WORLD, core::CMatrix4<float>(core::CMatrix4<float>::EM4CONST_IDENTITY));
  if (!streams) return;
  video::CPrimitiveStream primitives;
  primitives.IndexCount = count;
  primitives.VertexStart = 0;
  primitives.VertexEnd = count;
  primitives.PrimitiveType = video::EPT_TRIANGLE_STRIP;
  Driver->draw(streams, primitives, nullptr, nullptr);
}

void CustomSceneManager::drawFullScreenQuad(video::SColor color) {
  if (!Driver) return;
  Driver->setTransform(video::ETS_PROJECTION, orthoProjection(10.0f, 10.0f, 1.0f, 100.0f));
  Driver->setTransform(video::ETS_VIEW, screenView());
  const float positions[4][3] = {{100, 0, -100}, {-100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) m_fadeQuadVertices[i].Position[k] = positions[i][k];
    m_fadeQuadVertices[i].Color = color;
  }
  if (!m_fadeMaterial) {
    video::CMaterialRendererManager* renderers = Driver->getMaterialRendererManager();
    if (renderers) {
      renderers->createMaterialRenderer(video::EMT_UNLIT_NON_TEXTURED_BLEND);
      m_fadeMaterial = renderers->createMaterialInstance(video::EMT_UNLIT_NON_TEXTURED_BLEND);
    }
  }
  if (m_fadeMaterial) Driver->setMaterial(m_fadeMaterial, m_fadeMaterial->getTechnique(), nullptr);
  drawStrip(m_fadeQuadStreams, 4);
}

void CustomSceneManager::draw2DTriangle(video::SColor color) {
  if (!Driver) return;
  // The triangle lies 10 units below the eye: a far plane of 10 would put it exactly on
  // the far plane, where it is clipped or fails the depth test, so the depth range reaches
  // past it. The screen look-at has world -x on the right of the screen, so the corner at
  // the top right is x = -240; two corners swap places to keep the winding.
  Driver->setTransform(video::ETS_PROJECTION, orthoProjection(480.0f, 320.0f, 1.0f, 100.0f));
  Driver->setTransform(video::ETS_VIEW, screenView());
  const float positions[3][3] = {{-240, 0, 140}, {-240, 0, 160}, {-220, 0, 160}};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) m_cornerTriangleVertices[i].Position[k] = positions[i][k];
    m_cornerTriangleVertices[i].Color = color;
  }
  boost::intrusive_ptr<video::CMaterial> material;
  if (video::CMaterialRendererManager* renderers = Driver->getMaterialRendererManager()) {
    renderers->createMaterialRenderer(video::EMT_UNLIT_NON_TEXTURED_BLEND);
    material = renderers->createMaterialInstance(video::EMT_UNLIT_NON_TEXTURED_BLEND);
  }
  if (material) Driver->setMaterial(material, material->getTechnique(), nullptr);
  drawStrip(m_cornerTriangleStreams, 3);
}
