// What the classic ('daep') and newer ('daeg') emitter nodes share, for their particle type:
// the owned system and the emitter record, the registration, the boxes, the parameter
// access, the index buffers grown with the live count, and one shared billboard quad and
// index buffer per node kind.
#pragma once

#include <cstdint>

#include "collada/nodes/CForceSceneNode.h"
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "collada/nodes/ParticleNodeSupport.h"
#include "collada/nodes/ParticleParameterCopy.h"
#include "ps/IParticleSystem.h"
#include "scene/CSceneManager.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace collada {

template <typename TParticle>
class TParticleSystemSceneNode : public IParticleSystemSceneNode {
 public:
  TParticleSystemSceneNode(const CColladaDatabase& database, const res::Record& emitter, const res::vector& forceNames,
                           CRootSceneNode* root)
      : IParticleSystemSceneNode(database, forceNames, root), Emitter(emitter) {}
  ~TParticleSystemSceneNode() override { dropSystem(); }

  void clearParticles() override {
    if (ParticleSystem) ParticleSystem->getParticles().clear();
  }

  bool onRegisterSceneNode() override {
    // Without a material there is nothing to draw with.
    if (getParticleCount() == 0 || !getMaterial(0) || !SceneManager) return true;
    SceneManager->registerNodeForRendering(this, getMaterial(0), nullptr, scene::ERP_TRANSPARENT, nullptr,
                                           0x7fffffff);
    return true;
  }

  // The world box moved back by the node's translation, in one box all nodes of the kind share.
  const core::aabbox3df& getBoundingBox() const override {
    static core::aabbox3df box(-1, -1, -1, 1, 1, 1);
    if (!WorldBoundingBox) return box;
    const core::vector3df t = AbsoluteTransformation.getTranslation();
    box.MinEdge = WorldBoundingBox->MinEdge - t;
    box.MaxEdge = WorldBoundingBox->MaxEdge - t;
    return box;
  }

  const core::aabbox3df& getTransformedBoundingBox() const override {
    static const core::aabbox3df none(-1, -1, -1, 1, 1, 1);
    return WorldBoundingBox ? *WorldBoundingBox : none;
  }

  uint32_t getParticleCount() const override {
    return ParticleSystem ? static_cast<uint32_t>(ParticleSystem->getParticles().size()) : 0;
  }
  void* getParticleSystemParameter(const char* name) override {
    return ParticleSystem ? ParticleSystem->getParameter(name) : nullptr;
  }
  int getParticleSystemParameterWidth(const char* name) override {
    return ParticleSystem ? static_cast<int>(ParticleSystem->getParameterWidth(name)) : 0;
  }

  ps::IParticleSystem<TParticle>* getParticleSystem() const { return ParticleSystem; }
  const res::Record& getEmitterRecord() const { return Emitter; }
  bool isBillboard() const { return Billboard; }
  uint32_t getAttributeMask() const { return AttributeMask; }

  // The billboard quad and index buffer all nodes of the kind share.
  static SSharedBillboard& sharedBillboard() {
    static SSharedBillboard shared;
    return shared;
  }
  static void deleteSharedBuffer() { releaseSharedBillboard(sharedBillboard()); }

 protected:
  // The system goes, and the forces bound to it forget it.
  void dropSystem() {
    if (ParticleSystem) particle_system::CForceSceneNode::forgetSystem(ParticleSystem);
    delete ParticleSystem;
    ParticleSystem = nullptr;
  }

  // The first half of initParticleSystem: a second call starts over with the new system
  // (the forces bound to the old one go with it). The record's parameters come next.
  void startSystem(ps::IParticleSystem<TParticle>* system, video::IVideoDriver* driver, bool billboard) {
    dropSystem();
    ParticleSystem = system;
    Billboard = billboard;
    VideoDriver = driver;
  }

  // The second half: billboards take the kind's shared quad and index buffer.
  void finishSystem(int32_t maxParticles) {
    if (Billboard) {
      SSharedBillboard& shared = sharedBillboard();
      buildBillboardQuad(shared, VideoDriver);
      ParticleMesh = shared.BillboardMeshBuffer;
      growBillboardIndices(shared, VideoDriver, maxParticles);
      setIntrusiveParameter(*ParticleSystem, "OutIndexBuffer", shared.OutBillboardIndexBuffer);
      AttributeMask = kBillboardAttributes;
    }
    setPointerParameter(*ParticleSystem, "RenderMesh", ParticleMesh.get());
    ViewMatrix = parameterAs<core::CMatrix4<float>>(*ParticleSystem, "ViewMatrix");
    WorldBoundingBox = parameterAs<core::aabbox3df>(*ParticleSystem, "BBox");
  }

  // setParticleMesh: a mesh node indexes its own copies of the mesh.
  void useParticleMesh(boost::intrusive_ptr<scene::CMeshBuffer> mesh, int64_t copies) {
    ParticleMesh = mesh;
    if (!ParticleSystem) return;
    if (!Billboard && mesh) {
      MeshCopies = copies;
      setIntrusiveParameter(*ParticleSystem, "OutIndexBuffer", buildMeshParticleIndices(VideoDriver, *mesh, MeshCopies));
      AttributeMask = meshParticleAttributes(*mesh);
    }
    setPointerParameter(*ParticleSystem, "RenderMesh", ParticleMesh.get());
  }

  // init's first half: the material's colour and texture-transform tracks.
  void bindMaterialTracks() {
    const SMaterialTracks tracks = findMaterialTracks(Database, Materials);
    if (tracks.AnimationDatabase) setPointerParameter(*ParticleSystem, "AnimationDatabase", tracks.AnimationDatabase);
    if (tracks.Bound) {
      setPointerParameter(*ParticleSystem, "DiffuseColorTrack", tracks.DiffuseColorTrack);
      setPointerParameter(*ParticleSystem, "TextureTransformTrack", tracks.TextureTransformTrack);
      TextureTransformAnimated = tracks.TextureTransformTrack != nullptr;
    }
  }

  // init's last half: the material and its diffuse colour slot, then the system's own init.
  void finishInit() {
    const boost::intrusive_ptr<video::CMaterial> material = getMaterial(0);
    video::CMaterialRenderer* renderer = material ? material->Renderer.get() : nullptr;
    DiffuseColorParameterId = renderer ? renderer->getParameterID(video::EPST_DIFFUSE_COLOR, 0) : 0xffff;
    setIntrusiveParameter(*ParticleSystem, "RenderMaterial", material);
    ParticleSystem->init();
  }

  // Index buffers grown when the live particles outnumber what they hold.
  void ensureIndexCapacity(uint32_t particles) {
    if (Billboard) {
      growBillboardIndices(sharedBillboard(), VideoDriver, static_cast<int32_t>(particles));
    } else if (ParticleMesh && particles > MeshCopies) {
      boost::intrusive_ptr<video::IBuffer>* buffer =
          parameterAs<boost::intrusive_ptr<video::IBuffer>>(*ParticleSystem, "OutIndexBuffer");
      if (buffer && *buffer) {
        fillMeshParticleIndices(**buffer, *ParticleMesh, particles);
        MeshCopies = particles;
      }
    }
  }

  uint32_t DiffuseColorParameterId = 0xffff;
  ps::IParticleSystem<TParticle>* ParticleSystem = nullptr;
  res::Record Emitter;
  bool Billboard = false;
  video::IVideoDriver* VideoDriver = nullptr;
  uint32_t AttributeMask = 0;
  int64_t MeshCopies = 0;  // copies the mesh particles' own index buffer holds
};

}  // namespace collada
}  // namespace strova
