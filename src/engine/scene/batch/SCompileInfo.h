// What batch compilation knows about the draw being recorded: its vertex streams, its
// primitive stream and the mesh buffer the node passed with it. The recording batch
// driver rewrites its own record for every draw and every baked piece and hands it to
// the compile callbacks; the copy a user callback receives also names the compiling
// scene manager.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "scene/mesh/CMeshBuffer.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"

namespace strova {
namespace scene {

class CSceneManager;

struct SCompileInfo {
  boost::intrusive_ptr<const video::CVertexStreams> VertexStreams;
  const video::CPrimitiveStream* PrimitiveStream = nullptr;
  // May be empty: not every draw comes from a mesh buffer.
  boost::intrusive_ptr<const CMeshBuffer> MeshBuffer;
  // Empty in the driver's own record.
  CSceneManager* SceneManager = nullptr;

  SCompileInfo() = default;
  SCompileInfo(const boost::intrusive_ptr<const video::CVertexStreams>& streams,
               const video::CPrimitiveStream* primitives, const CMeshBuffer* meshBuffer)
      : VertexStreams(streams), PrimitiveStream(primitives), MeshBuffer(meshBuffer) {}
};

}  // namespace scene
}  // namespace strova
