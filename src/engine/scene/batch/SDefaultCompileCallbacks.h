// The callbacks a compile installs on the recording batch driver: segments go into the
// target batch node's mesh, and every closed batch becomes a finished mesh buffer with a
// material waiting for its renderer; finalize gives each batch a renderer of its own
// ("ZeTechnique", one pass over the batch material's shader) and hands buffer and
// material to the batch mesh. Both live on the stack of one compile.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <map>

#include "core/SAllocator.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/batch/IBatchCompileCallbacks.h"
#include "video/material/CMaterial.h"
#include "video/material/SRenderState.h"

namespace strova {
namespace video {
class IVideoDriver;
}  // namespace video

namespace scene {

class CBatchSceneNode;
class CSceneManager;

struct SDefaultSegmentCompileCallback : public ISegmentCompileCallback {
  SDefaultSegmentCompileCallback(CBatchSceneNode* node, CSceneManager* manager, ISegmentCompileCallback* user)
      : Node(node), SceneManager(manager), UserCallback(user), CurrentBatch(-1) {}
  // A segment of the piece in the current batch (opened when none is); mesh and data are
  // not used.
  void operator()(CBatchMesh* mesh, void* data, const SCompileInfo& info) override;

  CBatchSceneNode* Node;
  CSceneManager* SceneManager;
  ISegmentCompileCallback* UserCallback;
  int32_t CurrentBatch;  // -1: no batch open
};

// One finished batch waiting for its material renderer.
struct SBatchConfig {
  boost::intrusive_ptr<video::CMaterial> Material;
  video::detail::renderpass::SRenderState PassRenderState;
  video::detail::material::SRenderState MaterialRenderState;
  boost::intrusive_ptr<CMeshBuffer> MeshBuffer;
};

struct SDefaultEndOfBatchCallback : public IEndOfBatchCallback {
  typedef std::map<uint32_t, SBatchConfig, std::less<uint32_t>,
                   core::SAllocator<std::pair<const uint32_t, SBatchConfig>>>
      TBatchConfigs;

  SDefaultEndOfBatchCallback(CBatchSceneNode* node, SDefaultSegmentCompileCallback* segments,
                             video::IVideoDriver* realDriver)
      : Node(node), SegmentCallback(segments), RealDriver(realDriver), BufferUsage(4) {}
  // Copies what the append buffer holds into buffers of the real driver and keeps them
  // with a copy of the batch material under the open batch's index; the next segment
  // opens a new batch.
  void operator()(const CAppendMeshBuffer& buffer, const boost::intrusive_ptr<video::CMaterial>& material) override;
  // Each batch in ascending index: its own renderer and material instance, its buffer.
  void finalize();

  CBatchSceneNode* Node;
  SDefaultSegmentCompileCallback* SegmentCallback;
  video::IVideoDriver* RealDriver;
  uint32_t BufferUsage;
  TBatchConfigs BatchConfigs;
};

}  // namespace scene
}  // namespace strova
