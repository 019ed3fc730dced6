// The wall's spatial index: an engine triangle selector over one wall mesh (triangles kept
// once, in mesh space) with a quadtree over the horizontal plane. Every cell keeps its
// parent's full height; leaves list triangle indices, and a triangle that straddles a
// division is listed in every child it touches (and comes out once per visited leaf).
//
//   CQuadTreeTriangleSelector* walls = new CQuadTreeTriangleSelector(mesh, node, 4);
//   walls->getTrianglesExt(out, 100, n, carBox, nullptr);   // near the box, not beyond a face
//   walls->getTriangles(out, 100, n, ray, nullptr);         // candidates along a segment
//
// Queries take the box or segment in the caller's space, keep their state on the stack
// and allocate nothing; results are candidates for the caller's exact test.
#pragma once

#include "core/SAllocator.h"
#include "scene/select/CTriangleSelector.h"

class CQuadTreeTriangleSelector : public strova::scene::CTriangleSelector {
 public:
  struct SQuadTreeNode {
    SQuadTreeNode();
    ~SQuadTreeNode();
    SQuadTreeNode(const SQuadTreeNode&) = delete;
    SQuadTreeNode& operator=(const SQuadTreeNode&) = delete;

    strova::core::vector<int32_t> m_triangleIndices;
    SQuadTreeNode* m_children[4];
    strova::core::aabbox3df m_box;
  };

  CQuadTreeTriangleSelector(const strova::scene::IMesh* mesh, const strova::scene::ISceneNode* node, int depth);
  // True when all three corners lie beyond one face of the box: the filter of the Ext and
  // segment queries.
  static bool IsTriangleOutsideBox(const strova::core::triangle3df& t, const strova::core::aabbox3df& box);
  ~CQuadTreeTriangleSelector() override;

  using strova::scene::CTriangleSelector::getTriangles;
  // Every triangle of every leaf the box reaches.
  int getTriangles(strova::core::triangle3df* triangles, int arraySize, int& outCount,
                   const strova::core::aabbox3df& box, const strova::core::CMatrix4<float>* transform) const override;
  // Triangles of the leaves the segment crosses, not wholly beyond a face of its box.
  int getTriangles(strova::core::triangle3df* triangles, int arraySize, int& outCount,
                   const strova::core::line3df& line, const strova::core::CMatrix4<float>* transform) const override;
  // The box query without the triangles wholly beyond one face of the box.
  virtual int getTrianglesExt(strova::core::triangle3df* triangles, int arraySize, int& outCount,
                              const strova::core::aabbox3df& box, const strova::core::CMatrix4<float>* transform) const;

  const SQuadTreeNode* getRoot() const { return m_root; }

 private:
  struct SOutput {
    strova::core::triangle3df* Triangles;
    int Size;
    int Count;
    strova::core::CMatrix4<float> Matrix;
    bool full() const { return Count >= Size; }
  };

  void constructQuadTree(SQuadTreeNode* node, int depth, bool computeBox);
  void getTrianglesFromQuadTree(const SQuadTreeNode* node, SOutput& out, const strova::core::aabbox3df& box) const;
  void getTrianglesFromQuadTreeExt(const SQuadTreeNode* node, SOutput& out, const strova::core::aabbox3df& box) const;
  void getTrianglesFromQuadTree(const SQuadTreeNode* node, SOutput& out, const strova::core::line3df& line,
                                const strova::core::aabbox3df& lineBox) const;
  void prepare(strova::core::triangle3df* triangles, int arraySize, const strova::core::CMatrix4<float>* transform,
               SOutput& out) const;
  strova::core::aabbox3df toMeshSpace(const strova::core::aabbox3df& box) const;
  void write(SOutput& out, int index) const;

  SQuadTreeNode* m_root;
};
