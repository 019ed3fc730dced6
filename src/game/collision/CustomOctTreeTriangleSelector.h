// The floor's spatial index: every triangle of a floor mesh as a TriangleSection (surface
// group from the buffer's material name, mean vertex colour, the navigation line the
// floor's scene node names), sorted into an octree whose nodes hold full copies. A section
// lives in the deepest node whose octant holds it whole (the lower child on a shared
// face); node boxes are tight around what each node received. A node holding many
// sections keeps a sweep index over them, so a query tests only those whose extent can
// meet its box and writes them in the node's own order.
//
//   CustomOctTreeTriangleSelector* floor = new CustomOctTreeTriangleSelector(mesh, node, 2);
//   int n = 0;
//   floor->getTriangles(sections, 100, n, segment, nullptr);   // sections the segment crosses
//   floor->drop();
//
// Queries take the box or segment in the caller's space (the scene node's absolute
// transformation places the mesh), write at most the array size and allocate nothing.
// A selector answers one query at a time: the query state lives in its members.
#pragma once

#include "IReferenceCounted.h"
#include "core/CMatrix4.h"
#include "core/SAllocator.h"
#include "core/aabbox3d.h"
#include "core/line3d.h"
#include "game/collision/SectionSweepIndex.h"
#include "game/collision/TriangleSection.h"

namespace strova {
namespace scene {
class CMeshBuffer;
class IMesh;
class ISceneNode;
}  // namespace scene
namespace video {
struct SVertexStream;
}
}  // namespace strova

class CustomOctTreeTriangleSelector : public strova::IReferenceCounted {
 public:
  struct CustomOctTreeNode {
    CustomOctTreeNode();
    ~CustomOctTreeNode();
    CustomOctTreeNode(const CustomOctTreeNode&) = delete;
    CustomOctTreeNode& operator=(const CustomOctTreeNode&) = delete;

    strova::core::vector<TriangleSection> m_sections;
    CustomOctTreeNode* m_children[8];
    strova::core::aabbox3df m_box;
    // Over m_sections once they are final: a query visits only the run that can meet it.
    SectionSweepIndex m_sweep;
  };

  CustomOctTreeTriangleSelector(const strova::scene::IMesh* mesh, const strova::scene::ISceneNode* node,
                                int minTrianglesPerNode);
  ~CustomOctTreeTriangleSelector() override;

  virtual int getTriangles(TriangleSection* sections, int arraySize, int& outCount,
                           const strova::core::aabbox3df& box, const strova::core::CMatrix4<float>* transform);
  virtual int getTriangles(TriangleSection* sections, int arraySize, int& outCount,
                           const strova::core::line3df& line, const strova::core::CMatrix4<float>* transform);
  virtual int getTriangleCount() const { return static_cast<int>(m_sections.size()); }

  // The row of name in MATERIAL_NAMES (exact match); 0 when none.
  static unsigned FindGroupId(const char* name);
  // Prepares a segment query: output, query matrix, the segment in mesh space with its
  // squared length, unit direction and box.
  void Setup(TriangleSection* sections, int arraySize, const strova::core::CMatrix4<float>* transform,
             const strova::core::line3df& line);

  const CustomOctTreeNode* getRoot() const { return m_root; }
  const strova::core::vector<TriangleSection>& getSections() const { return m_sections; }

  // What one buffer's triangles get besides their vertices.
  struct SSurface {
    unsigned GroupId;
    int NavLineIndex;
  };

 private:
  void constructOctTree(CustomOctTreeNode* node, int depth);
  // Hands the sections that fit an octant to its child, child 0 to 7 in turn.
  void splitNode(CustomOctTreeNode* node, int depth);
  void getTrianglesFromOctTreeBox(const CustomOctTreeNode* node);
  void getTrianglesFromOctTreeLine(const CustomOctTreeNode* node);
  // The node's sections the segment meets, then its children's; the node already met.
  void collectFromLineNode(const CustomOctTreeNode* node);
  bool lineMeetsNode(const CustomOctTreeNode* node) const;
  // The segment in mesh space and its box; then its squared length and unit direction.
  void placeLine(const strova::core::line3df& line);
  void measureLine();
  // Writes one section through the query matrix; true once the array is full.
  bool appendSection(const TriangleSection& section);
  // Writes, in list order, the node's sections that pass; true once the array is full.
  template <typename Test>
  bool appendPassing(const CustomOctTreeNode* node, Test passes);
  void prepareOutput(TriangleSection* sections, int arraySize, const strova::core::CMatrix4<float>* transform);
  // The inverse of the scene node's absolute matrix (the matrix itself when it has none);
  // null for an identity or no node. Worked out again only when the matrix changes.
  const strova::core::CMatrix4<float>* getToMeshSpace();

  void createTriangles(const strova::scene::CMeshBuffer& buffer, const SSurface& surface);
  template <typename T>
  void createTrianglesOfType(const strova::scene::CMeshBuffer& buffer, const SSurface& surface);
  template <typename Vector>
  void createTrianglesAux(const strova::scene::CMeshBuffer& buffer, const SSurface& surface);

  const strova::scene::ISceneNode* m_sceneNode;
  strova::core::vector<TriangleSection> m_sections;
  CustomOctTreeNode* m_root;
  int m_minTrianglesPerNode;
  strova::core::line3df m_line;
  float m_lineLengthSq;
  strova::core::vector3df m_lineDirection;
  bool m_lineUpright;  // the segment's x and z the same at both ends
  strova::core::aabbox3df m_queryBox;
  strova::core::CMatrix4<float> m_queryMatrix;
  // The node matrix getToMeshSpace last inverted, and its answer.
  bool m_toMeshKnown;
  strova::core::CMatrix4<float> m_toMeshOf;
  strova::core::CMatrix4<float> m_toMesh;
  TriangleSection* m_outSections;
  int m_outMax;
  int m_outCount;
};
