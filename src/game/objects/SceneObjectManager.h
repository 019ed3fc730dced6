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
// At the end of LoadLevel the race's cut-scene extra models are loaded (aEXTRA_BDAE: the
// orbit, start, countdown, outro and rank scenes), each with its animated camera and, for
// the outro, the car's path; the race pages and the scripted camera show, animate and
// follow them. Render thread only.
#pragma once

#include "game/objects/BaseSceneObject.h"
#include "platform/hub/Singleton.h"

#include "core/quaternion.h"

class CustomAnimator;
class LogicCar;

namespace strova {
namespace io {
class IReadFile;
}
namespace scene {
class ISceneNode;
}
}  // namespace strova

enum { SCENE_OBJECT_TYPE_COUNT = 24, SCENE_OBJECT_EXTRA_COUNT = 6 };

// The cut-scene extra models by id.
enum eExtraBdae {
  EXTRA_BDAE_RELATIVE_CAM = 0,
  EXTRA_BDAE_CAR_START = 1,
  EXTRA_BDAE_COUNTDOWN = 2,
  EXTRA_BDAE_OUTRO = 3,
  EXTRA_BDAE_OUTRO_NO_WIN = 4,
  EXTRA_BDAE_RANK = 5
};

// One extra model: its file and the names of its camera, camera clip and up node, and of
// its car node, car clip and car up node (null for none).
struct sExtraBdaeInfo {
  bool m_animatedUV;
  const char* m_file;
  const char* m_camNode;
  const char* m_camAnim;
  const char* m_camUpNode;
  const char* m_carNode;
  const char* m_carAnim;
  const char* m_carUpNode;
};
extern const sExtraBdaeInfo aEXTRA_BDAE[SCENE_OBJECT_EXTRA_COUNT];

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

  // The cut-scene extra models (SceneObjectManagerExtra.cpp); e is an id whose model is
  // loaded: rows 3 and 4 are loaded one at a time, by the race type's outro flag.
  void ExtraBDAELoad();
  void ExtraBDAEUnLoad();
  strova::scene::ISceneNode* ExtraBDAEGetNode(int e) const;
  CustomAnimator* ExtraBDAEGetAnimator(int e) const;
  void ExtraBDAEActivate(int e, const strova::core::vector3df& position, const strova::core::quaternion& rotation);
  void ExtraBDAEDeactivate(int e);
  void ExtraBDAELaunchAnim(int e, const char* clip, bool loop);
  void ExtraBDAELaunchCarAnim(int e);
  // The game camera follows the model's camera node playing the clip.
  void ExtraBDAEChangeCam(int e, const char* clip, bool loop, bool keepType);
  // The script manager's cut-scene camera becomes the model's own.
  void ExtraBDAELaunchCutSceneCam(int e);
  // The car's scene node onto the model's car node, turned up its up node, then by r.
  void ExtraBDAEUpdateCar(int e, LogicCar* car, const strova::core::quaternion& r);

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
