/*
 * Ties a light to a scene node: the constructors allocate a light, point its transformation source
 * at the node's absolute matrix and derive box and culling from its kind. Each registration queues
 * the node for the light pass, where render hands the light to the driver. CachedType records the
 * kind the box was made for, so a later change of kind is noticed when the box is asked for.
 */
#include "scene/nodes/CLightSceneNode.h"

#include <cfloat>

#include "io/IAttributes.h"
#include "scene/CSceneManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace scene {

namespace {
const core::aabbox3df UnitBox(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1));
}

// Source must be initialised before Light, as the member order ensures: allocate writes the new
// source through &Source, and a later null initialisation would wipe it out.
CLightSceneNode::CLightSceneNode(int id, const core::vector3df& position, const video::SColorf& color, float radius)
    : ISceneNode(id, position), Source(nullptr), Light(video::CLight::allocate(&Source)), Box(UnitBox) {
  bindSource();
  CachedType = Light->Type;
  Light->Radius = radius;
  Light->DiffuseColor = color;
  // Specular is the colour lifted towards white: a channel of 0 gives 0.3, 0.5 gives 0.65 and 1
  // stays 1.
  Light->SpecularColor = video::SColorf(0.3f + 0.7f * color.r, 0.3f + 0.7f * color.g, 0.3f + 0.7f * color.b,
                                        0.3f + 0.7f * color.a);
  doLightRecalc();
}

CLightSceneNode::CLightSceneNode(bool)
    : ISceneNode(-1), Source(nullptr), Light(video::CLight::allocate(&Source)), Box(UnitBox) {
  bindSource();
  CachedType = Light->Type;
  doLightRecalc();
}

CLightSceneNode::CLightSceneNode(const boost::intrusive_ptr<video::CLight>& light,
                                 video::STransformationSource* source)
    : ISceneNode(-1), Source(source), Light(light), CachedType(light->Type), Box(UnitBox) {}

CLightSceneNode::~CLightSceneNode() {
  // Someone else keeps the light: it must not go on reading this node's matrix.
  if (Light && Light->getReferenceCount() > 1 && Source) Source->detach();
  Light = nullptr;
}

// The source keeps the address of this node's matrix, so each node has to bind its own, a clone
// included.
void CLightSceneNode::bindSource() {
  if (Source) Source->attach(&AbsoluteTransformation);
}

void CLightSceneNode::doLightRecalc() {
  switch (Light->Type) {
    case video::ELT_POINT:
    case video::ELT_SPOT:
      // FLT_MAX stands for unlimited reach: squaring it would overflow, so the box is left alone
      // and culling is turned off.
      if (Light->Radius == FLT_MAX) {
        CullingType = ECT_OFF;
      } else {
        // A radius of 40 gives 40 x 40 x 0.5 = 800, a box from -800 to 800 on each axis.
        const float r = Light->Radius * Light->Radius * 0.5f;
        Box = core::aabbox3df(core::vector3df(-r, -r, -r), core::vector3df(r, r, r));
        CullingType = ECT_BOX;
      }
      break;
    case video::ELT_DIRECTIONAL:
      Box = core::aabbox3df(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
      CullingType = ECT_OFF;
      break;
    default:
      break;
  }
  CachedType = Light->Type;
}

// Only a changed kind is detected here; after changing just the radius, call doLightRecalc to
// renew the box.
const core::aabbox3df& CLightSceneNode::getBoundingBox() const {
  // The box is a cache of the light's kind.
  if (Light->Type != CachedType) const_cast<CLightSceneNode*>(this)->doLightRecalc();
  return Box;
}

bool CLightSceneNode::onRegisterSceneNode() {
  if (CSceneManager* manager = getSceneManager())
    manager->registerNodeForRendering(this, nullptr, nullptr, ERP_LIGHT, nullptr, RenderingLayerKey);
  return true;
}

void CLightSceneNode::render(void*) {
  CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (driver) driver->addDynamicLight(Light);
}

// The cloned light arrives with its own source, which the private constructor stores without
// binding. bindSource then attaches it to the copy's matrix, so the two lights move independently.
ISceneNode* CLightSceneNode::clone() {
  video::STransformationSource* source = nullptr;
  boost::intrusive_ptr<video::CLight> light = Light->clone(&source);
  CLightSceneNode* copy = new CLightSceneNode(light, source);
  copy->Box = Box;
  copy->CachedType = light->Type;
  copy->bindSource();
  copy->cloneMembers(this);
  return copy;
}

void CLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  ISceneNode::serializeAttributes(out, options);
  if (!out) return;
  out->push("Light");
  Light->serializeAttributes(out, options);
  out->pop();
}

// Mirrors the writing order: base attributes first, then the "Light" group, with push and pop
// paired so that the caller's position in the attributes is restored.
void CLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  ISceneNode::deserializeAttributes(in, options);
  if (!in) return;
  in->push("Light");
  Light->deserializeAttributes(in, options);
  in->pop();
}

}  // namespace scene
}  // namespace strova
