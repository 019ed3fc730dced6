/*
 * Builds seven quads once and repositions them on the CPU before each draw. The constructor fills
 * the indices and texture coordinates, which stay fixed; render then has buildBillboard write
 * positions, normals and colours into the same vertex array the GPU stream reads. Registration is
 * unconditional, and the test for whether the flare shows is made in render, which shortens the
 * index count instead of skipping the draw. Positions are computed in world space from the active
 * camera, so both steps depend on the scene manager having one.
 */
#include "game/render/LensFlareSceneNode.h"

#include <android/log.h>

#include <cmath>

#include "collada/database/CColladaDatabase.h"
#include "game/render/CustomSceneManager.h"
#include "scene/CSceneManager.h"
#include "scene/ECullingTypes.h"
#include "scene/ICameraSceneNode.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"

using namespace strova;

// Listed as alpha, red, green, blue; SColor takes red, green, blue, alpha.
const video::SColor LENS_FLARE_COLOR[7] = {
    video::SColor(153, 153, 204, 255), video::SColor(153, 153, 204, 255), video::SColor(204, 204, 255, 128),
    video::SColor(230, 128, 102, 26),  video::SColor(186, 128, 237, 209), video::SColor(153, 128, 204, 128),
    video::SColor(128, 128, 179, 128)};

namespace {

const char kTag[] = "LensFlare";
// Eight floats and a four-byte colour: 8 * 4 + 4 = 36. Padding or a new member changes the stride
// the vertex stream is set up over.
static_assert(sizeof(LensFlareSceneNode::SVertex) == 36, "the effect vertex");

struct SElement {
  float U0, U1, V0, V1;
  float Size;
  float Along;  // 0: at the sun; else the distance along the ghost line, in K
  bool Ghost;
};
// Order matters: entry 0 is the quad that is drawn even without the flare, and entry e shares its
// index with LENS_FLARE_COLOR and with vertices 4e to 4e + 3.
const SElement kElements[LensFlareSceneNode::ELEMENTS] = {
    {0.0f, 0.5f, 0.0f, 0.5f, 0.8f, 0.0f, false},   {0.5f, 1.0f, 0.0f, 0.5f, 0.85f, 0.0f, false},
    {0.5f, 1.0f, 0.5f, 1.0f, 0.225f, 0.0f, false}, {0.5f, 1.0f, 0.5f, 1.0f, 0.18f, 0.4775f, true},
    {0.5f, 1.0f, 0.5f, 1.0f, 0.375f, 1.5f, true},  {0.0f, 0.5f, 0.5f, 1.0f, 0.2f, 0.15f, true},
    {0.0f, 0.5f, 0.5f, 1.0f, 0.12f, 0.8f, true}};

core::vector3df normalised(core::vector3df v) { return v.normalize(); }

}  // namespace

LensFlareSceneNode::LensFlareSceneNode(video::IVideoDriver* driver, const boost::intrusive_ptr<video::ITexture>& texture,
                                       core::vector3df sunPosition)
    : scene::ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)),
      m_box(0, 0, 0, 0, 0, 0),
      m_vertices(),
      m_indices(),
      m_sunPosition(sunPosition) {
  collada::CColladaDatabase database("CustomEffects.bdae");
  // The file and the effect are both checked before construction, so a missing one ends in a null
  // renderer and the log line below.
  boost::intrusive_ptr<video::CMaterialRenderer> renderer =
      driver && database.getResFile() && !database.getEffect("Lens Flare Effect").isNull()
          ? database.constructEffect(driver, "Lens Flare Effect", nullptr)
          : nullptr;
  if (renderer) m_material = video::CMaterial::allocate(renderer, nullptr, 0);
  if (!m_material) __android_log_print(ANDROID_LOG_WARN, kTag, "no effect \"Lens Flare Effect\" in \"CustomEffects.bdae\"");
  // A material exists only if the renderer does, so the renderer needs no test of its own here.
  if (m_material && texture) {
    const uint16_t id = renderer->getParameterID(video::EPST_TEXTURE, 0);
    if (id != 0xffff) m_material->setParameter(id, 0u, texture);
  }
  // The bounding box is a single point at the origin and says nothing about where the quads are,
  // so culling by it could drop a visible sun.
  setAutomaticCulling(scene::ECT_OFF);
  const unsigned int mask = (1u << video::EVA_NORMAL) | (1u << video::EVA_COLOR0);
  m_streams = video::CVertexStreams::allocate(static_cast<unsigned char>(1), mask);
  if (driver) {
    // The buffers refer to the node's own arrays, which is why the loops further down may fill
    // them after the buffers are made.
    m_vertexBuffer = driver->createBuffer(video::EBT_VERTEX, static_cast<video::E_BUFFER_USAGE>(4), sizeof(m_vertices),
                                          m_vertices, false);
    m_indexBuffer = driver->createBuffer(video::EBT_INDEX, static_cast<video::E_BUFFER_USAGE>(4), sizeof(m_indices),
                                         m_indices, false);
  }
  if (m_streams && m_vertexBuffer) {
    m_streams->setupStreams(m_vertexBuffer, mask | (1u << video::EVA_POSITION) | (1u << video::EVA_TEXCOORD0));
    m_streams->setVertexCount(VERTICES);
  }
  for (int k = 0; k < ELEMENTS; ++k) {
    const uint16_t b = static_cast<uint16_t>(4 * k);
    // Two triangles sharing the diagonal from corner 0 to corner 2; quad 2 has b = 8 and gets 8,
    // 9, 10, 8, 10, 11.
    const uint16_t pattern[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
    for (int i = 0; i < 6; ++i) m_indices[6 * k + i] = pattern[i];
    const SElement& e = kElements[k];
    // Listed in the corner order of buildBillboard: the first two corners lie on the +h side and
    // take U1, the last two on the -h side and take U0.
    const float uv[4][2] = {{e.U1, e.V0}, {e.U1, e.V1}, {e.U0, e.V1}, {e.U0, e.V0}};
    for (int c = 0; c < 4; ++c) {
      m_vertices[4 * k + c].TexCoord[0] = uv[c][0];
      m_vertices[4 * k + c].TexCoord[1] = uv[c][1];
    }
  }
}

// The users of the buffers go before the buffers, and all of it before the member arrays the
// buffers point into.
LensFlareSceneNode::~LensFlareSceneNode() {
  m_streams = nullptr;
  m_material = nullptr;
  m_indexBuffer = nullptr;
  m_vertexBuffer = nullptr;
}

// Integer arithmetic rounds down: an alpha of 209 gives 20900 / 200 = 104. The element must be 0
// to 6; it is not checked.
video::SColor LensFlareSceneNode::elementColor(int element) {
  video::SColor c = LENS_FLARE_COLOR[element];
  return video::SColor(c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha() * 100 / 200);
}

bool LensFlareSceneNode::onRegisterSceneNode() {
  if (scene::CSceneManager* manager = getSceneManager())
    manager->registerNodeForRendering(this, nullptr, nullptr, static_cast<scene::E_SCENE_NODE_RENDER_PASS>(EGRP_FLARES));
  return true;
}

void LensFlareSceneNode::buildBillboard(SVertex* first, video::SColor color, const core::vector3df& centre,
                                        const core::dimension2d<float>& size) {
  const scene::ICameraSceneNode* camera = getSceneManager() ? getSceneManager()->getActiveCamera() : nullptr;
  // Without a camera the four vertices keep their previous contents.
  if (!camera) return;
  const core::vector3df eye = camera->getAbsolutePosition();
  const core::vector3df& up = camera->getUpVector();
  const core::vector3df view = normalised(camera->getTarget() - eye);
  core::vector3df h = view.crossProduct(up);
  // Looking along the up vector: the up vector with its first two components swapped.
  h = h.getLengthSQ() == 0 ? normalised(core::vector3df(up.Y, up.X, up.Z)) : normalised(h);
  const float distance = (eye - centre).getLength();
  // Scaling by the distance keeps the apparent size constant: size 0.8 at distance 100 gives a
  // half width of 40, at distance 200 one of 80.
  h *= distance * size.Width / 2;
  // h already carries its length, so the product is normalised before the height is applied. v
  // points against the up vector: view (0, 0, -1) and up (0, 1, 0) give h along +X and v along -Y.
  core::vector3df v = normalised(view.crossProduct(h)) * (distance * size.Height / 2);
  const core::vector3df corners[4] = {centre + h + v, centre + h - v, centre - h - v, centre - h + v};
  const core::CMatrix4<float> rotation = getRotation().getMatrix();
  for (int c = 0; c < 4; ++c) {
    // Only the offset is turned, so the node's rotation spins the quad in place and never moves
    // its centre.
    core::vector3df offset = corners[c] - centre;
    rotation.rotateVect(offset);
    const core::vector3df p = centre + offset;
    SVertex& vertex = first[c];
    vertex.Position[0] = p.X;
    vertex.Position[1] = p.Y;
    vertex.Position[2] = p.Z;
    vertex.Normal[0] = -view.X;
    vertex.Normal[1] = -view.Y;
    vertex.Normal[2] = -view.Z;
    vertex.Color = color;
  }
}

void LensFlareSceneNode::render(void*) {
  scene::CSceneManager* manager = getSceneManager();
  const scene::ICameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!camera || !driver || !m_streams || !m_indexBuffer) return;
  const core::vector3df& sun = m_sunPosition;
  const core::vector3df eye = camera->getPosition();
  const float distance = (eye - sun).getLength();
  const core::vector3df view = normalised(camera->getTarget() - eye);
  // A camera exactly at the sun would divide by zero; it counts as looking straight at it.
  const float cosA = distance > 0 ? (sun - eye).dotProduct(view) / distance : 1.0f;
  // Cosine falls as the angle grows, so "within the limit" reads as cosA >= limit. A field of view
  // of 1.0 gives cos(0.6), about 0.825.
  const float limit = std::cos(0.1f + camera->getFOV() / 2);
  buildBillboard(&m_vertices[0], elementColor(0), sun, core::dimension2d<float>(kElements[0].Size, kElements[0].Size));
  // The point on the view axis as far away as the sun. Along = 1 would put a ghost exactly there;
  // with k = 20, Along = 1.5 puts it 30 from the sun, 10 beyond the axis.
  const core::vector3df ahead = eye + view * distance;
  const float k = (ahead - sun).getLength();
  // The sun on the view axis leaves the ghost line without a direction: the ghosts stay
  // at the sun.
  const core::vector3df u = k > 0 ? (ahead - sun) / k : core::vector3df(0, 0, 0);
  const bool flare = cosA >= limit;
  if (flare) {
    for (int e = 1; e < ELEMENTS; ++e) {
      const SElement& element = kElements[e];
      const core::vector3df centre = element.Ghost ? sun + u * (element.Along * k) : sun;
      buildBillboard(&m_vertices[4 * e], elementColor(e), centre, core::dimension2d<float>(element.Size, element.Size));
    }
  }
  // Six indices reach quad 0 only, so the old vertices of the other quads stay in the array
  // without being drawn.
  m_lastIndexCount = flare ? INDICES : 6;
  // The vertices are already in world space; any other world matrix would move them a second time.
  driver->setTransform(video::ETS_WORLD, core::CMatrix4<float>());
  driver->setMaterial(m_material, m_material ? m_material->getTechnique() : 255, nullptr);
  video::CPrimitiveStream primitives;
  primitives.IndexBuffer = m_indexBuffer;
  primitives.IndexCount = m_lastIndexCount;
  primitives.VertexStart = 0;
  primitives.VertexEnd = VERTICES;
  primitives.IndexType = video::EIT_16BIT;
  primitives.PrimitiveType = video::EPT_TRIANGLES;
  driver->draw(m_streams, primitives, nullptr, nullptr);
}
