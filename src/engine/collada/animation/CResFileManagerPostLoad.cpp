// Post-load processing: binds a newly loaded file's records to the rest of the engine.
#include <cstring>

#include "collada/animation/CAnimationLibrary.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "collada/file/SceneRecords.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"

namespace strova {
namespace collada {

namespace {

// Compared as a whole string, so a missing or differently written version is a mismatch; that is
// only logged and loading goes on.
const char* const SupportedVersion = "0,0,0,779";

void logVersionMismatch(const CResFile* file, const char* version) {
  const char* lines[] = {"- Error - Collada binary version check failed -----",
                         "- Expected versions : 0,0,0,779",
                         file->getName().c_str(),
                         version ? version : "",
                         "- The file will be loaded\t\t\t\t\t\t\t -",
                         "- see CColladaDatabase::setVersionCheckBehavior(...) -",
                         "------------------------------------------------------"};
  for (const char* line : lines) os::Printer::logf(ELOG_WARNING, "%s", line);
}

// The textures come at log level 3, so that a missing picture stays quiet.
class SScopedLogLevel {
 public:
  // The printer's level is shared, so the destructor puts the old one back however the scope ends.
  SScopedLogLevel() : Saved(os::Printer::getLogLevel()) { os::Printer::setLogLevel(ELOG_ERROR); }
  ~SScopedLogLevel() { os::Printer::setLogLevel(Saved); }

 private:
  ELOG_LEVEL Saved;
};

// A sampler parameter's values: pointers to the words that hold image references, one per
// element (the first dimension, or one).
template <typename Visit>
void forEachImageWord(const res::Record& param, uint32_t typeOffset, Visit visit) {
  // Material and effect parameters keep their type word at different offsets, hence typeOffset.
  const uint32_t type = param.u32(typeOffset);
  if (type < 11 || type > 14) return;
  uint32_t count = 1;
  if (param.u32(rec::param::DimensionCount) > 0) {
    const res::Record dimensions = param.ref(rec::param::Dimensions);
    if (dimensions) count = dimensions.u32(0);
  }
  const res::Record values = param.ref(rec::param::Values);
  if (!values) return;
  // Multiplied in 64 bits: a damaged count of 0x40000001 would give 4 in 32 bits and pass.
  if (static_cast<uint64_t>(count) * 4 > values.remaining()) {
    os::Printer::logf(ELOG_ERROR, "Scene file %s: sampler values leave their region", values.file()->getName().c_str());
    return;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const res::Record word = values.ref(4 * i);
    if (word) visit(word);
  }
}

// An image reference: -1 none, an index below the image count that image; any other value
// names no record and resolves to none as well.
void resolveImageWord(const res::Record& word, const res::vector& images) {
  // Only the runtime field is written. The index in the file stays, so a later pass can resolve it
  // again, and a former link is overwritten even when the index matches no image.
  const int32_t index = word.s32(0);
  res::SRuntimeField& field = *word.runtime(0, true);
  field.Link = index >= 0 && index < images.size() ? images[index].link() : res::SRecordLink();
}

}  // namespace

int CResFileManager::postLoadProcess(CResFile* file, io::IReadFile* readFile) {
  // This handle keeps the file referenced for the whole function, beyond the shorter-lived one
  // that resolveReferences opens on it.
  CColladaDatabase hold(file, &CColladaDatabase::DefaultFactory);
  const res::Record root = file->getRoot();
  if (!root) return 0;
  // The flag sits in the record's own bytes, written as the last step below, so an image processed
  // before arrives with it set.
  if (root.u32(rec::root::PostProcessed)) {
    // An image relocated again in place: its records were processed, but the references
    // live with each loaded file, so they are resolved anew.
    resolveReferences(file);
    CAnimationLibrary::build(file);
    updateExternalResources(file, readFile);
    return 0;
  }
  const char* version = root.string(rec::root::Version).c_str();
  if (!version || std::strcmp(version, SupportedVersion) != 0) logVersionMismatch(file, version);
  // The full path is recorded only for a file with an on-demand part, and only when a read file
  // supplies it.
  if (file->getFile().getOnDemandSize() != 0 && readFile)
    root.runtime(rec::root::FilePath, true)->Text = readFile->getFullPath();
  // Each animation's track (with its decoded records, clips and segments).
  CAnimationLibrary::build(file);
  io::IFileSystem* fs = getFileSystem();
  const core::stringc dir = fs ? fs->getFileDir(file->getName()) : core::stringc(".");
  const res::vector images = root.list(rec::root::Images, rec::ImageSize);
  for (int32_t i = 0; i < images.size(); ++i) {
    if (images[i].u32(rec::image::Kind) != 0) continue;
    boost::intrusive_ptr<video::ITexture> texture;
    {
      // The inner block ends the quiet level right after the fetch; texture is declared outside it
      // to outlive the block.
      SScopedLogLevel level;
      texture = Factory->getTexture(file, dir, readFile, getTextureManager(), images[i]);
    }
    // A failed fetch leaves the runtime field untouched.
    if (texture) images[i].runtime(rec::image::Texture, true)->Texture = texture;
  }
  resolveReferences(file);
  if (uint8_t* done = root.bytes(rec::root::PostProcessed, 4)) res::writeU32(done, 1);
  return 0;
}

// Turns the file's indices and URLs into runtime links: materials to images and effects, effects
// to images, morph targets to geometries, emitters to node instances. The source values are only
// read, so both paths of postLoadProcess can run it.
void CResFileManager::resolveReferences(CResFile* file) {
  CColladaDatabase db(file, &CColladaDatabase::DefaultFactory);
  const res::Record root = file->getRoot();
  const res::vector images = root.list(rec::root::Images, rec::ImageSize);
  const res::vector effects = root.list(rec::root::Effects, rec::EffectSize);
  const res::vector materials = root.list(rec::root::Materials, rec::MaterialSize);
  for (int32_t m = 0; m < materials.size(); ++m) {
    const res::Record material = materials[m];
    res::SRuntimeField& effect = *material.runtime(rec::material::Effect, true);
    // Cleared first, so that each early continue below leaves the material without an effect and a
    // hold on another file from an earlier pass is dropped.
    effect.Link = res::SRecordLink();
    effect.Object.reset();
    const int32_t index = material.s32(rec::material::Effect);
    // Negative indices pass this test: their image references are still resolved, and for -1 the
    // effect is then sought by file and URL.
    if (index >= effects.size()) continue;
    const res::vector params = material.list(rec::material::Params, rec::ParamSize);
    for (int32_t p = 0; p < params.size(); ++p)
      forEachImageWord(params[p], rec::param::Type, [&](const res::Record& w) { resolveImageWord(w, images); });
    if (index >= 0) {
      effect.Link = effects[index].link();
      continue;
    }
    const char* other = material.string(rec::material::EffectFile).c_str();
    if (index != -1 || !other) continue;  // below -1 names no effect
    // The handle lasts for this iteration only; unless the effect is found and Object takes a
    // reference, nothing here keeps the other file.
    CColladaDatabase external(&db, other, &CColladaDatabase::DefaultFactory);
    if (!external.getResFile()) {
      os::Printer::logf(ELOG_ERROR, "File : [%s] not found", other);
      continue;
    }
    const char* url = material.string(rec::material::EffectUrl).c_str();
    // "#metal" is looked up as "metal"; a URL without the mark is used as it stands.
    const res::Record found = external.getEffect(url && url[0] == '#' ? url + 1 : url);
    // The reference keeps the other file loaded as long as this one (a file naming
    // itself holds no reference on itself).
    res::SRuntimeField& resolved = *material.runtime(rec::material::Effect, true);
    resolved.Link = found.link();
    if (found && external.getResFile() != file) resolved.Object = external.getResFile();
  }
  for (int32_t e = 0; e < effects.size(); ++e) {
    for (uint32_t listOffset : rec::effect::ParamLists) {
      const res::vector params = effects[e].list(listOffset, rec::ParamSize);
      for (int32_t p = 0; p < params.size(); ++p)
        forEachImageWord(params[p], rec::param::EffectType, [&](const res::Record& w) { resolveImageWord(w, images); });
    }
  }
  const res::vector geometries = root.list(rec::root::Geometries, rec::GeometrySize);
  const res::vector controllers = root.list(rec::root::Controllers, rec::ControllerSize);
  for (int32_t c = 0; c < controllers.size(); ++c) {
    // Kind 1 is the morph controller, whose data holds a list of target geometries.
    if (controllers[c].u32(rec::controller::Kind) != 1) continue;
    const res::Record morph = controllers[c].ref(rec::controller::Data);
    const res::vector targets = morph.list(rec::controller::MorphTargets, 4);
    for (int32_t t = 0; t < targets.size(); ++t) {
      // Read as unsigned so that one comparison also rejects negative indices: -1 becomes
      // 4294967295 and gets an empty link.
      const uint32_t index = targets[t].u32(0);
      targets[t].runtime(0, true)->Link =
          index < static_cast<uint32_t>(geometries.size()) ? geometries[index].link() : res::SRecordLink();
    }
  }
  // Finds the node by URL and links the reference to what the node's first instance points to;
  // later instances are ignored, and a node without instances gives an empty link. The two emitter
  // records keep the link in different fields, hence instanceField, but share the URL's offset.
  const auto bindNode = [&](const res::Record& reference, uint32_t instanceField) {
    if (!reference) return;
    const char* url = reference.string(rec::emitter::RefUrl).c_str();
    const res::Record node = db.getNode(url && url[0] == '#' ? url + 1 : url);
    const res::vector instances = node.list(rec::node::Instances, rec::InstanceSize);
    reference.runtime(instanceField, true)->Link = instances.empty() ? res::SRecordLink() : instances[0].ref(4).link();
  };
  const res::vector emitters = root.list(rec::root::Emitters, rec::EmitterSize);
  for (int32_t i = 0; i < emitters.size(); ++i)
    if (emitters[i].u32(rec::emitter::Kind) == 2)
      bindNode(emitters[i].ref(rec::emitter::NodeRef), rec::emitter::RefInstance);
  const res::vector snps = root.list(rec::root::SNPSEmitters, rec::SNPSEmitterSize);
  // The kind is a single byte here, not the 32-bit word of the emitters above.
  for (int32_t i = 0; i < snps.size(); ++i)
    if (snps[i].u8(rec::emitter::SNPSKind) == 1)
      bindNode(snps[i].ref(rec::emitter::SNPSNodeRef), rec::emitter::SNPSRefInstance);
}

// Fetches the textures again for an image processed before, because the pointers live with the
// loaded file and not in its bytes. The assignment is unconditional, so a failed fetch leaves an
// empty pointer, not an older texture.
void CResFileManager::updateExternalResources(CResFile* file, io::IReadFile* readFile) {
  io::IFileSystem* fs = getFileSystem();
  const core::stringc dir = fs ? fs->getFileDir(file->getName()) : core::stringc(".");
  const res::vector images = file->getRoot().list(rec::root::Images, rec::ImageSize);
  for (int32_t i = 0; i < images.size(); ++i) {
    SScopedLogLevel level;
    images[i].runtime(rec::image::Texture, true)->Texture =
        Factory->getTexture(file, dir, readFile, getTextureManager(), images[i]);
  }
}

}  // namespace collada
}  // namespace strova
