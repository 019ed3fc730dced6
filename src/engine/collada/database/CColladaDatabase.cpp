/*
 * Gives counted access to a loaded resource file and looks up the records in its root lists. The
 * constructors obtain the file, mostly through the file manager, and take() adds the handle's own
 * reference; release() gives it back and may have the manager unload the file. Lookups start at
 * the root record and go by index or by a linear search for an id. A few runtime fields stored
 * with the file link records to each other, so those links are shared by the handles on that file.
 */
#include "collada/database/CColladaDatabase.h"

#include <cstring>

#include "collada/animation/CAnimationLibrary.h"
#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "collada/file/CResFileManager.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"

namespace strova {
namespace collada {

CColladaFactory CColladaDatabase::DefaultFactory;

namespace {

// Read afresh on each call and possibly null, so each user tests it first.
CResFileManager* manager() { return CResFileManager::Inst; }

}  // namespace

// Without a manager File stays null, and lookups then start from an empty root record. Callers can
// tell by testing getResFile().
CColladaDatabase::CColladaDatabase(const char* name, CColladaFactory* factory)
    : File(manager() ? manager()->load(name, false, nullptr) : nullptr), Factory(factory ? factory : &DefaultFactory) {
  take();
}

CColladaDatabase::CColladaDatabase(io::IReadFile* file, bool inPlace, CColladaFactory* factory)
    : File(manager() && file ? manager()->load(file, false, nullptr, inPlace) : nullptr),
      Factory(factory ? factory : &DefaultFactory) {
  take();
}

// The delegated constructor already calls take(), so a second call here would leave one reference
// too many.
CColladaDatabase::CColladaDatabase(io::IReadFile* file, CColladaFactory* factory)
    : CColladaDatabase(file, false, factory) {}

// The manager resolves name with the other handle's file as its starting point, so a null handle
// or one without a file gives a null File.
CColladaDatabase::CColladaDatabase(const CColladaDatabase* from, const char* name, CColladaFactory* factory)
    : File(manager() && from && from->File ? manager()->get(from->File, name, true) : nullptr),
      Factory(factory ? factory : &DefaultFactory) {
  take();
}

// Wraps a file that is already loaded, so this works without a manager.
CColladaDatabase::CColladaDatabase(CResFile* file, CColladaFactory* factory)
    : File(file), Factory(factory ? factory : &DefaultFactory) {
  take();
}

CColladaDatabase::CColladaDatabase(const CColladaDatabase& other) : File(other.File), Factory(other.Factory) {
  take();
}

// The new file is grabbed before the old one is released, so its count never dips when both
// handles hold the same file: 3 goes to 4 and back to 3. File is assigned after release(), which
// sets it to null.
CColladaDatabase& CColladaDatabase::operator=(const CColladaDatabase& other) {
  if (this != &other) {
    CResFile* file = other.File;
    if (file && file->getReferenceCount() != 0) file->grab();
    release();
    File = file;
    Factory = other.Factory;
  }
  return *this;
}

CColladaDatabase::~CColladaDatabase() { release(); }

// A count of 0 marks a file under destruction. Such a file is neither grabbed here nor dropped in
// release(), since a grab and drop would bring its count to zero a second time.
void CColladaDatabase::take() {
  if (File && File->getReferenceCount() != 0) File->grab();
}

void CColladaDatabase::release() {
  CResFile* file = File;
  // Cleared first, so that anything reaching this handle during the drop finds it already empty.
  File = nullptr;
  if (!file) return;
  // Read before the drop, because the file may no longer exist afterwards.
  const int count = file->getReferenceCount();
  if (count == 0) return;  // the file is being destroyed
  if (file->drop()) return;
  CResFileManager* m = manager();
  // With two handles and the manager's map the count is 3: the first release leaves 2 and stops
  // here, the second leaves 1 and goes on to unload.
  if (count - 1 == 1 && m && m->getAutoUnload()) {
    // Only the manager's map still holds it.
    CResFileManager::FileMap::const_iterator it = m->getFiles().find(file->getName());
    // The last reference need not be the map's, so the entry under this name must be this very
    // file before it is unloaded.
    if (it != m->getFiles().end() && it->second == file) {
      // The streaming manager lets go of the animation library first, while the file it is
      // obtained from is still loaded.
      if (CAnimationStreamingManager::Instance) CAnimationStreamingManager::Instance->release(CAnimationLibrary::of(file));
      m->unload(file->getName().c_str(), false);
    }
  }
}

CAnimationLibrary* CColladaDatabase::getAnimationLibrary() const { return CAnimationLibrary::of(File); }

// The Ex getters return the animation library's typed objects, where the plain getters return
// records of the file. Each gives null when there is no library.
const SAnimation* CColladaDatabase::getAnimationEx(int i) const {
  const CAnimationLibrary* lib = getAnimationLibrary();
  return lib ? lib->getAnimation(i) : nullptr;
}

const SAnimationClip* CColladaDatabase::getAnimationClipEx(int i) const {
  const CAnimationLibrary* lib = getAnimationLibrary();
  return lib ? lib->getAnimationClip(i) : nullptr;
}

SAnimationSegment* CColladaDatabase::getAnimationSegmentEx(int time) const {
  CAnimationLibrary* lib = getAnimationLibrary();
  return lib ? lib->getSegment(time) : nullptr;
}

res::Record CColladaDatabase::getRoot() const { return File ? File->getRoot() : res::Record(); }

// The offset selects a list field in the root record, and the stride must be the record size of
// that list, or entries after the first are read from the wrong place.
res::vector CColladaDatabase::list(uint32_t offset, uint32_t stride) const { return getRoot().list(offset, stride); }

// Compares ids exactly, in list order, so the first of several equal ids wins. The cost grows with
// the list, as nothing is indexed or remembered between calls.
res::Record CColladaDatabase::byId(uint32_t offset, uint32_t stride, const char* id, uint32_t idOffset) const {
  if (!id) return res::Record();
  const res::vector v = list(offset, stride);
  for (int32_t i = 0; i < v.size(); ++i) {
    const res::Record r = v[i];
    const char* text = r.string(idOffset).c_str();
    // An entry without an id is skipped, as strcmp must not be given null.
    if (text && std::strcmp(text, id) == 0) return r;
  }
  return res::Record();
}

// Each getter pairs a root list with its record size. A changed pair must be changed in the id
// getters and in find() as well.
res::Record CColladaDatabase::getAnimation(int i) const { return list(rec::root::Animations, rec::AnimationSize)[i]; }
res::Record CColladaDatabase::getAnimationClip(int i) const { return list(rec::root::AnimationClips, rec::ClipSize)[i]; }
res::Record CColladaDatabase::getCamera(int i) const { return list(rec::root::Cameras, rec::CameraSize)[i]; }
res::Record CColladaDatabase::getLight(int i) const { return list(rec::root::Lights, rec::LightSize)[i]; }
res::Record CColladaDatabase::getImage(int i) const { return list(rec::root::Images, rec::ImageSize)[i]; }
res::Record CColladaDatabase::getEffect(int i) const { return list(rec::root::Effects, rec::EffectSize)[i]; }
res::Record CColladaDatabase::getMaterial(int i) const { return list(rec::root::Materials, rec::MaterialSize)[i]; }
res::Record CColladaDatabase::getGeometry(int i) const { return list(rec::root::Geometries, rec::GeometrySize)[i]; }
res::Record CColladaDatabase::getController(int i) const {
  return list(rec::root::Controllers, rec::ControllerSize)[i];
}
res::Record CColladaDatabase::getEmitter(int i) const { return list(rec::root::Emitters, rec::EmitterSize)[i]; }
res::Record CColladaDatabase::getSNPSEmitter(int i) const {
  return list(rec::root::SNPSEmitters, rec::SNPSEmitterSize)[i];
}
res::Record CColladaDatabase::getForce(int i) const { return list(rec::root::Forces, rec::ForceSize)[i]; }
res::Record CColladaDatabase::getCoronas(int i) const { return list(rec::root::Coronas, rec::CoronasSize)[i]; }
res::Record CColladaDatabase::getVisualScene(int i) const {
  return list(rec::root::VisualScenes, rec::VisualSceneSize)[i];
}
res::vector CColladaDatabase::getScene() const { return list(rec::root::Scene, rec::SceneInstanceSize); }
res::vector CColladaDatabase::getAnimationClipLibrary() const { return list(rec::root::AnimationClips, rec::ClipSize); }
const char* CColladaDatabase::getVersion() const { return getRoot().string(rec::root::Version).c_str(); }

res::Record CColladaDatabase::getAnimation(const char* id) const {
  return byId(rec::root::Animations, rec::AnimationSize, id);
}
res::Record CColladaDatabase::getAnimationClip(const char* id) const {
  return byId(rec::root::AnimationClips, rec::ClipSize, id);
}
res::Record CColladaDatabase::getCamera(const char* id) const { return byId(rec::root::Cameras, rec::CameraSize, id); }
res::Record CColladaDatabase::getLight(const char* id) const { return byId(rec::root::Lights, rec::LightSize, id); }
res::Record CColladaDatabase::getImage(const char* id) const { return byId(rec::root::Images, rec::ImageSize, id); }
res::Record CColladaDatabase::getEffect(const char* id) const { return byId(rec::root::Effects, rec::EffectSize, id); }
res::Record CColladaDatabase::getMaterial(const char* id) const {
  return byId(rec::root::Materials, rec::MaterialSize, id);
}
res::Record CColladaDatabase::getGeometry(const char* id) const {
  return byId(rec::root::Geometries, rec::GeometrySize, id);
}
// A controller's id does not sit where the other kinds have theirs, so its offset is passed
// explicitly; find() uses 4 for it.
res::Record CColladaDatabase::getController(const char* id) const {
  return byId(rec::root::Controllers, rec::ControllerSize, id, rec::controller::Id);
}
res::Record CColladaDatabase::getEmitter(const char* id) const {
  return byId(rec::root::Emitters, rec::EmitterSize, id);
}
res::Record CColladaDatabase::getSNPSEmitter(const char* id) const {
  return byId(rec::root::SNPSEmitters, rec::SNPSEmitterSize, id);
}
res::Record CColladaDatabase::getForce(const char* id) const { return byId(rec::root::Forces, rec::ForceSize, id); }
res::Record CColladaDatabase::getCoronas(const char* id) const {
  return byId(rec::root::Coronas, rec::CoronasSize, id);
}
res::Record CColladaDatabase::getVisualScene(const char* id) const {
  return byId(rec::root::VisualScenes, rec::VisualSceneSize, id);
}

// Looks up a material in another file, named relative to this handle's. The record is usable only
// while that file stays loaded: a later handle on it, released with auto-unload on, can still
// unload it.
res::Record CColladaDatabase::getMaterial(const char* file, const char* id) const {
  CResFileManager* m = manager();
  if (!m || !File) return res::Record();
  // The record must outlive the temporary handle: the other file stays cached.
  const bool autoUnload = m->getAutoUnload();
  m->setAutoUnload(false);
  res::Record found;
  {
    // The inner scope ends the temporary handle before the setting is restored. Restored earlier,
    // the handle's release could unload the file that found points into.
    CColladaDatabase other(this, file, &DefaultFactory);
    if (other.getResFile()) found = other.getMaterial(id);
  }
  m->setAutoUnload(autoUnload);
  return found;
}

// On entry kinds is a mask of the kinds to search; on success it holds just the bit of the kind
// found, and on failure it is unchanged. With 24, effects are searched before materials, and a
// match among the materials leaves 16.
res::Record CColladaDatabase::find(const char* id, uint32_t& kinds) const {
  struct SKind {
    uint32_t Bit, List, Stride, IdOffset;
  };
  // The order of the rows decides which record wins when two kinds share an id.
  static const SKind order[] = {
      {1, rec::root::Animations, rec::AnimationSize, 0},      {2, rec::root::AnimationClips, rec::ClipSize, 0},
      {4, rec::root::Images, rec::ImageSize, 0},              {8, rec::root::Effects, rec::EffectSize, 0},
      {16, rec::root::Materials, rec::MaterialSize, 0},       {32, rec::root::Geometries, rec::GeometrySize, 0},
      {64, rec::root::Controllers, rec::ControllerSize, 4},   {128, rec::root::VisualScenes, rec::VisualSceneSize, 0}};
  for (const SKind& k : order) {
    if (!(kinds & k.Bit)) continue;
    const res::Record r = byId(k.List, k.Stride, id, k.IdOffset);
    if (r) {
      kinds = k.Bit;
      return r;
    }
  }
  return res::Record();
}

// Puts the record at the front of the list that starts in the root. The method is const for the
// handle only, as the file's runtime fields change.
void CColladaDatabase::linkInstanceMaterial(const res::Record& instanceMaterial) const {
  const res::Record root = getRoot();
  if (!root || !instanceMaterial) return;
  // A record whose next field is the list's head (overlapping records) would point at itself.
  if (instanceMaterial.file() == root.file() &&
      instanceMaterial.address() + rec::instancematerial::Next == root.address() + rec::root::InstanceMaterials)
    return;
  res::SRuntimeField& head = *root.runtime(rec::root::InstanceMaterials, true);
  // A record already in the list would close it into a loop.
  bool listed = false;
  // The flag is overwritten for each record, so the walk has to stop at the match, which returning
  // false does.
  res::forEachLinked(res::Record(head.Link), rec::instancematerial::Next, [&](const res::Record& r) {
    listed = r == instanceMaterial;
    return !listed;
  });
  if (listed) return;
  // The record takes over the old head before the head is replaced; the other way round the rest
  // of the list would be lost. Adding C to A, B gives C, A, B.
  instanceMaterial.runtime(rec::instancematerial::Next, true)->Link = head.Link;
  head.Link = instanceMaterial.link();
}

// Reads the link without creating the field, so a material with no effect linked yet gives an
// empty record.
res::Record CColladaDatabase::getMaterialEffect(const res::Record& material) const {
  const res::SRuntimeField* f = material.runtime(rec::material::Effect, false);
  return f ? res::Record(f->Link) : res::Record();
}

// Here the record passed in is itself the linking field, hence offset 0.
res::Record CColladaDatabase::getReferencedImage(const res::Record& word) {
  const res::SRuntimeField* f = word.runtime(0, false);
  return f ? res::Record(f->Link) : res::Record();
}

}  // namespace collada
}  // namespace strova
