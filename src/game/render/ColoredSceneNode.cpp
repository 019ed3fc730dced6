/*
 * Draws a mesh in a stored colour by bracketing the base class draw with two writes to a shared
 * material. The setter only stores four integers; render finds the parameter again on each draw
 * and picks the write that suits its value type.
 */
#include "game/render/ColoredSceneNode.h"

#include "core/vector4d.h"
#include "video/SColor.h"
#include "video/material/CMaterial.h"

using namespace strova;

ColoredSceneNode::ColoredSceneNode(const boost::intrusive_ptr<scene::IMesh>& mesh, int id,
                                   const core::vector3df& position, const core::quaternion& rotation,
                                   const core::vector3df& scale)
    : scene::CMeshSceneNode(mesh, id, position, rotation, scale), m_red(255), m_green(255), m_blue(255),
      m_alpha(255) {}

ColoredSceneNode::~ColoredSceneNode() {}

void ColoredSceneNode::setDiffuseColor(int red, int green, int blue, int alpha) {
  m_red = red;
  m_green = green;
  m_blue = blue;
  m_alpha = alpha;
}

void ColoredSceneNode::render(void* renderData) {
  boost::intrusive_ptr<video::CMaterial> material = getMaterial(0);
  // A missing material or renderer yields 0xffff too, so one test below sends such cases to the
  // plain draw.
  const uint16_t id = material && material->Renderer
                          ? material->Renderer->getParameterID(video::EPST_DIFFUSE_COLOR, 0)
                          : static_cast<uint16_t>(0xffff);
  const video::SShaderParameterDef* def = id != 0xffff ? material->Renderer->getParameterDef(id) : nullptr;
  if (!def || !def->Name.get()) {
    scene::CMeshSceneNode::render(renderData);
    return;
  }
  if (def->ValueType == video::ESPVT_FLOAT4) {
    // Channels scale from 0..255 to 0..1 without clamping: 51 becomes 0.2, and 510 would become
    // 2.0.
    material->setParameter(id, 0u, core::vector4d<float>(m_red / 255.0f, m_green / 255.0f, m_blue / 255.0f,
                                                         m_alpha / 255.0f));
    scene::CMeshSceneNode::render(renderData);
    material->setParameter(id, 0u, core::vector4d<float>(1.0f, 1.0f, 1.0f, 1.0f));
  } else {
    // Here only the low eight bits count: 256 becomes 0.
    material->setParameterCvt(id, 0u, video::SColor(m_red & 0xFF, m_green & 0xFF, m_blue & 0xFF, m_alpha & 0xFF));
    scene::CMeshSceneNode::render(renderData);
    material->setParameterCvt(id, 0u, video::SColor(255, 255, 255, 255));
  }
}
