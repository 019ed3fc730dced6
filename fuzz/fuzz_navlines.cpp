// Navigation lines built from a level scene of outside bytes, then every query on every
// built line at outside positions.
//
// Input: a little-endian 16-bit count n, n positions of three floats, then the scene file
// (a binary scene image or its zip). The lanes are tested against a small collision of
// their own: floor inside a square, one wall across it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "createDevice.h"
#include "game/world/NavLineCollision.h"
#include "game/world/NavLineManager.h"
#include "io/CMemoryReadFile.h"

using namespace strova;
using core::vector3df;

namespace {

class SquareCollision : public NavLineCollision {
 public:
  // Height on input is ignored; only X and Z decide. With setHeight the floor is a gentle slope,
  // so X = 20000 gives Y = 20, and a miss writes -100000. A NaN coordinate fails the comparisons
  // and counts as a miss.
  bool TestFloorRay(vector3df& p, bool setHeight) override {
    const bool found = p.X > -50000 && p.X < 50000 && p.Z > -50000 && p.Z < 50000;
    if (setHeight) p.Y = found ? 0.001f * p.X : -100000.0f;
    return found;
  }
  bool TestWallRay(const core::line3df& s, bool) override {
    // The wall stands at X = 1000 where Z is positive. A segment from X = 0 to X = 2000 hits it
    // only if both ends have Z above 0; an end exactly at 1000 belongs to the far side.
    return (s.start.X < 1000) != (s.end.X < 1000) && s.start.Z > 0 && s.end.Z > 0;
  }
};

IDevice* device() {
  static IDevice* d = createDevice(video::EDT_NULL, core::dimension2d<int>(16, 16), 16, false, false, false, nullptr);
  return d;
}

void queryLine(const NavLineManager& m, int slot, const std::vector<vector3df>& positions) {
  const NavLine* line = m.GetNavLine(slot);
  if (!line) return;
  const int n = static_cast<int>(line->m_pointCount);
  // Caps the indices tried per position, since the loops below multiply by the number of
  // positions.
  const int points = n < 6 ? n : 6;
  m.GetNavLineLength(slot);
  for (const vector3df& pos : positions) {
    m.GetClosestPointIndexToPos(slot, pos);
    const std::pair<int, int> segment = m.GetClosestSegmentToPos(slot, pos);
    for (int k = -1; k < points + 1; ++k) {
      // Tries -1, the first points and the last one: for n = 10 that is -1, 0 to 5, then 9. An
      // empty line gets -1 twice.
      const int c = k < points ? k : n - 1;
      m.GetNextPointIndex(slot, c);
      m.GetLastPointIndex(slot, c);
      m.GetPointIndex(slot, c, true);
      m.GetPoint(slot, c);
      m.GetSegment(slot, c);
      m.GetSegmentWithY(slot, c, k & 15);
      m.GetProjectionRatio(slot, c, k & 1, pos);
      m.GetCurrentAndLastSegmentProjectionRatios(slot, c, pos);
      m.IsOnCurrentSegment(slot, c, pos);
      m.UpdatePoint(slot, c, pos);
      m.GetProjectedTrackPosition(slot, c, pos, 0.25f);
      m.GetDistanceLeft(slot, c, pos, k & 1);
      m.GetDistanceLeftOpenSpline(slot, c, pos);
      m.GetRealDistanceLeft(slot, c, pos);
      m.GetDistanceToNavLine(slot, c, pos);
      m.GetSegmentDistance(slot, c, segment.first);
      m.GetSegmentDistance(slot, segment.second, c);
      // The remainder keeps its sign, so k = -1 asks for lane -1, while k & 15 above turns it into
      // 15.
      m.IsCurrentLaneValid(slot, c, k % 14);
      m.GetClosestLane(slot, c, pos);
      m.GetProjectedTrackOrientation(slot, c, k & 1);
      for (const float distance : {0.0f, 150.0f, -900.0f, pos.X, 1e30f}) {
        // A fresh copy for each distance, so every advance starts from c whatever the previous one
        // did to its index.
        int moved = c;
        m.AdvanceOnSpline(slot, moved, pos, distance, pos.Z);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!device() || !collada::CResFileManager::Inst || size < 2) return 0;
  const size_t count = data[0] | (data[1] << 8);
  // Twelve bytes a position: a count of 2 needs at least 26 bytes, and the scene starts at offset
  // 26.
  if (size < 2 + 12 * count) return 0;
  std::vector<vector3df> positions(count);
  for (size_t i = 0; i < count; ++i) std::memcpy(&positions[i], data + 2 + 12 * i, 12);
  // The origin is added so the queries run even when the count is 0.
  positions.push_back(vector3df(0, 0, 0));
  const size_t offset = 2 + 12 * count;
  std::vector<unsigned char> bytes(data + offset, data + size);
  io::IReadFile* file = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "level.bdae", false);
  {
    // This block ends the database, manager and collision before the file is dropped and the
    // resource manager emptied.
    collada::CColladaDatabase db(file, false, nullptr);
    scene::ISceneNode* root = db.getResFile() ? db.constructScene(device()->getVideoDriver()) : nullptr;
    NavLineManager manager;
    SquareCollision collision;
    manager.SetCollision(&collision);
    // The root is null when the bytes give no resource file, and both init steps and the queries
    // still run. The collision is set beforehand.
    manager.NavLineInitPreCollInit(root);
    manager.NavLineInitPostCollInit();
    // Both ends are included, so slot -1 and slot MAX_NAVLINES are asked for too; queryLine
    // returns early where there is no line.
    for (int slot = -1; slot <= NavLineManager::MAX_NAVLINES; ++slot) queryLine(manager, slot, positions);
    manager.GetNavLineIndexByName("CENTER_ROUTE");
    // The returned vector is the caller's to free; the lines it points to are not freed with it.
    std::unique_ptr<std::vector<NavLine*>> traffic(manager.GetFilteredLanes(NAVLINE_TRAFFIC));
    manager.Uninit();
    if (root) root->drop();
  }
  file->drop();
  // Every input uses the name "level.bdae" with the same shared manager, so it is emptied before
  // the next run.
  collada::CResFileManager::Inst->unloadAll();
  return 0;
}
