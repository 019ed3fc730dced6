// Static batch compilation: a subtree registered and rendered into the recording batch
// driver, whose callbacks fill a batch scene node.
#include "scene/mesh/CAppendMeshBuffer.h"
#include "scene/batch/CBatchDriver.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/batch/SDefaultCompileCallbacks.h"
#include "video/EVertexAttributes.h"

namespace strova {
namespace scene {

namespace {

// Sets the compile-registration flag for the life of the object; a flag that was already
// set stays set.
class CCompileRegistrationScope {
 public:
  // Scopes nest: compileSteps opens one and registerSceneNodesCompile another inside it. WasSet
  // records the flag before the body changes it, so the inner scope sees true and its end leaves
  // the flag on for renderLists.
  explicit CCompileRegistrationScope(CSceneManager& manager)
      : Manager(manager), WasSet(manager.isCompileRegistration()) {
    Manager.setCompileRegistration(true);
  }
  ~CCompileRegistrationScope() {
    if (!WasSet) Manager.setCompileRegistration(false);
  }
  CCompileRegistrationScope(const CCompileRegistrationScope&) = delete;
  CCompileRegistrationScope& operator=(const CCompileRegistrationScope&) = delete;

 private:
  CSceneManager& Manager;
  bool WasSet;
};

}  // namespace

// Null stands for the scene root. A root A with children B and C, where B has a child D, is
// visited as A, B, D, C.
void CSceneManager::registerSceneNodesCompile(ISceneNode* root) {
  if (!root) root = Root;
  CCompileRegistrationScope scope(*this);
  // Pre-order through the sibling links, never leaving the root's subtree; no culling.
  ISceneNode* node = root;
  while (node) {
    ++TraversedNodeCount;
    // The visibility test comes first, so a hidden node never gets its onRegisterSceneNode call. A
    // false from either test skips the children too, but the walk goes on with the siblings.
    const bool enter = node->isVisible() && node->onRegisterSceneNode();
    if (enter && !node->getChildren().empty()) {
      node = node->getChildren().front();
      continue;
    }
    while (node != root && !node->SiblingLink.Next) node = node->getParent();
    // Climbing ends at the root even when the root has a next sibling, which keeps the walk inside
    // the subtree. A root that is a leaf or was not entered also ends here.
    if (node == root) break;
    node = node->SiblingLink.Next;
  }
}

void CSceneManager::registerSceneNodesCompile(const core::vector<ISceneNode*>& roots) {
  // A null entry registers the whole scene, and a node lying under two of the roots is visited
  // once for each.
  for (ISceneNode* root : roots) registerSceneNodesCompile(root);
}

// Shared body of the compile overloads, which differ only in how registerRoots walks the scene.
// The order is fixed: install callbacks, register, render into the recorder, flush, finalize, then
// set up the node.
template <typename TRegister>
CBatchSceneNode* CSceneManager::compileSteps(CBatchSceneNode* target, bool skipPostCompile,
                                             ISegmentCompileCallback* segmentCallback,
                                             ISplitSegmentChoiceCallback* splitChoice, TRegister registerRoots) {
  // Without a recording driver nothing is compiled and target comes back as it was, so a null
  // target yields null.
  if (!BatchDriver) return target;
  if (!target) {
    target = new CBatchSceneNode(-1);
    target->setSceneManager(this);
  }
  // batches reads and resets the open batch index held in segments, so segments is built first and
  // outlives it. The driver gets pointers to both locals, so flush has to happen before this
  // function returns.
  SDefaultSegmentCompileCallback segments(target, this, segmentCallback);
  SDefaultEndOfBatchCallback batches(target, &segments, DeviceDriver);
  BatchDriver->setCallbacks(&batches, &segments, splitChoice);
  // An append buffer that is already current is reused. The mask sets one bit for each vertex
  // attribute: a count of 3 would give 7.
  if (!BatchDriver->getCurrentAppendBuffer()) {
    BatchDriver->addAppendBuffer(new CAppendMeshBuffer(BatchDriver->getVertexCapacity(),
                                                       BatchDriver->getIndexCapacity(), BatchDriver,
                                                       video::EBU_DYNAMIC, (1u << video::EVA_COUNT) - 1u));
  }

  drawInit(BatchDriver);
  {
    // Nodes draw every buffer, blended or not, only while the flag is set: it stays set
    // until the recorded lists have been rendered.
    CCompileRegistrationScope scope(*this);
    registerRoots();
    renderLists(BatchDriver);
  }
  // Must precede finalize, which only sees batches already stored by the end-of-batch callback.
  BatchDriver->flush();
  batches.finalize();
  // finalize addresses batches by the index they had while recording, so it has to be done before
  // setup sorts the mesh.
  target->setup(skipPostCompile, DeviceDriver);
  // Whatever the steps above rendered through, the manager is left on the device driver.
  Driver = DeviceDriver;
  BatchDriver->resetCompileState();
  return target;
}

CBatchSceneNode* CSceneManager::compileInternal(const core::vector<ISceneNode*>& roots, CBatchSceneNode* target,
                                                bool skipPostCompile, ISegmentCompileCallback* segmentCallback,
                                                ISplitSegmentChoiceCallback* splitChoice) {
  // Capturing by reference is fine because compileSteps calls the lambda before it returns.
  return compileSteps(target, skipPostCompile, segmentCallback, splitChoice,
                      [&]() { registerSceneNodesCompile(roots); });
}

CBatchSceneNode* CSceneManager::compileInternal(ISceneNode* root, CBatchSceneNode* target, bool skipPostCompile,
                                                ISegmentCompileCallback* segmentCallback,
                                                ISplitSegmentChoiceCallback* splitChoice) {
  return compileSteps(target, skipPostCompile, segmentCallback, splitChoice,
                      [&]() { registerSceneNodesCompile(root); });
}

CBatchSceneNode* CSceneManager::compile(const core::vector<ISceneNode*>& roots, CBatchSceneNode* target,
                                        bool skipPostCompile, ISegmentCompileCallback* segmentCallback,
                                        ISplitSegmentChoiceCallback* splitChoice, const core::vector3df& cellSize) {
  // The type of the last argument picks the splitting mode: a vector sets a cell size and turns
  // cluster size mode off, an integer does the opposite. Both values are set on each call, so no
  // mode lingers from an earlier compile.
  if (BatchDriver) {
    BatchDriver->setCellSize(cellSize);
    BatchDriver->setClusterSizeMode(false);
  }
  return compileInternal(roots, target, skipPostCompile, segmentCallback, splitChoice);
}

CBatchSceneNode* CSceneManager::compile(const core::vector<ISceneNode*>& roots, CBatchSceneNode* target,
                                        bool skipPostCompile, ISegmentCompileCallback* segmentCallback,
                                        ISplitSegmentChoiceCallback* splitChoice, uint32_t clusterSize) {
  if (BatchDriver) {
    BatchDriver->setClusterSize(clusterSize);
    BatchDriver->setClusterSizeMode(true);
  }
  return compileInternal(roots, target, skipPostCompile, segmentCallback, splitChoice);
}

CBatchSceneNode* CSceneManager::compile(ISceneNode* root, CBatchSceneNode* target, bool skipPostCompile,
                                        ISegmentCompileCallback* segmentCallback,
                                        ISplitSegmentChoiceCallback* splitChoice, const core::vector3df& cellSize) {
  if (BatchDriver) {
    BatchDriver->setCellSize(cellSize);
    BatchDriver->setClusterSizeMode(false);
  }
  return compileInternal(root, target, skipPostCompile, segmentCallback, splitChoice);
}

CBatchSceneNode* CSceneManager::compile(ISceneNode* root, CBatchSceneNode* target, bool skipPostCompile,
                                        ISegmentCompileCallback* segmentCallback,
                                        ISplitSegmentChoiceCallback* splitChoice, uint32_t clusterSize) {
  if (BatchDriver) {
    BatchDriver->setClusterSize(clusterSize);
    BatchDriver->setClusterSizeMode(true);
  }
  return compileInternal(root, target, skipPostCompile, segmentCallback, splitChoice);
}

}  // namespace scene
}  // namespace strova
