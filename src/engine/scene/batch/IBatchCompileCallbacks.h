// The three callbacks through which the recording batch driver reports while a subtree
// is compiled into batches:
//
//   ISplitSegmentChoiceCallback  asked once per draw: may it be split into clusters?
//   ISegmentCompileCallback      told of every piece baked into the current batch
//   IEndOfBatchCallback          handed the append buffer when a batch is closed
//
// The mesh and data arguments of the first two are empty when the driver calls them; a
// segment callback that forwards to a user callback fills them.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "scene/batch/SCompileInfo.h"

namespace strova {
namespace video {
class CMaterial;
}  // namespace video

namespace scene {

class CAppendMeshBuffer;
class CBatchMesh;

class ISegmentCompileCallback {
 public:
  virtual ~ISegmentCompileCallback() {}
  virtual void operator()(CBatchMesh* mesh, void* data, const SCompileInfo& info) = 0;
};

class IEndOfBatchCallback {
 public:
  virtual ~IEndOfBatchCallback() {}
  virtual void operator()(const CAppendMeshBuffer& buffer, const boost::intrusive_ptr<video::CMaterial>& material) = 0;
};

// True: the draw may be split into clusters; false: it is baked whole.
class ISplitSegmentChoiceCallback {
 public:
  virtual ~ISplitSegmentChoiceCallback() {}
  virtual bool operator()(CBatchMesh* mesh, void* data, const SCompileInfo& info) = 0;
};

}  // namespace scene
}  // namespace strova
