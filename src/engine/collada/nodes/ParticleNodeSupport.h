// What the classic and the newer asset particle nodes do alike: the shared billboard quad
// and its index buffer (one set per node class), the per-node index buffer of mesh
// particles, the binding of the material's animation tracks, the camera matrix copies and
// the one draw call of all particles.
//
//   SSharedBillboard& shared = sharedOfThisClass();
//   buildBillboardQuad(shared, driver);
//   growBillboardIndices(shared, driver, maxParticles);
//   drawParticleSystem(*system, manager, mesh, mask, diffuseId, material);
#pragma once

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "collada/database/CColladaDatabase.h"
#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "ps/IParticleSystem.h"
#include "ps/PRenderData.h"
#include "ps/SNPSParticle.h"
#include "ps/SParticle.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/IBuffer.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace scene {
class CSceneManager;
class ISceneNode;
}
namespace video {
class IVideoDriver;
}
namespace collada {

class IParticleSystemSceneNode;

// Attributes drawn: position, first texture coordinates, normal and colour for billboards;
// the same without colour for mesh particles.
const uint32_t kBillboardAttributes = 0x60003;
const uint32_t kMeshParticleAttributes = 0x20003;
// What a mesh particle node draws: position, texture coordinates and normal, and the
// colour too when the mesh has one (the render streams copy the mesh's whole vertex, so
// the process buffer must hold every attribute the copy lays out).
uint32_t meshParticleAttributes(const scene::CMeshBuffer& mesh);
// The largest quad count a 16-bit index buffer can address.
const int32_t kMaxBillboardQuads = 16384;

struct SSharedBillboard {
  boost::intrusive_ptr<scene::CMeshBuffer> BillboardMeshBuffer;
  boost::intrusive_ptr<video::IBuffer> OutBillboardIndexBuffer;
  int32_t BillboardMaxParticles = 0;
};

// Builds the four-vertex quad (texture corners (0,0), (0,1), (1,1), (1,0)) when there is none.
void buildBillboardQuad(SSharedBillboard& shared, video::IVideoDriver* driver);
// Refills the shared index buffer for maxParticles quads when that is more than it holds
// (never more than kMaxBillboardQuads); smaller counts reuse it unchanged.
void growBillboardIndices(SSharedBillboard& shared, video::IVideoDriver* driver, int32_t maxParticles);
// Index buffer then quad released, the count back to 0.
void releaseSharedBillboard(SSharedBillboard& shared);
// An index buffer of copies copies of mesh's indices, copy i shifted by i x its vertex count
// (copies past what 16-bit indices address are left out).
boost::intrusive_ptr<video::IBuffer> buildMeshParticleIndices(video::IVideoDriver* driver,
                                                              const scene::CMeshBuffer& mesh, int64_t copies);
// The same into an existing buffer (grown when it holds fewer bytes); returns the copies written.
int64_t fillMeshParticleIndices(video::IBuffer& buffer, const scene::CMeshBuffer& mesh, int64_t copies);

// The active camera's view matrix, or the identity without one.
void copyViewMatrix(scene::CSceneManager* manager, core::CMatrix4<float>* out);

// The animation record an asset animation lookup returned, as the decoded animation.
const SAnimation* decodedAnimation(const CColladaDatabase& database, const res::Record& animation);

struct SMaterialTracks {
  void* AnimationDatabase = nullptr;
  const SAnimation* DiffuseColorTrack = nullptr;
  const SAnimation* TextureTransformTrack = nullptr;
  bool Bound = false;  // at least one material was looked at
};
// The tracks of the node's materials (a later material's overwrite an earlier one's);
// assets whose animations stream from their file are skipped. The streamed block is
// released before returning (its data stays with the asset's segment).
SMaterialTracks findMaterialTracks(const CColladaDatabase& database,
                                   const core::vector<boost::intrusive_ptr<video::CMaterial>>& materials);

// Stores a pointer-sized value into the parameter when its storage has that width.
template <typename P, typename T>
void setPointerParameter(ps::IParticleSystem<P>& system, const char* name, T* value) {
  void* slot = system.getParameter(name);
  if (slot && system.getParameterWidth(name) == sizeof(T*)) *static_cast<T**>(slot) = value;
}

// Drawing of one frame: camera view, world transform, a process buffer for every vertex,
// the bake and one draw. Nothing is drawn without a driver or a process buffer.
void drawParticleSystem(scene::CSceneManager* manager, ps::IParticleContext<ps::SParticle>* classic,
                        ps::IParticleContext<ps::SNPSParticle>* newer, core::CMatrix4<float>* viewSlot,
                        scene::CMeshBuffer* mesh, uint32_t particleCount, uint32_t mask, uint16_t diffuseId,
                        const boost::intrusive_ptr<video::CMaterial>& material);

// The crossed-quads particle mesh: three double-sided unit squares in the planes z = 0,
// y = 0 and x = 0 (24 vertices, 36 indices), white, with whole-texture corners.
boost::intrusive_ptr<scene::CMeshBuffer> createCrossedQuadsMeshBuffer(video::IVideoDriver* driver);

// Points the scene manager's teardown at both node classes' deleteSharedBuffer.
void installParticleNodeHooks();

// Every force node ('daef') under the nodes the force names ("#id") point at, found from root.
core::vector<scene::ISceneNode*> findForceNodes(scene::ISceneNode* root, const res::vector& forceNames);

}  // namespace collada
}  // namespace strova
