#include "scene/nodes/CAnimatedMeshSceneNode.h"

#include <cstdlib>

#include "io/IAttributes.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CShadowVolumeSceneNode.h"
#include "scene/IAnimationEndCallBack.h"
#include "scene/mesh/IMeshCache.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace scene {

namespace {

// The first render pass of the material's current technique blends.
bool isTransparent(const video::CMaterial* material) {
  if (!material || !material->Renderer) return false;
  const video::STechnique& technique = material->Renderer->getTechnique(material->getTechnique());
  return technique.PassCount > 0 && technique.Passes[0].RenderState.BlendEnable;
}

// Feature bit 3 of the driver: stencil shadow volumes can be drawn.
const uint32_t StencilShadowCapability = 0x8;

const core::aabbox3df& meshlessBox() {
  static const core::aabbox3df box(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1));
  return box;
}

const char* cachedName(const CSceneManager* manager, const boost::intrusive_ptr<IAnimatedMesh>& mesh) {
  if (!manager || !mesh || !manager->getMeshCache()) return "";
  const char* name = manager->getMeshCache()->getMeshFilename(boost::intrusive_ptr<const IMesh>(mesh));
  return name ? name : "";
}

}  // namespace

CAnimatedMeshSceneNode::CAnimatedMeshSceneNode(const boost::intrusive_ptr<IAnimatedMesh>& mesh, int id,
                                               const core::vector3df& position, const core::quaternion& rotation,
                                               const core::vector3df& scale)
    : IAnimatedMeshSceneNode(id, position, rotation, scale),
      BeginTime(os::Timer::getTime()),
      StartFrame(0),
      EndFrame(0),
      FramesPerMs(0.025f),
      CurrentFrame(0),
      BlendRate(0),
      BlendWeight(0),
      Looping(true),
      LoopCallBack(nullptr),
      RenderCount(0),
      Shadow(nullptr),
      RenderFromIdentity(false) {
  setMesh(mesh);
}

CAnimatedMeshSceneNode::~CAnimatedMeshSceneNode() {
  if (Shadow) Shadow->drop();
  Shadow = nullptr;
  if (LoopCallBack) LoopCallBack->drop();
  Mesh = nullptr;
}

void CAnimatedMeshSceneNode::setMesh(const boost::intrusive_ptr<IAnimatedMesh>& mesh) {
  if (!mesh) return;
  Mesh = mesh;
  setFrameLoop(0, static_cast<int>(Mesh->getFrameCount()));
}

bool CAnimatedMeshSceneNode::setFrameLoop(int begin, int end) {
  if (!Mesh) return false;
  const int last = static_cast<int>(Mesh->getFrameCount()) - 1;
  const int lo = begin < end ? begin : end, hi = begin < end ? end : begin;
  StartFrame = lo < 0 ? 0 : (lo > last ? last : lo);
  if (StartFrame < 0) StartFrame = 0;  // a mesh without frames
  EndFrame = hi < StartFrame ? StartFrame : hi;
  if (EndFrame > last) EndFrame = last < StartFrame ? StartFrame : last;
  setCurrentFrame(static_cast<float>(StartFrame));
  return true;
}

void CAnimatedMeshSceneNode::setCurrentFrame(float frame) {
  if (frame < static_cast<float>(StartFrame)) frame = static_cast<float>(StartFrame);
  if (frame > static_cast<float>(EndFrame)) frame = static_cast<float>(EndFrame);
  CurrentFrame = frame;
  // Without a rate no time has passed since the start frame.
  const int behind = FramesPerMs != 0.0f ? static_cast<int>((CurrentFrame - StartFrame) / FramesPerMs) : 0;
  BeginTime = os::Timer::getTime() - static_cast<unsigned int>(behind);
}

float CAnimatedMeshSceneNode::frameForTime(unsigned int timeMs) {
  const unsigned int dt = timeMs - BeginTime;
  if (BlendRate != 0.0f) {
    BlendWeight = BlendRate * static_cast<float>(dt);
    if (BlendWeight > 1.0f) BlendWeight = BlendRate = 0.0f;
  }
  if (StartFrame == EndFrame || FramesPerMs == 0.0f) return static_cast<float>(StartFrame);
  if (Looping) {
    const int loop = std::abs(static_cast<int>(static_cast<float>(EndFrame - StartFrame) / FramesPerMs));
    // A loop shorter than a millisecond stays on its start frame.
    if (loop == 0) return static_cast<float>(StartFrame);
    const float base = static_cast<float>(FramesPerMs > 0 ? StartFrame : EndFrame);
    return base + FramesPerMs * static_cast<float>(dt % static_cast<unsigned int>(loop));
  }
  if (FramesPerMs > 0) {
    const float f = static_cast<float>(StartFrame) + FramesPerMs * static_cast<float>(dt);
    if (f > static_cast<float>(EndFrame)) {
      if (LoopCallBack) LoopCallBack->onAnimationEnd(this);
      return static_cast<float>(EndFrame);
    }
    return f;
  }
  const float f = static_cast<float>(EndFrame) + FramesPerMs * static_cast<float>(dt);
  if (static_cast<float>(StartFrame) > f) {
    if (LoopCallBack) LoopCallBack->onAnimationEnd(this);
    return static_cast<float>(StartFrame);
  }
  return f;
}

void CAnimatedMeshSceneNode::onAnimate(unsigned int timeMs) {
  CurrentFrame = frameForTime(timeMs);
  ISceneNode::onAnimate(timeMs);
}

bool CAnimatedMeshSceneNode::onRegisterSceneNode() {
  RenderCount = 0;
  bool solid = false, transparent = false;
  const unsigned int count = getMaterialCount();
  for (unsigned int i = 0; i < count && !(solid && transparent); ++i) {
    if (isTransparent(getMaterial(i).get()))
      transparent = true;
    else
      solid = true;
  }
  CSceneManager* manager = getSceneManager();
  if (!manager) return true;
  if (solid) manager->registerNodeForRendering(this, nullptr, nullptr, ERP_SOLID);
  if (transparent) manager->registerNodeForRendering(this, nullptr, nullptr, ERP_TRANSPARENT);
  if (Mesh && (Flags & ESNF_SHADOW_CASTER)) manager->registerNodeForRendering(this, nullptr, nullptr, ERP_SHADOW_CASTER);
  return true;
}

void CAnimatedMeshSceneNode::render(void*) {
  CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!Mesh || !driver) return;
  ++RenderCount;
  boost::intrusive_ptr<IMesh> frame = Mesh->getMesh(static_cast<int>(CurrentFrame), 255, StartFrame, EndFrame);
  driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
  // Once a frame: the node is drawn once per pass it registered for.
  if (Shadow && RenderCount == 1) Shadow->updateShadowVolumes();
  if (!frame) return;
  const bool transparentPass = manager->getSceneNodeRenderPass() == ERP_TRANSPARENT;
  for (unsigned int i = 0; i < frame->getMeshBufferCount(); ++i) {
    boost::intrusive_ptr<CMeshBuffer> buffer = frame->getMeshBuffer(i);
    if (!buffer) continue;
    boost::intrusive_ptr<video::CMaterial> material = getMaterial(i);
    if (isTransparent(material.get()) != transparentPass) continue;
    if (RenderFromIdentity) driver->setTransform(video::ETS_WORLD, core::CMatrix4<float>());
    const uint8_t technique = material ? material->getTechnique() : 0;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> maps = Mesh->getMaterialVertexAttributeMap(i);
    driver->setMaterial(material, technique, maps ? &maps->get(technique, 0) : nullptr);
    driver->draw(buffer->VertexStreams, buffer->PrimitiveStream, buffer->getDriverBindingSlot(), buffer.get());
  }
}

const core::aabbox3df& CAnimatedMeshSceneNode::getBoundingBox() const {
  return Mesh ? Mesh->getBoundingBox() : meshlessBox();
}

unsigned int CAnimatedMeshSceneNode::getMaterialCount() const { return Mesh ? Mesh->getMeshBufferCount() : 0; }

boost::intrusive_ptr<video::CMaterial> CAnimatedMeshSceneNode::getMaterial(unsigned int index) const {
  return index < getMaterialCount() ? Mesh->getMaterial(index) : nullptr;
}

IShadowVolumeSceneNode* CAnimatedMeshSceneNode::addShadowVolumeSceneNode(const boost::intrusive_ptr<IMesh>& shadowMesh,
                                                                         int id, bool zfailMethod, float infinity) {
  CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!driver || !(driver->getCapabilities() & StencilShadowCapability)) return nullptr;
  if (Shadow) {
    os::Printer::logf(ELOG_WARNING, "%s", "This node already has a shadow.");
    return nullptr;
  }
  boost::intrusive_ptr<const IMesh> mesh = shadowMesh;
  if (!mesh) mesh = Mesh;
  Shadow = new CShadowVolumeSceneNode(driver, mesh, id, zfailMethod ? ESV_ZFAIL : ESV_ZPASS, infinity);
  addChild(Shadow);
  return Shadow;
}

bool CAnimatedMeshSceneNode::removeChild(ISceneNode* child) {
  if (child && child == Shadow) {
    Shadow->drop();
    Shadow = nullptr;
    return true;
  }
  return ISceneNode::removeChild(child);
}

void CAnimatedMeshSceneNode::setAnimationEndCallback(IAnimationEndCallBack* callback) {
  if (callback) callback->grab();
  if (LoopCallBack) LoopCallBack->drop();
  LoopCallBack = callback;
}

ISceneNode* CAnimatedMeshSceneNode::clone() {
  CAnimatedMeshSceneNode* copy = new CAnimatedMeshSceneNode(Mesh, getID(), getPosition(), getRotation(), getScale());
  copy->cloneMembers(this);
  copy->BeginTime = BeginTime;
  copy->StartFrame = StartFrame;
  copy->EndFrame = EndFrame;
  copy->FramesPerMs = FramesPerMs;
  copy->CurrentFrame = CurrentFrame;
  copy->BlendRate = BlendRate;
  copy->BlendWeight = BlendWeight;
  copy->Looping = Looping;
  copy->RenderCount = RenderCount;
  copy->RenderFromIdentity = RenderFromIdentity;
  copy->setAnimationEndCallback(LoopCallBack);
  copy->Shadow = Shadow;
  if (Shadow) Shadow->grab();
  return copy;
}

void CAnimatedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  ISceneNode::serializeAttributes(out, options);
  out->addString("Mesh", cachedName(getSceneManager(), Mesh), false);
  out->addBool("Looping", Looping, false);
  out->addFloat("FramesPerSecond", FramesPerMs, false);
}

void CAnimatedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  ISceneNode::deserializeAttributes(in, options);
  CSceneManager* manager = getSceneManager();
  const core::stringc current = cachedName(manager, Mesh);
  const core::stringc name = in->getString("Mesh");
  Looping = in->getBool("Looping");
  FramesPerMs = in->getFloat("FramesPerSecond");
  if (manager && !name.empty() && current != name.c_str()) {
    if (boost::intrusive_ptr<IAnimatedMesh> mesh = manager->getMesh(name.c_str())) setMesh(mesh);
  }
}

}  // namespace scene
}  // namespace strova
