/*
 * Stores animated meshes under names in a vector sorted by name, so looking up a name is a binary
 * search while looking up a mesh is a linear scan. Adding and renaming keep the order, which means
 * that an index is valid only until the next change to the cache. The add methods for generated
 * shapes first look for the name, then have a service hook build the mesh, wrap it as an animated
 * mesh and store it.
 */
#include "scene/mesh/CMeshCache.h"

#include <algorithm>

#include "core/heapsort.h"
#include "scene/mesh/MeshServiceHooks.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "os/Printer.h"
#include "video/image/CImage.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace scene {

namespace {

// Changes only A to Z, so "Hero.BDAE" becomes "hero.bdae"; bytes outside ASCII stay as they are,
// whatever the locale.
core::stringc lowerCased(const char* name) {
  core::stringc s(name);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Byte by byte as signed 8-bit values; a prefix sorts first.
int compareNames(const core::stringc& a, const core::stringc& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The sign matters for bytes from 128 up: 0xE9 counts as -23 and sorts before 'a', which is
    // 97. Sorting and searching must agree on this, or the binary search misses names.
    const signed char x = static_cast<signed char>(a[i]);
    const signed char y = static_cast<signed char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

// The binary searches in addMesh and getMeshByFilename both go by this order.
bool CMeshCache::MeshEntry::operator<(const MeshEntry& other) const { return compareNames(Name, other.Name) < 0; }

CMeshCache::CMeshCache(video::IVideoDriver* driver) : IMeshCache(1), Driver(driver) {}

CMeshCache::~CMeshCache() { clear(); }

// A null name is stored as an empty one. Equal names are not replaced: both entries stay, the
// newer one behind the older.
void CMeshCache::addMesh(const char* name, const boost::intrusive_ptr<IAnimatedMesh>& mesh) {
  MeshEntry entry;
  entry.Name = lowerCased(name ? name : "");
  entry.Mesh = mesh;
  // After any equal names already stored.
  auto at = std::upper_bound(Meshes.begin(), Meshes.end(), entry);
  Meshes.insert(at, entry);
}

// The vector is ordered by name, so a pointer needs a full scan. The first match wins, and a null
// pointer matches an entry that has no mesh.
int CMeshCache::findByAnimatedMesh(const IAnimatedMesh* mesh) const {
  for (size_t i = 0; i < Meshes.size(); ++i)
    if (Meshes[i].Mesh.get() == mesh) return static_cast<int>(i);
  return -1;
}

int CMeshCache::findByMesh(const IMesh* mesh) const {
  for (size_t i = 0; i < Meshes.size(); ++i) {
    if (!Meshes[i].Mesh) continue;
    // Compares against the mesh handed out for this one set of arguments; if an animated mesh
    // hands out different meshes for other arguments, those are not found.
    if (Meshes[i].Mesh->getMesh(0, 255, -1, -1).get() == mesh) return static_cast<int>(i);
  }
  return -1;
}

// The index is not checked here, so callers must pass a valid one. Later entries move down by one.
void CMeshCache::removeAt(unsigned int index) { Meshes.erase(Meshes.begin() + index); }

void CMeshCache::removeMesh(const boost::intrusive_ptr<const IAnimatedMesh>& mesh) {
  // Without this test a null pointer would match, and remove, the first entry that has no mesh.
  if (!mesh) return;
  const int i = findByAnimatedMesh(mesh.get());
  if (i >= 0) removeAt(static_cast<unsigned>(i));
}

void CMeshCache::removeMesh(const boost::intrusive_ptr<const IMesh>& mesh) {
  if (!mesh) return;
  // Removes the whole animated mesh entry through which the mesh was found, and only the first
  // such entry.
  const int i = findByMesh(mesh.get());
  if (i >= 0) removeAt(static_cast<unsigned>(i));
}

int CMeshCache::getMeshIndex(const boost::intrusive_ptr<const IAnimatedMesh>& mesh) const {
  return findByAnimatedMesh(mesh.get());
}

int CMeshCache::getMeshIndex(const boost::intrusive_ptr<const IMesh>& mesh) const { return findByMesh(mesh.get()); }

boost::intrusive_ptr<IAnimatedMesh> CMeshCache::getMeshByIndex(unsigned int index) {
  return index < Meshes.size() ? Meshes[index].Mesh : nullptr;
}

boost::intrusive_ptr<IAnimatedMesh> CMeshCache::getMeshByFilename(const char* name) {
  if (!name) return nullptr;
  MeshEntry key;
  key.Name = lowerCased(name);
  // Finds the first entry not below the key, which may simply be the next name: looking for "b"
  // among "a" and "c" lands on "c", hence the equality test. Among equal names it is the first in
  // the vector.
  auto at = std::lower_bound(Meshes.begin(), Meshes.end(), key);
  if (at != Meshes.end() && compareNames(at->Name, key.Name) == 0) return at->Mesh;
  return nullptr;
}

// The pointer leads into the entry's own string, so adding, removing or renaming entries can
// invalidate it. Copy the name if it has to last.
const char* CMeshCache::getMeshFilename(unsigned int index) const {
  return index < Meshes.size() ? Meshes[index].Name.c_str() : nullptr;
}

const char* CMeshCache::getMeshFilename(const boost::intrusive_ptr<const IAnimatedMesh>& mesh) const {
  const int i = findByAnimatedMesh(mesh.get());
  return i >= 0 ? Meshes[static_cast<unsigned>(i)].Name.c_str() : nullptr;
}

const char* CMeshCache::getMeshFilename(const boost::intrusive_ptr<const IMesh>& mesh) const {
  const int i = findByMesh(mesh.get());
  return i >= 0 ? Meshes[static_cast<unsigned>(i)].Name.c_str() : nullptr;
}

// Also takes the -1 of a failed search from the setMeshFilename overloads and turns it into false.
bool CMeshCache::rename(int index, const char* name) {
  if (index < 0 || static_cast<size_t>(index) >= Meshes.size() || !name) return false;
  Meshes[static_cast<unsigned>(index)].Name = name;
  // The new name may belong elsewhere in the order, so everything is sorted again. The renamed
  // entry and others can get new indices, and as a heapsort is not stable, entries with equal
  // names may swap places.
  if (Meshes.size() > 1) core::heapsort(Meshes.data(), static_cast<int>(Meshes.size()));
  return true;
}

bool CMeshCache::setMeshFilename(unsigned int index, const char* name) {
  if (index >= Meshes.size()) return false;
  return rename(static_cast<int>(index), name);
}

bool CMeshCache::setMeshFilename(const boost::intrusive_ptr<const IAnimatedMesh>& mesh, const char* name) {
  return rename(findByAnimatedMesh(mesh.get()), name);
}

bool CMeshCache::setMeshFilename(const boost::intrusive_ptr<const IMesh>& mesh, const char* name) {
  return rename(findByMesh(mesh.get()), name);
}

// A count of 1 means that the cache holds the only reference. It is the count of the animated mesh
// that decides: holding just a mesh inside it does not keep the entry. The index advances only
// when nothing was removed, because removal moves the next entry into the same place.
void CMeshCache::clearUnusedMeshes() {
  for (unsigned int i = 0; i < Meshes.size();) {
    // An entry without a mesh holds nothing anyone could use.
    if (!Meshes[i].Mesh || Meshes[i].Mesh->getReferenceCount() == 1)
      removeAt(i);
    else
      ++i;
  }
}

// A creator that returns null leaves no entry, so a later call with the same name tries again.
// Otherwise the mesh becomes the one mesh added to a new animated mesh, and the cache and the
// caller share that.
boost::intrusive_ptr<IAnimatedMesh> CMeshCache::cacheCreated(const char* name, const boost::intrusive_ptr<IMesh>& mesh) {
  if (!mesh) return nullptr;
  boost::intrusive_ptr<SAnimatedMesh> animated = new SAnimatedMesh(nullptr, 0);
  animated->addMesh(mesh);
  addMesh(name, animated);
  return animated;
}

boost::intrusive_ptr<IAnimatedMesh> CMeshCache::addHillPlaneMesh(
    unsigned int attributeMask, const char* name, const core::dimension2d<float>& tileSize,
    const core::dimension2d<unsigned int>& tileCount, const boost::intrusive_ptr<video::CMaterial>& material,
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map, float hillHeight,
    const core::dimension2d<float>& hillCount, const core::dimension2d<float>& textureRepeatCount) {
  if (!name) return nullptr;
  // A name that is already loaded wins over the arguments: the stored mesh comes back even if
  // size, material or hill height differ now. Use another name for another shape.
  if (isMeshLoaded(name)) return getMeshByFilename(name);
  detail::SMeshServiceHooks& hooks = detail::meshServiceHooks();
  // Without a creator nothing is stored, so the call can succeed later once the hook is set.
  if (!hooks.createHillPlaneMesh) {
    os::Printer::log("No hill plane mesh creator: mesh not made.", name, ELOG_WARNING);
    return nullptr;
  }
  return cacheCreated(name, hooks.createHillPlaneMesh(attributeMask, Driver, tileSize, tileCount, material, map,
                                                      hillHeight, hillCount, textureRepeatCount));
}

boost::intrusive_ptr<IAnimatedMesh> CMeshCache::addTerrainMesh(const char* name,
                                                               const boost::intrusive_ptr<video::CImage>& texture,
                                                               const boost::intrusive_ptr<video::CImage>& heightmap,
                                                               const core::dimension2d<float>& stretchSize,
                                                               float maxHeight,
                                                               const core::dimension2d<int>& defaultVertexBlockSize) {
  if (!name) return nullptr;
  // The images are not compared either, so a changed heightmap under a known name has no effect
  // until the old entry is removed.
  if (isMeshLoaded(name)) return getMeshByFilename(name);
  detail::SMeshServiceHooks& hooks = detail::meshServiceHooks();
  if (!hooks.createTerrainMesh) {
    os::Printer::log("No terrain mesh creator: mesh not made.", name, ELOG_WARNING);
    return nullptr;
  }
  return cacheCreated(name, hooks.createTerrainMesh(texture, heightmap, stretchSize, maxHeight, Driver,
                                                    defaultVertexBlockSize, false));
}

boost::intrusive_ptr<IAnimatedMesh> CMeshCache::addArrowMesh(unsigned int attributeMask, const char* name,
                                                             video::SColor vtxColor0, video::SColor vtxColor1,
                                                             unsigned int tesselationCylinder,
                                                             unsigned int tesselationCone, float height,
                                                             float cylinderHeight, float width0, float width1) {
  if (!name) return nullptr;
  if (isMeshLoaded(name)) return getMeshByFilename(name);
  detail::SMeshServiceHooks& hooks = detail::meshServiceHooks();
  if (!hooks.createArrowMesh) {
    os::Printer::log("No arrow mesh creator: mesh not made.", name, ELOG_WARNING);
    return nullptr;
  }
  // The hook takes its arguments in another order than this method: tesselation and sizes first,
  // the two colours last. Several neighbours share a type, so the compiler would not notice a
  // swap.
  return cacheCreated(name, hooks.createArrowMesh(attributeMask, Driver, tesselationCylinder, tesselationCone, height,
                                                  cylinderHeight, width0, width1, vtxColor0, vtxColor1));
}

boost::intrusive_ptr<IAnimatedMesh> CMeshCache::addSphereMesh(unsigned int attributeMask, const char* name,
                                                              float radius, unsigned int polyCountX,
                                                              unsigned int polyCountY) {
  // A null name is refused here, although addMesh would store it as an empty name.
  if (!name) return nullptr;
  if (isMeshLoaded(name)) return getMeshByFilename(name);
  detail::SMeshServiceHooks& hooks = detail::meshServiceHooks();
  if (!hooks.createSphereMesh) {
    os::Printer::log("No sphere mesh creator: mesh not made.", name, ELOG_WARNING);
    return nullptr;
  }
  return cacheCreated(name, hooks.createSphereMesh(attributeMask, Driver, radius, polyCountX, polyCountY));
}

}  // namespace scene
}  // namespace strova
