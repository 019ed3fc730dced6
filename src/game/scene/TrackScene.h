// The 3D world of one race. The race state makes it for the selected track and then
// calls one loading step per frame behind the loading screen:
//
//   TrackScene* scene = new TrackScene(trackIndex);   // reads the track's texture list
//   while (!scene->LoadTextures()) {}                  // one texture per frame
//   scene->LoadLevelGeometry();  scene->LoadLevelCollision();  scene->LoadNitroLine();
//   scene->CreateLevelGeometry(); scene->LoadRoadEffects();
//   scene->LoadLevelObjects();   scene->LoadFinalize();  ...  scene->LoadRankTextures();
//   delete scene;                                      // through Game::FreeScene
//
// Every scene file is named from the stem of the track's ".track" pack: stem + ".bdae"
// (a zip holding the level scene and "dependancies.txt"), "Col.bdae", "NitroLine.bdae",
// "Extra.bdae". A level or collision file that cannot be built is logged and the scene
// stays empty: the steps after it do nothing. Render thread only.
#pragma once

#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "core/SAllocator.h"
#include "game/scene/BaseScene.h"
#include "video/SColor.h"

class LogicCar;
namespace strova {
namespace io {
class IReadFile;
}
namespace video {
class ITexture;
class IVideoDriver;
}  // namespace video
}  // namespace strova

class TrackScene : public BaseScene {
 public:
  typedef boost::intrusive_ptr<strova::video::ITexture> TexturePtr;

  explicit TrackScene(int track);
  ~TrackScene() override;

  strova::core::vector3df GetSunPosition() override { return m_sunPosition; }
  RaceCar* GetCar(int index) override;
  int GetCarCount() override { return static_cast<int>(m_raceCars.size()); }

  // 0 while textures remain, 1 once every listed texture was asked for.
  int LoadTextures();
  void LoadLevelGeometry();
  void LoadLevelCollision();
  void LoadNitroLine();
  // The level's nodes baked into the road, general and low-detail grids; sky, sun, fog.
  void CreateLevelGeometry();
  // The cars' container and the skid-mark and nitro trails with their textures.
  void LoadRoadEffects();
  void LoadLevelObjects();
  void LoadFinalize();
  void LoadRankTextures();
  void ActivateNitroLine(bool show);

  // One text line of at most size - 1 bytes, carriage returns dropped, the line feed
  // consumed; always terminated when size is at least 1.
  static void ReadLine(strova::io::IReadFile* file, char* buffer, int size);
  // The name up to its last ".", the whole name without one.
  static std::string Stem(const char* name);

  strova::scene::ISceneNode* m_carsNode;
  strova::scene::ISceneNode* m_roadBatchNode;
  strova::scene::ISceneNode* m_lowResBatchNode;
  strova::scene::ISceneNode* m_skyBoxNode;
  strova::core::vector3df m_sunPosition;
  strova::scene::ISceneNode* m_lensFlareNode;
  TexturePtr m_lensFlareTexture;
  bool m_isCarInShadow;
  void* m_trails[3];
  TexturePtr m_trailTextures[3];
  TexturePtr m_rankTextures[6];
  std::vector<int> m_opponentCarIds;
  int m_carCount;
  int m_loadedCarCount;
  std::vector<RaceCar*> m_raceCars;
  std::vector<RaceCar*> m_carsByCollectedItems;
  std::vector<RaceCar*> m_carsByRank;
  std::vector<LogicCar*> m_allCars;
  std::vector<std::string> m_textureNames;
  int m_textureIndex;
  bool m_lensFlareHidden;
  strova::core::vector3df m_sunDirection;
  strova::video::SColor m_ambientColor, m_diffuseColor, m_specularColor, m_fogColor;

  // Whether the level and collision scenes were built (the later steps need both).
  bool HasLevel() const { return m_levelBuilt; }

 private:
  void ReadTextureList();
  void LoadTexture(int index);
  // The stem of the pack's own file name (sub-file 1), empty when the pack is missing.
  std::string PackStem() const;
  void BakeHolders(strova::scene::ISceneNode* holders[3]);
  void MakeSky(strova::scene::ISceneNode* sky, strova::video::IVideoDriver* driver);
  void MakeLensFlare(strova::video::IVideoDriver* driver);
  void MakeSunLight(strova::scene::ISceneNode* root);

  bool m_levelBuilt;
};
