// The plain triangle selector: a flat array of triangles copied once out of a mesh's
// triangle-list buffers, tested one by one in every query.
//
//   CTriangleSelector* selector = new CTriangleSelector(mesh, node, false);
//   node->setTriangleSelector(selector);   // the node takes its own reference
//   selector->drop();
//
// With the baked flag clear the triangles stay in mesh space and every query folds the
// node's current absolute transformation into its one output matrix (the query box or
// segment is brought into mesh space instead of moving each triangle); with it set the
// node's placement at construction is applied once and queries leave it alone.
//
// Queries are const but write the scratch state below, so a selector answers one query
// at a time. Subclasses (the octree, the game's spatial selectors) reuse that state:
// Setup prepares a segment query, appendTriangle writes one result.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/SAllocator.h"
#include "scene/ITriangleSelector.h"

namespace strova {
namespace scene {

class IMesh;
class ISceneNode;

class CTriangleSelector : public ITriangleSelector {
 public:
  // Empty selectors.
  CTriangleSelector(const ISceneNode* node, bool bakedTransform);
  // The box is neither kept nor used.
  CTriangleSelector(const core::aabbox3df& box, const ISceneNode* node, bool bakedTransform);
  // The triangles of the mesh's triangle-list buffers.
  CTriangleSelector(const boost::intrusive_ptr<const IMesh>& mesh, const ISceneNode* node, bool bakedTransform);
  ~CTriangleSelector() override;

  int getTriangleCount() const override { return static_cast<int>(Triangles.size()); }
  int getTriangles(core::triangle3df* triangles, int arraySize, int& outCount,
                   const core::CMatrix4<float>* transform) const override;
  int getTriangles(core::triangle3df* triangles, int arraySize, int& outCount, const core::aabbox3df& box,
                   const core::CMatrix4<float>* transform) const override;
  int getTriangles(core::triangle3df* triangles, int arraySize, int& outCount, const core::line3df& line,
                   const core::CMatrix4<float>* transform) const override;

  // Prepares a segment query: output state (count 0), output matrix, the segment in the
  // triangles' space, its squared length, direction and box.
  void Setup(core::triangle3df* triangles, int arraySize, const core::CMatrix4<float>* transform,
             const core::line3df& line) const;

  const core::vector<core::triangle3df>& getStoredTriangles() const { return Triangles; }
  bool isBakedTransform() const { return BakedTransform; }

 protected:
  // Output array, size (negative counts as 0) and count 0.
  void resetOutput(core::triangle3df* triangles, int arraySize) const;
  // Caller's matrix (or the identity) with the node's absolute transformation folded in
  // unless it is baked: a point goes through the node's first.
  void buildOutputTransformation(const core::CMatrix4<float>* transform, core::CMatrix4<float>& out) const;
  // The matrix that takes world space to the triangles' space (the node's inverse, or the
  // node's own when it has none); false when nothing needs to move.
  bool getToTriangleSpace(core::CMatrix4<float>& out) const;
  // Brings the box into the triangles' space: only its two corners are moved.
  void storeQueryBox(const core::aabbox3df& box) const;
  // The triangle through the output matrix at the output count; true once the array is full.
  bool appendTriangle(const core::triangle3df& triangle) const {
    core::triangle3df& out = OutputArray[OutputCount++];
    out = triangle;
    if (!OutputTransformation.getDefinitelyIdentityMatrix()) {
      OutputTransformation.transformVect(out.pointA);
      OutputTransformation.transformVect(out.pointB);
      OutputTransformation.transformVect(out.pointC);
    }
    return OutputCount >= ArraySize;
  }
  bool isOutputFull() const { return OutputCount >= ArraySize; }
  // All three points beyond the box on one side of one axis.
  static bool isOutsideBox(const core::triangle3df& triangle, const core::aabbox3df& box);

  const ISceneNode* SceneNode;
  core::vector<core::triangle3df> Triangles;
  bool BakedTransform;
  mutable core::line3df QuerySegment;
  mutable float SegmentLengthSQ;
  mutable core::vector3df SegmentDirection;
  mutable core::aabbox3df QueryBox;
  mutable core::CMatrix4<float> OutputTransformation;
  mutable core::triangle3df* OutputArray;
  mutable int ArraySize;
  mutable int OutputCount;

 private:
  void createFromMesh(const IMesh& mesh);
};

}  // namespace scene
}  // namespace strova
