// A triangle selector for large static meshes (track geometry, walls): the triangles are
// sorted once into an octree of tight boxes, and box and segment queries descend only
// into nodes the query box or segment reaches. The flat triangle array of the base stays
// whole for the count and the all-triangles query.
//
// A triangle lives in the deepest node none of whose child boxes holds it whole; among
// sibling boxes that all hold it (a triangle on a centre plane) it goes to the first in
// corner order. Building is timed and logged.
#pragma once

#include "scene/select/CTriangleSelector.h"

namespace strova {
namespace scene {

class COctTreeTriangleSelector : public CTriangleSelector {
 public:
  COctTreeTriangleSelector(const IMesh* mesh, const ISceneNode* node, int minimalPolysPerNode, bool bakedTransform);
  ~COctTreeTriangleSelector() override;

  int getTriangles(core::triangle3df* triangles, int arraySize, int& outCount, const core::aabbox3df& box,
                   const core::CMatrix4<float>* transform) const override;
  int getTriangles(core::triangle3df* triangles, int arraySize, int& outCount, const core::line3df& line,
                   const core::CMatrix4<float>* transform) const override;
  using CTriangleSelector::getTriangles;

  struct SOctTreeNode {
    SOctTreeNode();
    ~SOctTreeNode();
    SOctTreeNode(const SOctTreeNode&) = delete;
    SOctTreeNode& operator=(const SOctTreeNode&) = delete;

    core::vector<core::triangle3df> Triangles;
    SOctTreeNode* Child[8];
    core::aabbox3df Box;
  };

  const SOctTreeNode* getRoot() const { return Root; }
  int getNodeCount() const { return NodeCount; }

 private:
  void constructOctTree(SOctTreeNode* node);
  void getTrianglesFromOctTreeBox(const SOctTreeNode* node) const;
  void getTrianglesFromOctTreeLine(const SOctTreeNode* node) const;

  SOctTreeNode* Root;
  int NodeCount;
  int MinimalPolysPerNode;
};

}  // namespace scene
}  // namespace strova
