/*
 * Draws a textured cube around the active camera as six separate quads. The constructor prepares
 * one material per face and a single static vertex buffer, and render draws the faces that have a
 * texture with the cube moved to the camera. Under an orthogonal camera it instead stretches one
 * face's texture over the render target. The vertex table, Materials and the texture list in the
 * constructor share one face order: -Z, +X, +Z, -X, top, bottom. Changing it in one place means
 * changing it in all.
 */
#include "scene/nodes/CSkyBoxSceneNode.h"

#include <cmath>
#include <cstring>

#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "video/CPrimitiveStream.h"
#include "video/driver/C2DDriver.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterialRendererManager.h"

namespace strova {
namespace scene {

namespace {

// u, v, then x, y, z: four vertices per face, in face order.
const float FaceVertices[24][5] = {
    {1, 1, -10, -10, -10}, {0, 1, 10, -10, -10},  {0, 0, 10, 10, -10},   {1, 0, -10, 10, -10},
    {1, 1, 10, -10, -10},  {0, 1, 10, -10, 10},   {0, 0, 10, 10, 10},    {1, 0, 10, 10, -10},
    {1, 1, 10, -10, 10},   {0, 1, -10, -10, 10},  {0, 0, -10, 10, 10},   {1, 0, 10, 10, 10},
    {1, 1, -10, -10, 10},  {0, 1, -10, -10, -10}, {0, 0, -10, 10, -10},  {1, 0, -10, 10, 10},
    {1, 1, 10, 10, -10},   {0, 1, 10, 10, 10},    {0, 0, -10, 10, 10},   {1, 0, -10, 10, -10},
    {0, 0, 10, -10, 10},   {1, 0, 10, -10, -10},  {1, 1, -10, -10, -10}, {0, 1, -10, -10, 10},
};
// Five floats of 4 bytes each. The texture coordinates take the first 8 bytes, so the position
// starts at offset 8.
const unsigned int VertexStride = 20;

}  // namespace

CSkyBoxSceneNode::CSkyBoxSceneNode(video::IVideoDriver* driver, const boost::intrusive_ptr<video::ITexture>& top,
                                   const boost::intrusive_ptr<video::ITexture>& bottom,
                                   const boost::intrusive_ptr<video::ITexture>& plusX,
                                   const boost::intrusive_ptr<video::ITexture>& minusX,
                                   const boost::intrusive_ptr<video::ITexture>& minusZ,
                                   const boost::intrusive_ptr<video::ITexture>& plusZ, int id)
    : ISceneNode(id),
      Box(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0)),
      TextureParameterId(0xFFFF) {
  // The box is a single point at the origin and says nothing about what is visible, so culling by
  // it must stay off.
  CullingType = ECT_OFF;
  // Without a driver or material renderers the node remains valid but empty: faces without a
  // material are skipped by render.
  if (!driver) return;
  video::CMaterialRendererManager* renderers = driver->getMaterialRendererManager();
  if (!renderers) return;
  const uint16_t rendererId = renderers->createMaterialRenderer(video::EMT_UNLIT_TEXTURED_NO_DEPTH);
  const boost::intrusive_ptr<video::CMaterialRenderer>& renderer = renderers->getMaterialRenderers().get(rendererId);
  uint16_t colourParameterId = 0xFFFF;
  if (renderer) {
    TextureParameterId = renderer->getParameterID(video::EPST_TEXTURE, 0);
    colourParameterId = renderer->getParameterID(video::EPST_DIFFUSE_COLOR, 0);
  }

  // The parameters arrive in a different order from the faces, so this table does the mapping;
  // entry n must be the texture for vertices 4n to 4n + 3.
  const boost::intrusive_ptr<video::ITexture>* textures[FaceCount] = {&minusZ, &plusX, &plusZ, &minusX, &top, &bottom};
  for (unsigned int face = 0; face < FaceCount; ++face) {
    Materials[face] = renderers->createMaterialInstance(video::EMT_UNLIT_TEXTURED_NO_DEPTH);
    const boost::intrusive_ptr<video::ITexture>& texture = *textures[face];
    if (!texture || !Materials[face]) continue;
    // Clamping stops filtering at a face's border from blending in texels of the opposite side,
    // which would show as seams along the cube's edges. The setting is made on the texture itself,
    // so other users of that texture get it too.
    texture->setWrapS(video::ETC_CLAMP_TO_EDGE);
    texture->setWrapT(video::ETC_CLAMP_TO_EDGE);
    Materials[face]->setParameter(TextureParameterId, 0u, texture);
    if (colourParameterId != 0xFFFF)
      Materials[face]->setParameterCvt(colourParameterId, 0u, video::SColor(255, 255, 255, 255));
  }

  VertexStreams = video::CVertexStreams::allocate(1, (1u << video::EVA_POSITION) | (1u << video::EVA_TEXCOORD0));
  boost::intrusive_ptr<video::IBuffer> buffer =
      driver->createBuffer(video::EBT_VERTEX, video::EBU_STATIC, 0, nullptr, false);
  if (VertexStreams && buffer) {
    // The buffer was created with size 0. It receives uninitialised storage here, and the vertices
    // are copied in through map below.
    buffer->reset(sizeof(FaceVertices), new unsigned char[sizeof(FaceVertices)], true);
    video::SVertexStream* position = VertexStreams->getStream(video::EVA_POSITION);
    position->Buffer = buffer;
    position->Offset = 8;
    position->ValueType = video::EVAVT_FLOAT;
    position->ComponentCount = 3;
    position->Stride = VertexStride;
    video::SVertexStream* texCoord = VertexStreams->getStream(video::EVA_TEXCOORD0);
    texCoord->Buffer = buffer;
    texCoord->Offset = 0;
    texCoord->ValueType = video::EVAVT_FLOAT;
    texCoord->ComponentCount = 2;
    texCoord->Stride = VertexStride;
    VertexStreams->setVertexCount(24);
    if (void* data = buffer->map(video::EBMA_WRITE)) {
      std::memcpy(data, FaceVertices, sizeof(FaceVertices));
      buffer->unmap();
    }
    VertexStreams->updateStates(false);
  }
  // Made last because it links the renderer's attributes to the finished vertex streams.
  if (renderer) AttributeMap = video::CMaterialVertexAttributeMap::allocate(renderer, VertexStreams);
}

CSkyBoxSceneNode::~CSkyBoxSceneNode() {
  // Released in the reverse order of creation, the attribute map before the streams it was built
  // from.
  AttributeMap = nullptr;
  for (unsigned int face = FaceCount; face-- > 0;) Materials[face] = nullptr;
  VertexStreams = nullptr;
}

boost::intrusive_ptr<video::CMaterial> CSkyBoxSceneNode::getMaterial(unsigned int index) const {
  return index < FaceCount ? Materials[index] : nullptr;
}

bool CSkyBoxSceneNode::onRegisterSceneNode() {
  if (CSceneManager* manager = getSceneManager())
    manager->registerNodeForRendering(this, nullptr, nullptr, ERP_SKY_BOX, nullptr, RenderingLayerKey);
  return true;
}

// Returns null if the face has no material or the texture parameter cannot be read; both drawing
// paths use that to skip the face.
boost::intrusive_ptr<video::ITexture> CSkyBoxSceneNode::faceTexture(unsigned int face) const {
  boost::intrusive_ptr<video::ITexture> texture;
  if (!Materials[face] || !Materials[face]->getParameter(TextureParameterId, 0u, texture)) return nullptr;
  return texture;
}

void CSkyBoxSceneNode::render(void*) {
  CSceneManager* manager = getSceneManager();
  ICameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!camera || !driver) return;
  if (camera->isOrthogonal()) {
    renderOrthographic(driver);
    return;
  }

  // Centred on the camera; the node's own rotation and scale still apply.
  core::CMatrix4<float> world = AbsoluteTransformation;
  const core::vector3df eye = camera->getAbsolutePosition();
  // Overwriting the translation makes the cube travel with the camera, so its faces never come
  // nearer.
  world[12] = eye.X;
  world[13] = eye.Y;
  world[14] = eye.Z;
  // The matrix may still be marked as identity from the node's own transformation, and a shortcut
  // on that mark would lose the new translation.
  world.setDefinitelyIdentityMatrix(false);
  driver->setTransform(video::ETS_WORLD, world);

  for (unsigned int face = 0; face < FaceCount; ++face) {
    if (!faceTexture(face)) continue;
    const video::CMaterial* material = Materials[face].get();
    const uint8_t technique = material->getTechnique();
    driver->setMaterial(Materials[face], technique, AttributeMap ? AttributeMap->getTechniqueMaps(technique) : nullptr);
    video::CPrimitiveStream primitives;
    primitives.IndexType = video::EIT_NONE;
    primitives.PrimitiveType = video::EPT_TRIANGLE_FAN;
    // Each face is a fan of four consecutive vertices, which makes two triangles. Face 2 uses
    // vertices 8 to 11, with 12 as the end. Without an index buffer, IndexCount is the number of
    // vertices.
    primitives.VertexStart = 4 * face;
    primitives.VertexEnd = 4 * face + 4;
    primitives.IndexCount = 4;
    driver->draw(VertexStreams, primitives, nullptr, nullptr);
  }
}

// Reached from render once the manager, camera and driver are known to exist, so none of them is
// tested again.
void CSkyBoxSceneNode::renderOrthographic(video::IVideoDriver* driver) {
  ICameraSceneNode* camera = getSceneManager()->getActiveCamera();
  core::vector3df d = camera->getTarget() - camera->getAbsolutePosition();
  // If target and position coincide there is no direction to normalise. All components then stay
  // 0, the first branch below applies, and face 2 is chosen.
  if (d.X != 0 || d.Y != 0 || d.Z != 0) d.normalize();
  const float ax = std::fabs(d.X), ay = std::fabs(d.Y), az = std::fabs(d.Z);
  unsigned int face = 0;
  if (ax >= ay && ax >= az)
    face = d.X > 0 ? 0 : 2;
  else if (ax <= ay && ay >= az)
    face = d.Y > 0 ? 4 : 5;
  else if (ax <= az && ay <= az)
    face = d.Z > 0 ? 1 : 3;
  const boost::intrusive_ptr<video::ITexture> texture = faceTexture(face);
  video::IRenderTarget* target = driver->getCurrentRenderTarget();
  if (!texture || !target) return;
  const core::dimension2d<int>& size = target->getSize();
  const core::rect<int> source(0, 0, static_cast<int>(texture->getWidth()), static_cast<int>(texture->getHeight()));
  // The whole texture is stretched over the target regardless of its proportions. A target of 800
  // by 600 gives the rectangle from (-1, 0) to (799, 600).
  const core::rect<int> destination(-1, 0, size.Width - 1, size.Height);
  // In screen pixels: the camera's matrices, current in the 3D pass, must not apply.
  driver->beginScene2D();
  video::C2DDriver::draw2DImage(driver, texture, destination, source, nullptr, nullptr, false);
  driver->endScene2D();
}

ISceneNode* CSkyBoxSceneNode::clone() { return clone(nullptr, nullptr); }

ISceneNode* CSkyBoxSceneNode::clone(ISceneNode*, CSceneManager* newManager) {
  CSceneManager* manager = newManager ? newManager : getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  // Built without textures, since the materials it creates are replaced below. The copy keeps this
  // node's id, and the parent argument is ignored.
  CSkyBoxSceneNode* copy = new CSkyBoxSceneNode(driver, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, getID());
  copy->cloneMembers(this);
  // Materials are shared and not duplicated: a later change to one through either node shows in
  // both.
  for (unsigned int face = 0; face < FaceCount; ++face) copy->Materials[face] = Materials[face];
  return copy;
}

}  // namespace scene
}  // namespace strova
