#include "scene/nodes/CBillboardSceneNode.h"

#include <cstring>

#include "io/IAttributes.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "video/CPrimitiveStream.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace scene {

namespace {

const unsigned int kStreamMask = (1u << video::EVA_POSITION) | (1u << video::EVA_TEXCOORD0) |
                                 (1u << video::EVA_NORMAL) | (1u << video::EVA_COLOR0);

void normalizeIfLong(core::vector3df& v) {
  if (v.getLength() != 0) v.normalize();
}

// v turned by the unit quaternion (q, w).
core::vector3df rotate(const core::vector3df& v, const core::quaternion& rotation) {
  const core::vector3df q(rotation.X, rotation.Y, rotation.Z);
  const core::vector3df vq = v.crossProduct(q);
  return v + vq * (2.0f * rotation.W) + vq.crossProduct(q) * 2.0f;
}

void placeVertex(CBillboardSceneNode::SVertex& vertex, const core::vector3df& p) {
  vertex.Position[0] = p.X;
  vertex.Position[1] = p.Y;
  vertex.Position[2] = p.Z;
}

}  // namespace

CBillboardSceneNode::CBillboardSceneNode(video::IVideoDriver* driver, int id, const core::vector3df& position,
                                         const core::dimension2d<float>& size, video::SColor top,
                                         video::SColor bottom)
    : IBillboardSceneNode(id, position) {
  std::memset(static_cast<void*>(Vertices), 0, sizeof(Vertices));
  setSize(size);
  VertexStreams = video::CVertexStreams::allocate(kStreamMask);
  boost::intrusive_ptr<video::IBuffer> buffer =
      driver ? driver->createBuffer(video::EBT_VERTEX, video::EBU_PROCESS, sizeof(Vertices), Vertices, false)
             : nullptr;
  if (VertexStreams && buffer) {
    VertexStreams->setupStreams(buffer, kStreamMask);
    VertexStreams->setVertexCount(4);
  }
  static const float TexCoords[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    Vertices[i].TexCoord[0] = TexCoords[i][0];
    Vertices[i].TexCoord[1] = TexCoords[i][1];
  }
  setColor(top, bottom);
}

CBillboardSceneNode::~CBillboardSceneNode() {
  VertexStreams = nullptr;
  Material = nullptr;
}

void CBillboardSceneNode::setSize(const core::dimension2d<float>& size) {
  Size = size;
  if (Size.Width == 0.0f) Size.Width = 1.0f;
  if (Size.Height == 0.0f) Size.Height = 1.0f;
  const float extent = (size.Width + size.Height) / 6.0f;
  Box = core::aabbox3df(core::vector3df(-extent, -extent, -extent), core::vector3df(extent, extent, extent));
}

void CBillboardSceneNode::setColor(const video::SColor& colour) {
  for (SVertex& vertex : Vertices) vertex.Colour = colour;
}

void CBillboardSceneNode::setColor(const video::SColor& top, const video::SColor& bottom) {
  Vertices[1].Colour = top;
  Vertices[3].Colour = top;
  Vertices[0].Colour = bottom;
  Vertices[2].Colour = bottom;
}

void CBillboardSceneNode::getColor(video::SColor& top, video::SColor& bottom) const {
  top = Vertices[1].Colour;
  bottom = Vertices[0].Colour;
}

void CBillboardSceneNode::setMaterial(const boost::intrusive_ptr<video::CMaterial>& material) {
  Material = material;  // the new reference is taken before the old one goes
}

boost::intrusive_ptr<video::CMaterial> CBillboardSceneNode::getMaterial(unsigned int) const { return Material; }

bool CBillboardSceneNode::onRegisterSceneNode() {
  if (CSceneManager* manager = getSceneManager())
    manager->registerNodeForRendering(this, Material, reinterpret_cast<void*>(1), ERP_AUTOMATIC, nullptr,
                                      0x7FFFFFFF);
  return true;
}

void CBillboardSceneNode::render(void* renderData) {
  CSceneManager* manager = getSceneManager();
  ICameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!camera || !driver) return;

  const core::vector3df p = getAbsolutePosition();
  const core::vector3df up = camera->getUpVector();
  core::vector3df view = camera->getTarget() - camera->getAbsolutePosition();
  normalizeIfLong(view);
  core::vector3df horizontal = view.crossProduct(up);
  if (horizontal.getLength() == 0) horizontal = core::vector3df(up.Y, up.X, up.Z);
  normalizeIfLong(horizontal);
  horizontal *= Size.Width * 0.5f;
  core::vector3df vertical = view.crossProduct(horizontal);
  normalizeIfLong(vertical);
  vertical *= Size.Height * 0.5f;

  const core::quaternion& rotation = getRotation();
  placeVertex(Vertices[0], p + rotate(horizontal + vertical, rotation));
  placeVertex(Vertices[1], p + rotate(horizontal - vertical, rotation));
  placeVertex(Vertices[2], p + rotate(vertical - horizontal, rotation));
  placeVertex(Vertices[3], p + rotate(-horizontal - vertical, rotation));
  for (SVertex& vertex : Vertices) {
    vertex.Normal[0] = -view.X;
    vertex.Normal[1] = -view.Y;
    vertex.Normal[2] = -view.Z;
  }

  if (!renderData || !VertexStreams) return;
  driver->setTransform(video::ETS_WORLD, core::CMatrix4<float>());
  driver->setMaterial(Material, Material ? Material->getTechnique() : 255, nullptr);
  video::CPrimitiveStream primitives;
  primitives.IndexType = video::EIT_NONE;
  primitives.PrimitiveType = video::EPT_TRIANGLE_STRIP;
  primitives.VertexStart = 0;
  primitives.VertexEnd = 4;
  primitives.IndexCount = 4;
  driver->draw(VertexStreams, primitives, nullptr, nullptr);
}

void CBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  ISceneNode::serializeAttributes(out, options);
  if (!out) return;
  out->addFloat("Width", Size.Width, false);
  out->addFloat("Height", Size.Height, false);
  out->addColor("Shade_Top", Vertices[1].Colour, false);
  out->addColor("Shade_Down", Vertices[0].Colour, false);
}

void CBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  ISceneNode::deserializeAttributes(in, options);
  if (!in) return;
  const core::dimension2d<float> size(in->getFloat("Width"), in->getFloat("Height"));
  const video::SColor top = in->getColor("Shade_Top");
  const video::SColor bottom = in->getColor("Shade_Down");
  setColor(top, bottom);
  setSize(size);
}

ISceneNode* CBillboardSceneNode::clone() {
  CSceneManager* manager = getSceneManager();
  CBillboardSceneNode* copy =
      new CBillboardSceneNode(manager ? manager->getVideoDriver() : nullptr, getID(), getPosition(), Size,
                              video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF));
  copy->cloneMembers(this);
  copy->Material = Material;
  return copy;
}

}  // namespace scene
}  // namespace strova
