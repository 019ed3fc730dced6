// The game's object factory for every scene file it loads: each material renderer built
// from an asset also gets the game's extra effects (reflections, road specular, sphere
// maps, minimap), materials are made under the '1' variant of their effect id, every mesh
// buffer gets a vertex attribute map of its own, and the loading screen keeps moving
// while meshes are built.
//
//   CustomColladaFactory factory;                                // the application's
//   CColladaDatabase::constructScene(driver, "Track.bdae", false, &factory);
//
// Two settings are written from outside around the loads: the mode word, which a race car
// sets before it builds its scene (0 low-detail materials, 1 full), and the flag that the
// next model's materials use animated texture coordinates, which the level objects hold
// while they build such a model. Nothing in the factory reads them back.
//
// Not here: the texture variants (CustomResFactory).
#pragma once

#include <cstdint>

#include "collada/database/CColladaFactory.h"

class CustomColladaFactory : public strova::collada::CColladaFactory {
 public:
  ~CustomColladaFactory() override {}

  // The eleven extra effects, in order.
  void getAdditionalEffects(const strova::collada::CColladaDatabase& database, const strova::res::Record& effect,
                            strova::collada::SEffectList& list) override;
  // The engine's renderer, built with a copy of the effect name.
  boost::intrusive_ptr<strova::video::CMaterialRenderer> createMaterialRenderer(
      const strova::collada::CColladaDatabase& database, strova::video::IVideoDriver* driver,
      const strova::res::Record& effect, const char* effectName, const char* fileName,
      strova::collada::CRootSceneNode* root) override;
  using strova::collada::CColladaFactory::createMaterialRenderer;
  // The engine's material while the last character of the effect's id reads '1'.
  boost::intrusive_ptr<strova::video::CMaterial> createMaterial(const strova::collada::CColladaDatabase& database,
                                                                strova::video::IVideoDriver* driver,
                                                                const strova::res::Record& material,
                                                                strova::collada::CRootSceneNode* root) override;
  using strova::collada::CColladaFactory::createMaterial;
  // Always a new map, whatever the instance material holds; the first one is stored there.
  boost::intrusive_ptr<strova::video::CMaterialVertexAttributeMap> createMaterialVertexAttributeMap(
      const strova::collada::CColladaDatabase& database, const strova::res::Record& instanceMaterial,
      const boost::intrusive_ptr<strova::collada::IMesh>& mesh,
      const boost::intrusive_ptr<strova::video::CMaterial>& material, uint32_t meshBuffer, bool forceNew) override;
  // A loading-screen frame, then a detached mesh node (id -1, identity transformation).
  strova::scene::ISceneNode* createMeshNode(const strova::collada::CColladaDatabase& database,
                                            const boost::intrusive_ptr<strova::collada::IMesh>& mesh,
                                            const strova::res::Record& userProperty) override;
  // The pass's own vertex and fragment options.
  void getShaderCompilerOptions(const strova::collada::CColladaDatabase& database,
                                const strova::res::Record& effect,
                                const strova::res::Record& technique,
                                const strova::res::Record& pass, strova::core::stringc& vertexOptions,
                                strova::core::stringc& fragmentOptions) override;
  // Morphing meshes never share their buffers.
  virtual bool isSharingMorphingBuffer(const strova::collada::CColladaDatabase& database,
                                       const strova::res::Record& controller);

  // The extra effects as "file#effect", in the order they are added.
  static const char* const aAdditionalEffects[11];

  // The mode word: 0 low-detail car materials, 1 full.
  int32_t m_mode = 0;
  // The model being built has materials with animated texture coordinates.
  bool m_animatedUV = false;
};

// The application's factory; while no application exists, one process-wide factory of the
// same kind, so that the settings written and the scenes built meet the same object.
CustomColladaFactory& GameColladaFactory();
