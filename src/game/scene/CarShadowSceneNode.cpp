/*
 * Builds a mesh of 12 vertices and 14 triangles once, then moves only its border as the sun's
 * place relative to the car changes. The constructor works out the rest shape, the limits and the
 * driver resources, and leaves a resource null when it can't be made. UpdateBuffers finds the sun
 * and the car's node, UpdateBuffersFor turns them into a shift, and ClampVtx keeps each border
 * vertex on its own side. Registration then queues the node, and render draws whatever the last
 * update left in the buffer.
 */
#include "game/scene/CarShadowSceneNode.h"

#include <cmath>
#include <cstring>

#include "collada/database/CColladaDatabase.h"
#include "game/car/RaceCar.h"
#include "game/render/CustomSceneManager.h"
#include "game/scene/BaseScene.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ECullingTypes.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/SColor.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/texture/CTextureManager.h"

using namespace strova;

// Same order as the rest positions in the constructor: four inner corners, four outer corners,
// then the middles of the four outer edges. The coordinates stay fixed, so a border vertex that
// slides outwards stretches the outer band of the texture.
const float CarShadowSceneNode::m_vtxUV[12][2] = {
    {0.316886f, 0.238219f}, {0.684154f, 0.238219f}, {0.316886f, 0.764911f}, {0.684154f, 0.764911f},
    {0, 0},                 {1, 0},                 {0, 1},                 {1, 1},
    {0.5f, 0},              {1, 0.5f},              {0.5f, 1},              {0, 0.5f}};
// The first two triangles fill the inner rectangle; each of the four sides then takes three,
// fanned around its edge middle (vertices 8 to 11).
const uint16_t CarShadowSceneNode::m_vtxIdx[42] = {0, 1, 2, 1, 3, 2,  4, 8, 0,  8, 1, 0,  8, 5, 1,  1, 5, 9, 1, 9, 3,
                                                   3, 9, 7, 6, 2, 10, 2, 3, 10, 3, 7, 10, 4, 0, 11, 0, 2, 11, 2, 6, 11};

// For w = 200 and l = 400 the outer size is 300 by 480, the inner limits are 160 and 260, and the
// outer limits 800 and 1040. m_box reads m_outerWidth and m_outerLength, so it must stay declared
// after them.
CarShadowSceneNode::CarShadowSceneNode(float w, float l)
    : scene::ISceneNode(-1), m_width(w), m_length(l), m_outerWidth(w + 100), m_outerLength(l + 80),
      m_innerLimitX(w / 2 + 60), m_innerLimitZ(l / 2 + 60), m_outerLimitX((w / 2 + 60) * 5),
      m_outerLimitZ((l / 2 + 60) * 4), m_shiftX(0), m_shiftZ(0), m_neonColor(0, 0, 0, 0),
      m_box(-m_outerWidth / 2, 0, -m_outerLength / 2, m_outerWidth / 2, 0.02f, m_outerLength / 2) {
  // The border can slide far beyond m_box, which keeps the rest size: in the example to 800
  // against a half width of 150. Culling by the box could hide a shadow that is still in view.
  setAutomaticCulling(scene::ECT_OFF);
  setVisible(true);
  const float W = m_outerWidth, L = m_outerLength;
  const float rest[12][2] = {{-w / 2, l / 2}, {w / 2, l / 2}, {-w / 2, -l / 2}, {w / 2, -l / 2},
                             {-W / 2, L / 2}, {W / 2, L / 2}, {-W / 2, -L / 2}, {W / 2, -L / 2},
                             {0, L / 2},      {W / 2, 0},     {0, -L / 2},      {-W / 2, 0}};
  for (int i = 0; i < 12; ++i) {
    const float vertex[5] = {rest[i][0], 0.01f, rest[i][1], m_vtxUV[i][0], m_vtxUV[i][1]};
    // The size is that of three floats, so only the position is kept here; m_vertices takes the
    // texture coordinates too.
    std::memcpy(m_basePositions[i], vertex, sizeof(m_basePositions[i]));
    std::memcpy(m_vertices[i], vertex, sizeof(m_vertices[i]));
  }
  video::IVideoDriver* driver = GetGameDriver();
  // Without a driver the streams stay null and render draws nothing, while UpdateBuffersFor works
  // on m_vertices instead.
  if (!driver) return;
  const unsigned mask = (1u << video::EVA_POSITION) | (1u << video::EVA_TEXCOORD0);
  m_vertexStreams = video::CVertexStreams::allocate(12, mask);
  m_vertexBuffer = driver->createBuffer(video::EBT_VERTEX, video::EBU_DYNAMIC, 0, nullptr, false);
  if (m_vertexBuffer) m_vertexBuffer->reset(sizeof(m_vertices), m_vertices, false);
  if (m_vertexStreams && m_vertexBuffer) {
    m_vertexStreams->setupStreams(m_vertexBuffer, mask);
    m_vertexStreams->setVertexCount(12);
  }
  m_indexBuffer = driver->createBuffer(video::EBT_INDEX, static_cast<video::E_BUFFER_USAGE>(4), 0, nullptr, false);
  if (m_indexBuffer) m_indexBuffer->reset(sizeof(m_vtxIdx), const_cast<uint16_t*>(m_vtxIdx), false);
  collada::CColladaDatabase database("ShadowNeon.bdae");
  // From here on a failure leaves only m_material null; the geometry is already set up.
  if (!database.getResFile()) return;
  boost::intrusive_ptr<video::CMaterialRenderer> renderer = database.constructEffect(driver, "ShadowNeon-fx", nullptr);
  if (!renderer) return;
  m_material = video::CMaterial::allocate(renderer, nullptr, 0);
  const uint16_t neon = renderer->getParameterID("neonColor");
  // 0xffff means the effect has no parameter of that name.
  if (neon != 0xffff) m_material->setParameterCvt(neon, 0u, video::SColor(0, 0, 255, 255));
  const uint16_t sampler = renderer->getParameterID("DiffSampler");
  if (sampler != 0xffff) m_material->setParameter(sampler, 0u, driver->getTextureManager()->getTexture("shadow2.tga", nullptr));
}

CarShadowSceneNode::~CarShadowSceneNode() {
  m_material = nullptr;
  m_indexBuffer = nullptr;
  // The streams were set up on the vertex buffer, so they are released before it.
  m_vertexStreams = nullptr;
  m_vertexBuffer = nullptr;
}

void CarShadowSceneNode::SetNeonColor(const core::vector4d<float>& color) {
  // Kept even when there is no material to pass it to.
  m_neonColor = color;
  if (!m_material || !m_material->Renderer) return;
  const uint16_t neon = m_material->Renderer->getParameterID("neonColor");
  if (neon != 0xffff) m_material->setParameter(neon, 0u, color);
}

float CarShadowSceneNode::ClampVtx(float base, float shift, float inner, float outer) {
  const float t = base + shift;
  float lo, hi;
  // The rest position picks the range. With limits 160 and 800, a base of 150 shifted by -30 gives
  // 160, by 100 gives 250 and by 900 gives 800. A base of -150 gets the mirrored range, and an
  // edge middle at 0 may slide between -160 and 160.
  if (std::fabs(base) <= 0.000001f) {
    lo = -inner;
    hi = inner;
  } else if (base > 0) {
    lo = inner;
    hi = outer;
  } else {
    lo = -outer;
    hi = -inner;
  }
  return t < lo ? lo : t > hi ? hi : t;
}

void CarShadowSceneNode::UpdateBuffers(RaceCar* car) {
  BaseScene* scene = Game::GetScene();
  scene::ISceneNode* node = car ? car->m_node : nullptr;
  // The border keeps its last shape when there is no scene, car or node.
  if (!scene || !node) return;
  UpdateBuffersFor(scene->GetSunPosition(), node->getAbsoluteTransformation());
}

void CarShadowSceneNode::UpdateBuffersFor(const core::vector3df& S, const core::CMatrix4<float>& car) {
  core::CMatrix4<float> M(car);
  if (!M.getDefinitelyIdentityMatrix()) {
    core::CMatrix4<float> inverse;
    // The inverse takes the sun from world space into the car's space. An identity matrix needs
    // none, and if no inverse exists M remains the car's own matrix.
    if (car.getInverse(inverse)) M = inverse;
  }
  const float px = M[0] * S.X + M[4] * S.Y + M[8] * S.Z + M[12];
  const float py = M[1] * S.X + M[5] * S.Y + M[9] * S.Z + M[13];
  const float pz = M[2] * S.X + M[6] * S.Y + M[10] * S.Z + M[14];
  // Negative, so the shift points away from the sun, and longer the lower the sun stands. For a
  // local sun at (100, 180, 50), k is -20 / 200 = -0.1, m_shiftX -15 and m_shiftZ -10. The added
  // 20 keeps the divisor above zero.
  const float k = -20.0f / (std::fabs(py) + 20.0f);
  m_shiftX = k * px * 1.5f;
  m_shiftZ = k * pz * 2.0f;
  float* data = m_vertexBuffer ? static_cast<float*>(m_vertexBuffer->map(static_cast<video::E_BUFFER_MAP_ACCESS>(4)))
                               : &m_vertices[0][0];
  if (!data) return;
  // Starts at 4 to leave the inner rectangle alone. Positions come from the rest shape, so shifts
  // don't add up over frames. Only x and z of each five-float vertex are written; the rest must
  // still be there from the constructor.
  for (int i = 4; i < 12; ++i) {
    data[i * 5 + 0] = ClampVtx(m_basePositions[i][0], m_shiftX, m_innerLimitX, m_outerLimitX);
    data[i * 5 + 2] = ClampVtx(m_basePositions[i][2], m_shiftZ, m_innerLimitZ, m_outerLimitZ);
  }
  if (m_vertexBuffer) m_vertexBuffer->unmap();
}

bool CarShadowSceneNode::onRegisterSceneNode() {
  if (!isVisible()) return false;
  if (scene::CSceneManager* manager = getSceneManager())
    manager->registerNodeForRendering(this, nullptr, nullptr, static_cast<scene::E_SCENE_NODE_RENDER_PASS>(EGRP_SHADOWS), nullptr,
                                      2147483647);
  return true;
}

void CarShadowSceneNode::render(void*) {
  scene::CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!driver || !m_vertexStreams) return;
  // Refreshes AbsoluteTransformation before it is handed over as the world matrix.
  updateAbsolutePosition(false);
  driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
  driver->setMaterial(m_material, m_material ? m_material->getTechnique() : 255, nullptr);
  video::CPrimitiveStream triangles;
  triangles.IndexBuffer = m_indexBuffer;
  triangles.Offset = 0;
  // The 42 indices and 12 vertices repeat the table sizes, so they have to change along with
  // m_vtxIdx and m_vtxUV.
  triangles.IndexCount = 42;
  triangles.VertexStart = 0;
  triangles.VertexEnd = 12;
  triangles.IndexType = video::EIT_16BIT;
  triangles.PrimitiveType = video::EPT_TRIANGLES;
  driver->draw(m_vertexStreams, triangles, nullptr, nullptr);
}
