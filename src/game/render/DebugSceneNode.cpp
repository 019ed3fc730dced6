/*
 * Draws queued debug triangles, lines and boxes at world coordinates. The Add methods put heap
 * copies into three lists that the node owns, and drawing removes nothing, so an item reappears
 * each frame until ClearAllRenderItems or the destructor frees it. Registration files the node in
 * the solid pass, and render then creates the material on first use, sets its colour and walks the
 * lists.
 */
#include "game/render/DebugSceneNode.h"

#include "core/vector4d.h"
#include "scene/CSceneManager.h"
#include "video/EMaterialTypes.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRendererManager.h"

using namespace strova;

namespace {

// The lists hold raw pointers, so each item must be deleted before its pointer is popped. Going
// from the back means no remaining element has to move.
template <typename T>
void freeFromLast(core::vector<T*>& list) {
  while (!list.empty()) {
    delete list.back();
    list.pop_back();
  }
}

}  // namespace

DebugSceneNode::DebugSceneNode()
    : scene::ISceneNode(-1), m_box(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0)), m_diffuseColor(0xffff),
      m_diffuseLookedUp(false) {
  // The box stays a single point at the origin and does not grow with the items, so culling by it
  // could hide items that are in view.
  setAutomaticCulling(scene::ECT_OFF);
}

DebugSceneNode::~DebugSceneNode() {
  ClearAllRenderItems();
  // Shrinking releases just the pointer arrays, so the items themselves have to be freed first.
  m_triangles.shrink_to_fit();
  m_lines.shrink_to_fit();
  m_boxes.shrink_to_fit();
}

void DebugSceneNode::AddRenderLine(const core::vector3df& start, const core::vector3df& end, video::SColor color) {
  m_lines.push_back(new SLineItem{start, end, color});
}

void DebugSceneNode::AddRenderBox(const core::aabbox3df& box, video::SColor color) {
  m_boxes.push_back(new SBoxItem{box, color});
}

void DebugSceneNode::AddRenderTriangle(const core::triangle3df& triangle, video::SColor color) {
  m_triangles.push_back(new STriangleItem{triangle, color});
}

void DebugSceneNode::ClearAllRenderItems() {
  freeFromLast(m_triangles);
  freeFromLast(m_lines);
  freeFromLast(m_boxes);
}

bool DebugSceneNode::onRegisterSceneNode() {
  if (scene::CSceneManager* manager = getSceneManager())
    manager->registerNodeForRendering(this, nullptr, nullptr, scene::ERP_SOLID);
  return true;
}

// Every early return leaves m_material null, so render tries again on the next frame.
void DebugSceneNode::makeMaterial() {
  scene::CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  video::CMaterialRendererManager* renderers = driver ? driver->getMaterialRendererManager() : nullptr;
  if (!renderers) return;
  renderers->createMaterialRenderer(video::EMT_UNLIT_NON_TEXTURED);
  m_material = renderers->createMaterialInstance(video::EMT_UNLIT_NON_TEXTURED);
}

void DebugSceneNode::render(void*) {
  scene::CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!driver) return;
  if (!m_material) makeMaterial();
  if (m_material && m_material->Renderer) {
    // The lookup runs once and its result is kept even when it is 0xffff, the mark for a missing
    // parameter; in that case no colour is ever set.
    if (!m_diffuseLookedUp) {
      m_diffuseColor = m_material->Renderer->getParameterID(video::EPST_DIFFUSE_COLOR, 0);
      m_diffuseLookedUp = true;
    }
    // The declared type picks the call: four floats are written directly, while other types take a
    // colour through the converting setter.
    const video::SShaderParameterDef* def =
        m_diffuseColor != 0xffff ? m_material->Renderer->getParameterDef(m_diffuseColor) : nullptr;
    if (def && def->ValueType == video::ESPVT_FLOAT4)
      m_material->setParameter(m_diffuseColor, 0u, core::vector4d<float>(1.0f, 0.0f, 0.0f, 0.8f));
    else if (def)
      m_material->setParameterCvt(m_diffuseColor, 0u, video::SColor(255, 0, 0, 180));
  }
  driver->setMaterial(m_material, m_material ? m_material->getTechnique() : 255, nullptr);
  core::CMatrix4<float> identity;
  // The identity replaces the node's own transformation, so moving the node or its parent does not
  // shift the items.
  AbsoluteTransformation = identity;
  driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
  for (const STriangleItem* t : m_triangles) driver->draw3DTriangle(t->Triangle, t->Color);
  for (const SLineItem* l : m_lines) driver->draw3DLine(l->Start, l->End, l->Color);
  for (const SBoxItem* b : m_boxes) driver->draw3DBox(b->Box, b->Color);
}
