// A batch scene node that culls its segments through a two-dimensional grid of cells over
// the ground plane of its mesh. Each cell lists the segments whose boxes reach into it; a
// frame picks the cells that the frustum's box covers, classifies each cell against the
// far, left and right planes, and tests segments only in cells the planes cut: cells
// wholly inside give all their segments, cells outside none, and a row stops at the end
// of its visible run. The game's track geometry draws through it (16 x 16 cells, Y up).
//
//   CBatchGridSceneNode* node = new CBatchGridSceneNode(core::dimension2d<uint32_t>(16, 16), 1, -1, mesh);
//   node->setup(false, driver);       // sorts, boxes, then postCompile builds the grid
//
// Cell (i, j), i along the first ground axis and j along the second, is cells[i x height + j].
// Until an up axis (0 X, 1 Y, 2 Z) is set the ground axes are unset and there are no
// cells: the node registers nothing. A ground axis on which the mesh box has no extent is
// one cell wide.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cmath>
#include <cstdint>

#include "core/SAllocator.h"
#include "core/dimension2d.h"
#include "core/vector2d.h"
#include "io/IAttributes.h"
#include "os/Timer.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ICameraSceneNode.h"
#include "scene/batch/SFrustumBoxIntersector.h"
#include "scene/SViewFrustum.h"

namespace strova {
namespace scene {

namespace detail {
inline float& axisOf(core::vector3df& v, int32_t axis) { return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z; }
inline float axisOf(const core::vector3df& v, int32_t axis) { return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z; }
}  // namespace detail

template <class TNode, class TMesh>
class CBatchGridSceneNodeTmpl : public TNode {
 public:
  typedef core::vector<CBatchMesh::SSegment*> TCell;
  typedef core::vector2d<uint32_t> TCellIndex;

  CBatchGridSceneNodeTmpl(const core::dimension2d<uint32_t>& size, int32_t upAxis, int id,
                          const boost::intrusive_ptr<TMesh>& mesh)
      : TNode(id, mesh),
        GridWidth(size.Width),
        GridHeight(size.Height),
        UpAxis(3),
        FirstGroundAxis(-1),
        SecondGroundAxis(-1),
        Cells(nullptr) {
    Origin[0] = Origin[1] = 0;
    Extent[0] = Extent[1] = 0;
    if (upAxis != 3) {
      UpAxis = upAxis;
      setGroundAxes(upAxis);
      build();
    }
    this->setAutomaticCulling(ECT_FRUSTUM_BOX);
  }
  ~CBatchGridSceneNodeTmpl() override { freeCells(); }

  uint32_t getType() const override { return makeSceneNodeType('b', 'g', 's', 'n'); }

  // The cells a box covers: [first, end) along both ground axes, clamped to the grid.
  void getRange(const core::aabbox3df& box, TCellIndex& first, TCellIndex& end) const {
    cellSpan(detail::axisOf(box.MinEdge, FirstGroundAxis), detail::axisOf(box.MaxEdge, FirstGroundAxis), 0,
             GridWidth, first.X, end.X);
    cellSpan(detail::axisOf(box.MinEdge, SecondGroundAxis), detail::axisOf(box.MaxEdge, SecondGroundAxis), 1,
             GridHeight, first.Y, end.Y);
  }

  // Lists every segment in the cells its box covers (nothing without a mesh with batches
  // or ground axes).
  void build() {
    TMesh* mesh = batchMesh();
    if (!mesh || mesh->getMeshBufferCount() == 0 || FirstGroundAxis < 0) return;
    const size_t count = size_t(GridWidth) * GridHeight;
    if (count == 0) return;
    if (Cells) {
      for (size_t c = 0; c < count; ++c) Cells[c].clear();
    } else {
      Cells = new TCell[count];
    }
    mesh->getBoundingBox();
    // Each record's batch, for the box of a segment that has none yet.
    core::vector<uint32_t> batchOf(mesh->getRecordCount(), 0);
    for (uint32_t b = 0; b < mesh->getMeshBufferCount(); ++b)
      for (uint32_t r = mesh->getBatch(b).FirstSegment; r < mesh->getBatch(b).EndSegment && r < batchOf.size(); ++r)
        batchOf[r] = b;
    for (uint32_t r = 0, n = mesh->getRecordCount(); r < n; ++r) {
      CBatchMesh::SSegment* s = mesh->getRecord(r);
      core::aabbox3df own;
      if (!s->Box) mesh->computeVertexBox(batchOf[r], s->FirstVertex, s->EndVertex, own);
      TCellIndex first, end;
      getRange(s->Box ? *s->Box : own, first, end);
      for (uint32_t i = first.X; i < end.X; ++i)
        for (uint32_t j = first.Y; j < end.Y; ++j) Cells[size_t(i) * GridHeight + j].push_back(s);
    }
  }

  // The batch node's, then the grid over the node's box.
  void postCompile() override {
    TNode::postCompile();
    if (FirstGroundAxis >= 0) updateGroundBox();
    build();
  }

  bool onRegisterSceneNode() override {
    if (!this->isVisible() || !Cells) return true;
    this->preRegisterSceneNode();
    this->clearVisibleSegments();
    CSceneManager* manager = this->getSceneManager();
    if (!manager || !this->Mesh || !this->Records) return true;
    if (!manager->isCullingEnabled() || manager->isCulled(this)) return true;
    manager->setCullingEnabled(false);
    const ICameraSceneNode* camera = manager->getActiveCamera();
    const SViewFrustum* frustum = camera ? camera->getViewFrustum() : nullptr;
    if (!frustum) {
      // No view to cull against: every segment is visible.
      for (uint32_t r = 0, n = this->Mesh->getRecordCount(); r < n; ++r)
        this->markSegmentVisible(this->Mesh->getRecord(r));
    } else {
      markFrustumCells(*frustum);
    }
    this->registerVisibleBatches();
    manager->setCullingEnabled(true);
    return true;
  }

  // Marks the segments of the cells under the frustum's box by the segment culling mode:
  // every one of them (off, box, sphere) or those the frustum reaches.
  void markFrustumCells(const SViewFrustum& frustum) {
    TCellIndex first, end;
    getRange(frustum.BoundingBox, first, end);
    switch (this->SegmentCulling) {
      case ECT_OFF:
      case ECT_BOX:
      case ECT_FRUSTUM_SPHERE:
        for (uint32_t i = first.X; i < end.X; ++i)
          for (uint32_t j = first.Y; j < end.Y; ++j) markCell(Cells[size_t(i) * GridHeight + j]);
        break;
      case ECT_FRUSTUM_BOX: addVisibleCells<SFrustumBoxIntersector>(frustum, first, end); break;
      case ECT_FRUSTUM_BOX_3: addVisibleCells<SFrustumBoxIntersector3>(frustum, first, end); break;
      default: break;
    }
  }

  // Marks the segments of the cells in [first, end) that the frustum reaches: the planes
  // moved into cell coordinates classify each cell (far, left, right); a cut cell tests
  // its segments with the intersector against the frustum itself.
  template <class TIntersector>
  void addVisibleCells(const SViewFrustum& frustum, const TCellIndex& first, const TCellIndex& end) {
    if (!Cells || FirstGroundAxis < 0) return;
    SViewFrustum cellFrustum = frustum;
    const float scale[2] = {GridWidth ? Extent[0] / float(GridWidth) : 0.0f,
                            GridHeight ? Extent[1] / float(GridHeight) : 0.0f};
    for (core::plane3df& p : cellFrustum.Planes) {
      p.D += detail::axisOf(p.Normal, FirstGroundAxis) * Origin[0] + detail::axisOf(p.Normal, SecondGroundAxis) * Origin[1];
      detail::axisOf(p.Normal, FirstGroundAxis) *= scale[0];
      detail::axisOf(p.Normal, SecondGroundAxis) *= scale[1];
    }
    cellFrustum.planesChanged();
    const core::aabbox3df& nodeBox = this->getBoundingBox();
    core::aabbox3df cell;
    detail::axisOf(cell.MinEdge, UpAxis) = detail::axisOf(nodeBox.MinEdge, UpAxis);
    detail::axisOf(cell.MaxEdge, UpAxis) = detail::axisOf(nodeBox.MaxEdge, UpAxis);
    for (uint32_t i = first.X; i < end.X; ++i) {
      detail::axisOf(cell.MinEdge, FirstGroundAxis) = float(i);
      detail::axisOf(cell.MaxEdge, FirstGroundAxis) = float(i + 1);
      uint32_t j = first.Y;
      int state = 0;
      for (; j < end.Y; ++j) {
        state = classify(cellFrustum, cell, j);
        if (state != 0) break;
      }
      // The run of the row that the frustum reaches.
      while (j < end.Y && state != 0) {
        TCell& c = Cells[size_t(i) * GridHeight + j];
        if (state == 1) {
          markCell(c);
        } else {
          const uint32_t tick = os::Timer::getTickCount();
          for (CBatchMesh::SSegment* s : c) {
            if (s->VisibleTick == tick) continue;  // marked from another cell already
            if (!s->Box || TIntersector::intersects(frustum, *s->Box)) this->markSegmentVisible(s);
          }
        }
        if (++j < end.Y) state = classify(cellFrustum, cell, j);
      }
    }
  }

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override {
    TNode::serializeAttributes(out, options);
    out->addInt("UpAxis", UpAxis, false);
    out->addInt("GridWidth", static_cast<int>(GridWidth), false);
    out->addInt("GridHeight", static_cast<int>(GridHeight), false);
  }
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override {
    TNode::deserializeAttributes(in, options);
    const int32_t up = in->existsAttribute("UpAxis") ? in->getInt("UpAxis") : UpAxis;
    if (up != UpAxis) {
      const bool wasUnset = FirstGroundAxis < 0;
      UpAxis = up;
      setGroundAxes(up);
      // Ground axes set for the first time: the grid spans the node's box on them.
      if (wasUnset && FirstGroundAxis >= 0 && this->Records) updateGroundBox();
      build();
    }
    const uint32_t width =
        in->existsAttribute("GridWidth") ? static_cast<uint32_t>(in->getInt("GridWidth")) : GridWidth;
    const uint32_t height =
        in->existsAttribute("GridHeight") ? static_cast<uint32_t>(in->getInt("GridHeight")) : GridHeight;
    if (width != GridWidth || height != GridHeight) {
      GridWidth = width;
      GridHeight = height;
      freeCells();
      build();
    }
  }

  int32_t getUpAxis() const { return UpAxis; }
  int32_t getFirstGroundAxis() const { return FirstGroundAxis; }
  int32_t getSecondGroundAxis() const { return SecondGroundAxis; }
  core::dimension2d<uint32_t> getGridSize() const { return core::dimension2d<uint32_t>(GridWidth, GridHeight); }
  bool hasCells() const { return Cells != nullptr; }
  const TCell& getCell(uint32_t i, uint32_t j) const { return Cells[size_t(i) * GridHeight + j]; }
  float getOrigin(int k) const { return Origin[k]; }
  float getExtent(int k) const { return Extent[k]; }

 protected:
  TMesh* batchMesh() const { return static_cast<TMesh*>(this->Mesh.get()); }

  // 0, 1 or 2 set the ground axes; any other value keeps them.
  void setGroundAxes(int32_t up) {
    switch (up) {
      case 0: FirstGroundAxis = 1; SecondGroundAxis = 2; break;
      case 1: FirstGroundAxis = 0; SecondGroundAxis = 2; break;
      case 2: FirstGroundAxis = 0; SecondGroundAxis = 1; break;
      default: break;
    }
  }

  // Origin and extent from the node's box along the ground axes.
  void updateGroundBox() {
    const core::aabbox3df& box = this->getBoundingBox();
    const int32_t axes[2] = {FirstGroundAxis, SecondGroundAxis};
    for (int k = 0; k < 2; ++k) {
      Origin[k] = detail::axisOf(box.MinEdge, axes[k]);
      Extent[k] = detail::axisOf(box.MaxEdge, axes[k]) - Origin[k];
    }
  }

  // One ground axis of getRange. An axis without extent is a single cell.
  void cellSpan(float min, float max, int k, uint32_t cells, uint32_t& first, uint32_t& end) const {
    if (!(Extent[k] != 0)) {
      const bool covered = cells != 0 && min <= Origin[k] && max >= Origin[k];
      first = covered ? 0 : cells;
      end = covered ? 1 : cells;
      return;
    }
    const float perUnit = float(cells) / Extent[k];
    first = clampCell(std::floor((min - Origin[k]) * perUnit), cells);
    end = clampCell(std::ceil((max - Origin[k]) * perUnit), cells);
  }
  static uint32_t clampCell(float v, uint32_t cells) {
    if (!(v > 0)) return 0;  // NaN too
    return v >= float(cells) ? cells : static_cast<uint32_t>(v);
  }

  int classify(const SViewFrustum& cellFrustum, core::aabbox3df& cell, uint32_t j) const {
    detail::axisOf(cell.MinEdge, SecondGroundAxis) = float(j);
    detail::axisOf(cell.MaxEdge, SecondGroundAxis) = float(j + 1);
    return cellFrustum.intersectsExWithoutBoxTest3(cell);
  }

  void markCell(const TCell& cell) {
    for (CBatchMesh::SSegment* s : cell) this->markSegmentVisible(s);
  }

  void freeCells() {
    delete[] Cells;
    Cells = nullptr;
  }

  uint32_t GridWidth;
  uint32_t GridHeight;
  int32_t UpAxis;
  int32_t FirstGroundAxis;   // -1 until an up axis is set
  int32_t SecondGroundAxis;
  float Origin[2];
  float Extent[2];
  TCell* Cells;
};

typedef CBatchGridSceneNodeTmpl<CBatchSceneNode, CBatchMesh> CBatchGridSceneNode;

}  // namespace scene
}  // namespace strova
