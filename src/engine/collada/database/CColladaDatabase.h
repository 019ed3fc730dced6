// The handle through which everything reads a loaded binary scene file: it keeps the file
// alive, finds records by index or id, finds nodes and animations, and answers the rest
// values of animated properties.
//
//   CColladaDatabase db("cars/car01.bdae", &myFactory);   // loads through the manager
//   if (!db.getResFile()) ...                              // the file did not load
//   res::Record node = db.getNode("wheel_fl");
//   res::Record anim = db.getAnimation("wheel_fl", 5, 0);
//
// Lookups by index answer null past the end of their list; lookups by id compare with
// strcmp and answer the first match. A handle holds one reference on its file while the
// file's count is not 0; with the manager's auto-unload on, the release of the last handle
// unloads the file.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "collada/database/CColladaFactory.h"
#include "collada/file/CResFile.h"
#include "collada/file/ResRecord.h"
#include "io/IReadFile.h"

// (The animation records the tracks read.)
#include "collada/database/SAnimation.h"

namespace strova {
namespace collada {

class CAnimationLibrary;
class CImage;
class CSceneNodeAnimator;
class IAnimationTrackEx;
class IMesh;

class CColladaDatabase {
 public:
  CColladaDatabase(const char* name, CColladaFactory* factory = nullptr);
  CColladaDatabase(io::IReadFile* file, bool inPlace, CColladaFactory* factory = nullptr);
  CColladaDatabase(io::IReadFile* file, CColladaFactory* factory = nullptr);
  // The name looked up next to another handle's file.
  CColladaDatabase(const CColladaDatabase* from, const char* name, CColladaFactory* factory = nullptr);
  // A handle on a file the caller holds already.
  CColladaDatabase(CResFile* file, CColladaFactory* factory);
  CColladaDatabase(const CColladaDatabase& other);
  CColladaDatabase& operator=(const CColladaDatabase& other);
  ~CColladaDatabase();

  CResFile* getResFile() const { return File; }
  CColladaFactory* getFactory() const { return Factory; }
  res::Record getRoot() const;

  // Records by index (null past the end).
  res::Record getAnimation(int i) const;
  res::Record getAnimationClip(int i) const;
  res::Record getCamera(int i) const;
  res::Record getLight(int i) const;
  res::Record getImage(int i) const;
  res::Record getEffect(int i) const;
  res::Record getMaterial(int i) const;
  res::Record getGeometry(int i) const;
  res::Record getController(int i) const;
  res::Record getEmitter(int i) const;
  res::Record getSNPSEmitter(int i) const;
  res::Record getForce(int i) const;
  res::Record getCoronas(int i) const;
  res::Record getVisualScene(int i) const;
  res::vector getScene() const;
  res::vector getAnimationClipLibrary() const;
  const char* getVersion() const;

  // Records by id.
  res::Record getAnimation(const char* id) const;
  res::Record getAnimationClip(const char* id) const;
  res::Record getCamera(const char* id) const;
  res::Record getLight(const char* id) const;
  res::Record getImage(const char* id) const;
  res::Record getEffect(const char* id) const;
  res::Record getMaterial(const char* id) const;
  res::Record getGeometry(const char* id) const;
  res::Record getController(const char* id) const;
  res::Record getEmitter(const char* id) const;
  res::Record getSNPSEmitter(const char* id) const;
  res::Record getForce(const char* id) const;
  res::Record getCoronas(const char* id) const;
  res::Record getVisualScene(const char* id) const;
  // The material with that id in another file (looked up next to this one).
  res::Record getMaterial(const char* file, const char* id) const;

  // Kinds: 1 animation, 2 clip, 4 image, 8 effect, 16 material, 32 geometry, 64 controller,
  // 128 visual scene; on a hit kinds becomes the one bit found.
  res::Record find(const char* id, uint32_t& kinds) const;

  res::Record getNode(const char* id, const res::Record& start) const;
  res::Record getNode(const char* id) const;

  res::Record getAnimation(const char* target, uint32_t type, uint8_t index) const;
  res::Record getAnimation(const char* target, uint32_t type, const char* parameter) const;
  // The animation a channel (or an animation's channel) blends with.
  res::Record getBlendableAnimation(const res::Record& channel) const;
  res::Record getBlendableAnimationOf(const res::Record& animation) const;
  res::Record getAnimationSegment(int time) const;

  // The address inside the records of the value an animation overrides.
  bool getDefaultValue(const char* target, uint32_t type, void** out, const void* key) const;
  bool getDefaultValueOfChannel(const res::Record& channel, void** out) const;
  bool getDefaultValueOfAnimation(const res::Record& animation, void** out) const;

  // Prepends an instance material to the root's instance-material list.
  void linkInstanceMaterial(const res::Record& instanceMaterial) const;
  // Resolved references of post-load: a material's effect, the image a sampler word names.
  res::Record getMaterialEffect(const res::Record& material) const;
  static res::Record getReferencedImage(const res::Record& word);

  // The file's decoded animations, clips and segments (null before post-load).
  CAnimationLibrary* getAnimationLibrary() const;
  const SAnimation* getAnimationEx(int i) const;
  const SAnimationClip* getAnimationClipEx(int i) const;
  SAnimationSegment* getAnimationSegmentEx(int time) const;
  // The shared track that applies an animation's values, or null when none fits (run by
  // post-load for every animation).
  static const IAnimationTrackEx* getAnimationTrackEx(const SAnimation* animation);
  // The renderer of an effect, built through the factory (registered under the factory's
  // effect name; the effect's id and this file's name are its inputs). A null or unknown
  // effect gives the factory's answer for none (the pink wireframe renderer).
  boost::intrusive_ptr<video::CMaterialRenderer> constructEffect(video::IVideoDriver* driver,
                                                                 const res::Record& effect,
                                                                 CRootSceneNode* root) const;
  boost::intrusive_ptr<video::CMaterialRenderer> constructEffect(video::IVideoDriver* driver, int index,
                                                                 CRootSceneNode* root) const;
  boost::intrusive_ptr<video::CMaterialRenderer> constructEffect(video::IVideoDriver* driver, const char* id,
                                                                 CRootSceneNode* root) const;

  // Builders through the factory. A material is built with the file's folder added to the
  // file system for the call; geometry of another file comes from a handle next to this one.
  boost::intrusive_ptr<video::CMaterial> constructMaterial(video::IVideoDriver* driver, const res::Record& material,
                                                           CRootSceneNode* root) const;
  boost::intrusive_ptr<video::CMaterial> constructMaterial(video::IVideoDriver* driver, int index,
                                                           CRootSceneNode* root) const;
  boost::intrusive_ptr<video::CMaterial> constructMaterial(video::IVideoDriver* driver, const char* id,
                                                           CRootSceneNode* root) const;
  // Null for none and for a geometry that is not a mesh.
  boost::intrusive_ptr<IMesh> constructGeometry(video::IVideoDriver* driver, const res::Record& geometry) const;
  boost::intrusive_ptr<IMesh> constructGeometry(video::IVideoDriver* driver, int index) const;
  boost::intrusive_ptr<IMesh> constructGeometry(video::IVideoDriver* driver, const char* id) const;
  boost::intrusive_ptr<IMesh> constructGeometry(video::IVideoDriver* driver, const char* file, const char* id) const;
  // A geometry instance: the mesh with its instance materials (shared per root) and maps.
  boost::intrusive_ptr<IMesh> constructGeometry(video::IVideoDriver* driver, const res::Record& instance,
                                                CRootSceneNode* root) const;
  // The mesh of a controller record: kind 0 a skin, kind 1 a morph (listed by the root);
  // null for other kinds and for none.
  boost::intrusive_ptr<IMesh> constructController(video::IVideoDriver* driver, const res::Record& controller,
                                                  CRootSceneNode* root) const;
  boost::intrusive_ptr<IMesh> constructController(video::IVideoDriver* driver, int index, CRootSceneNode* root) const;
  boost::intrusive_ptr<IMesh> constructController(video::IVideoDriver* driver, const char* id,
                                                  CRootSceneNode* root) const;
  boost::intrusive_ptr<IMesh> constructSkin(video::IVideoDriver* driver, const res::Record& controller,
                                            CRootSceneNode* root) const;
  boost::intrusive_ptr<IMesh> constructMorph(video::IVideoDriver* driver, const res::Record& controller,
                                             CRootSceneNode* root) const;
  // A controller instance: the mesh with its instance materials, initialised with the
  // flag, then given the maps of its materials.
  // The modular skinned mesh of a modular-skin instance record (through the factory).
  boost::intrusive_ptr<IMesh> constructModularSkin(const res::Record& instance, CRootSceneNode* root) const;
  boost::intrusive_ptr<IMesh> constructControllerInstance(video::IVideoDriver* driver, const res::Record& instance,
                                                          CRootSceneNode* root, bool init) const;
  // New nodes (one reference for the caller), registered with the root.
  scene::ISceneNode* constructCamera(const res::Record& camera, CRootSceneNode* root) const;
  scene::ISceneNode* constructCamera(const char* id, CRootSceneNode* root) const;
  scene::ISceneNode* constructLight(const res::Record& light, CRootSceneNode* root) const;
  scene::ISceneNode* constructLight(const char* id, CRootSceneNode* root) const;
  // A coronas instance: the node of the named coronas with the instance's materials.
  scene::ISceneNode* constructCoronas(const res::Record& instance, video::IVideoDriver* driver,
                                      CRootSceneNode* root) const;
  // A force node of a force record by its kind (0 gravity, 1 wind, 2 deflector), one
  // reference for the caller; null for other kinds and for none.
  scene::ISceneNode* constructForce(const res::Record& force, CRootSceneNode* root) const;
  scene::ISceneNode* constructForce(int index, CRootSceneNode* root) const;
  scene::ISceneNode* constructForce(const char* id, CRootSceneNode* root) const;
  // A force instance: the force its URL names.
  scene::ISceneNode* constructForceInstance(const res::Record& instance, CRootSceneNode* root) const;
  // Particle-system nodes of emitter records (one reference for the caller) with the
  // force names given; null for none. The instance forms take the emitter its URL names
  // with the instance's force names, then build each instance material anew through the
  // node's root and append it to the node's materials.
  scene::ISceneNode* constructEmitter(const res::Record& emitter, video::IVideoDriver* driver,
                                      const res::vector& forceNames, CRootSceneNode* root) const;
  scene::ISceneNode* constructSNPSEmitter(const res::Record& emitter, video::IVideoDriver* driver,
                                          const res::vector& forceNames, CRootSceneNode* root) const;
  scene::ISceneNode* constructEmitterInstance(const res::Record& instance, video::IVideoDriver* driver,
                                              CRootSceneNode* root, bool newer) const;
  // A new image (one reference for the caller) with the record's current texture.
  CImage* constructImage(const res::Record& image) const;
  CImage* constructImage(int index) const;
  CImage* constructImage(const char* id) const;
  // The factory's light node of a light URL that the root does not know.
  scene::ISceneNode* getExternalLightSceneNode(const boost::intrusive_ptr<video::CMaterial>& material, uint16_t id,
                                               uint32_t index, const char* url) const;
  scene::ISceneNode* getExternalLightSceneNode(const boost::intrusive_ptr<video::CMaterialRenderer>& renderer,
                                               uint16_t id, uint32_t index, const char* url) const;

  // The clip animator of the file (one reference for the caller): the factory's, over the
  // clip library, with one track per animation that has a track and, when the file has
  // events, an events manager that starts with the animator's events callback. Null
  // without file, and for a file with no animation, no image-file list and no events.
  CSceneNodeAnimator* constructAnimator() const;
  // One-shot forms: load, build through a temporary handle with auto-unload suspended.
  static CSceneNodeAnimator* constructAnimator(io::IReadFile* file, bool inPlace, CColladaFactory* factory);
  static CSceneNodeAnimator* constructAnimator(io::IReadFile* file, CColladaFactory* factory);
  static CSceneNodeAnimator* constructAnimator(const char* name, CColladaFactory* factory);

  // Scene construction: the root of the file's visual scenes (one reference for the
  // caller), built, post-loaded and with its light URLs resolved; null without file.
  CRootSceneNode* constructScene(video::IVideoDriver* driver) const;
  // The same; withAnimator adds the file's clip animator to the root, which binds it.
  scene::ISceneNode* constructScene(video::IVideoDriver* driver, bool withAnimator) const;
  CRootSceneNode* constructVisualScene(video::IVideoDriver* driver, const res::Record& scene,
                                       CRootSceneNode* root) const;
  CRootSceneNode* constructVisualScene(video::IVideoDriver* driver, int index, CRootSceneNode* root) const;
  CRootSceneNode* constructVisualScene(video::IVideoDriver* driver, const char* id, CRootSceneNode* root) const;
  // One node record with its instances and children (one reference for the caller).
  scene::ISceneNode* constructNode(video::IVideoDriver* driver, const res::Record& node, CRootSceneNode* root) const;
  // A new root holding the node, post-loaded (light URLs stay unresolved).
  CRootSceneNode* constructNode(video::IVideoDriver* driver, const res::Record& node) const;
  CRootSceneNode* constructNode(video::IVideoDriver* driver, const char* id) const;
  // One-shot forms: load, build through a temporary handle with auto-unload suspended.
  static scene::ISceneNode* constructScene(video::IVideoDriver* driver, const char* name, CColladaFactory* factory);
  static scene::ISceneNode* constructScene(video::IVideoDriver* driver, const char* name, bool withAnimator,
                                           CColladaFactory* factory);
  static scene::ISceneNode* constructScene(video::IVideoDriver* driver, io::IReadFile* file, bool withAnimator,
                                           bool inPlace, CColladaFactory* factory);
  static scene::ISceneNode* constructScene(video::IVideoDriver* driver, io::IReadFile* file, bool withAnimator,
                                           CColladaFactory* factory);
  static CRootSceneNode* constructNode(video::IVideoDriver* driver, io::IReadFile* file, const char* id, bool inPlace,
                                       CColladaFactory* factory);
  static CRootSceneNode* constructNode(video::IVideoDriver* driver, io::IReadFile* file, const char* id,
                                       CColladaFactory* factory);
  static CRootSceneNode* constructNode(video::IVideoDriver* driver, const char* name, const char* id,
                                       CColladaFactory* factory);

  static CColladaFactory DefaultFactory;

 private:
  // The material of an instance material: the record in the named other file or at the
  // index, shared per root; null when the record names nothing.
  boost::intrusive_ptr<video::CMaterial> constructInstanceMaterial(video::IVideoDriver* driver, const res::Record& im,
                                                                   CRootSceneNode* root) const;
  void take();
  void release();
  res::vector list(uint32_t offset, uint32_t stride) const;
  res::Record byId(uint32_t offset, uint32_t stride, const char* id, uint32_t idOffset = 0) const;

  CResFile* File;
  CColladaFactory* Factory;
};

}  // namespace collada
}  // namespace strova
