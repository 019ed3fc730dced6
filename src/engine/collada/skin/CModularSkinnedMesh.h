// A character assembled from interchangeable skinned modules: the asset's modular-skin
// record lists categories, each with modules (skin controller instances), and the mesh
// keeps one module per slot, every one a skinned mesh of its own over the shared
// skeleton. The chosen modules are regrouped into draw buffers: a module drawn by a
// hardware technique draws its own proxy buffer, while CPU-skinned modules with equal
// materials share one merged vertex and index buffer (one draw call), their indices moved
// by the vertices before them and their skin written straight into the merged buffer.
//
//   mesh->setCategoryModule(mesh->getCategoryId("head"), mesh->getModuleId("#helmet"), true);
//
// Merged indices are 16-bit, so a merged buffer holds at most 65,535 vertices: a module
// that would pass that starts another merged buffer of the same material.
#pragma once

#include "collada/skin/ISkinnedMesh.h"
#include "collada/file/ResRecord.h"
#include "core/SAllocator.h"

namespace strova {
namespace video {
class IBuffer;
}  // namespace video
namespace collada {

class CRootSceneNode;

class CModularSkinnedMesh : public ISkinnedMesh {
 public:
  struct SModule {
    int Id = -1;
    boost::intrusive_ptr<ISkinnedMesh> Mesh;
  };

  struct SModularBuffer {
    boost::intrusive_ptr<scene::CMeshBuffer> MergedBuffer;
    boost::intrusive_ptr<video::CMaterial> Material;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> Map;
    core::vector<unsigned int> Slots;
    boost::intrusive_ptr<video::IBuffer> VertexBuffer;
    bool Merged = true;
    // Vertices placed in the merged buffer so far.
    uint32_t Vertices = 0;

    // Fresh CPU memory for the vertex and index data when they have none, or when the
    // sizes differ and exact is set or the memory is too small.
    int reallocate(unsigned int vertexBytes, unsigned int indexBytes, bool exact);
  };

  // Largest vertex count a merged buffer's 16-bit indices reach.
  static const uint32_t kMaxMergedVertices = 65535;

  CModularSkinnedMesh(const CColladaDatabase& database, const res::Record& instance, CRootSceneNode* root, int mode,
                      bool fromProcessBuffers, video::IVideoDriver* driver);
  ~CModularSkinnedMesh() override;
  CModularSkinnedMesh(const CModularSkinnedMesh&) = delete;
  CModularSkinnedMesh& operator=(const CModularSkinnedMesh&) = delete;

  int getType() const override { return EMT_MODULAR_SKINNED; }
  boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }

  int getCategoryCount() const { return static_cast<int>(CategoryCount); }
  const char* getCategoryName(int category) const;
  int getCategoryModuleCount(int category) const;
  const char* getModuleName(int category, int module) const;
  int getCategoryId(const char* name) const;
  int getModuleId(const char* name) const;
  int getCurrentModuleId(int slot) const;
  const char* getCurrentModuleName(int slot) const;

  int setCategoryModule(int slot, int module, bool update);
  int setCategoryModule(const char* category, const char* module, bool update);
  int setModule(int slot, const boost::intrusive_ptr<ISkinnedMesh>& mesh);
  int setModules(const boost::intrusive_ptr<ISkinnedMesh>* meshes, unsigned int count);
  int setModuleCount(unsigned int count, bool update);
  int updateBuffer(bool fromProcessBuffers);
  int reallocate(unsigned int) { return 0; }

  unsigned int getModuleCount() const { return Modules.size(); }
  const SModule& getModule(unsigned int slot) const { return Modules[slot]; }
  const SModularBuffer& getModularBuffer(unsigned int i) const { return Buffers[i]; }

  unsigned int getMeshBufferCount() const override { return Buffers.size(); }
  boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(unsigned int i) const override;
  unsigned int getMeshBufferVertexCount(unsigned int i) const override;
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int i) const override;
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(unsigned int i) const override;
  void setMaterial(unsigned int i, const boost::intrusive_ptr<video::CMaterial>& material,
                   const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) override;
  const core::aabbox3d<float>& getBoundingBox() const override;
  void computeBoundingBox();

  void onAnimate(uint32_t timeMs) override;
  uint32_t onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                       uint32_t buffer) override;
  void updateTechnique(uint32_t buffer) override;
  void skin(uint32_t buffer) override;
  bool needOutputBuffer() const override { return HasOutputBuffer; }
  void setIsSkinningEnabled(bool enabled) override;

 private:
  // Category record i (the first K categories, then the F further records).
  res::Record category(int i) const;
  res::Record moduleInstance(int category, int module) const;
  void regroup();
  void buildMerged(SModularBuffer& buffer, bool fromProcessBuffers);
  // The modules of a buffer whose slot still holds a mesh.
  ISkinnedMesh* moduleAt(unsigned int slot) const;

  res::Record Instance;
  CRootSceneNode* Root;
  core::vector<SModule> Modules;
  core::vector<SModularBuffer> Buffers;
  int AllocationMode;
  uint32_t CategoryCount = 0;
  uint32_t RecordCount = 0;
  mutable core::aabbox3d<float> Box;
  bool HasOutputBuffer = false;
  mutable bool BoxStale = true;
};

}  // namespace collada
}  // namespace strova
