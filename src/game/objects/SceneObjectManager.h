// The level objects of the current race: reads the track's level object file, keeps one
// handler per level object type (24), creates their items, updates and culls them every
// racing frame, and answers the level's own settings.
//
//   SceneObjectManager* objects = Game::GetSceneObjMgr();   // made on first use
//   objects->LoadLevel(file);                                // once per race
//   objects->SceneObjects_Reset();                           // track preview, start
//   objects->SceneObjects_Update(dt);                        // every racing frame
//   Singleton<SceneObjectManager>::ManageInstance(true);     // with the track scene
//
// The file has no magic or version: a header word, a record count, the records. Records
// of unknown types, extra Level records and cash bonuses of a multiplayer race are dropped.
// Not here: the cut-scene extra models. Render thread only.
#pragma once

#include "game/objects/BaseSceneObject.h"
#include "platform/hub/Singleton.h"

class CustomAnimator;

namespace strova {
namespace io {
class IReadFile;
}
namespace scene {
class ISceneNode;
}
}  // namespace strova

enum { SCENE_OBJECT_TYPE_COUNT = 24, SCENE_OBJECT_EXTRA_COUNT = 6 };

class SceneObjectManager : public Singleton<SceneObjectManager> {
 public:
  SceneObjectManager();
  ~SceneObjectManager() override;

  void LoadLevel(strova::io::IReadFile* file);
  void SceneObjects_Update(int dt);
  void SceneObjects_UpdateCull(int dt);
  void SceneObjects_Reset();
  void SceneObjects_Release();

  BaseSceneObject* GetObj(int type) const;
  bool IsOppositeSideDriving() const;
  const char* GetAmbiantSound() const;
  const char* GetSkyTexture() const;

  // The created flag of a type's items, as the race flags stand now.
  static bool CreatedFlag(int type);
  // Whether SceneObjects_UpdateCull runs a type's culling, as the race flags stand now.
  static bool IsCulled(int type);

  BaseSceneObject* m_handlers[SCENE_OBJECT_TYPE_COUNT] = {};
  strova::scene::ISceneNode* m_extraNodes[SCENE_OBJECT_EXTRA_COUNT] = {};
  CustomAnimator* m_extraAnimators[SCENE_OBJECT_EXTRA_COUNT] = {};

 private:
  BaseSceneObject* MakeHandler(int type);
  // Reads the records into the handlers; false when the read stopped at a bad record.
  bool readRecords(strova::io::IReadFile* file);
  void placeRecord(TrackObject* object);
  const TrackObject* levelRecord() const;
};
