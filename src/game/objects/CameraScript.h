// Three level object types that carry data only (no model, no sound, no update):
//
//   CameraScript (type 20): the track's scripted camera shots, sorted by id, which the
//     scripted camera plays one after another;
//   CustomSpline (type 15): a custom spline's shortcut settings on its navigation line;
//   CustomTraffic (type 16): a traffic line's settings.
//
// CameraScript attributes: 1 id, 2 name (a node, file or extra model name, or a number),
// 3 look-at, 4 preset, 5 preview animation (3, 4, 5 choose the kind), 7 duration (ms),
// 8 blend in hundredths, 10 the shot's preset is where the next shot starts from.
// CustomSpline: 0 line name, 1 always take it (else the line's default 50 %), 2 only
// once the cut-scene named like the line has launched, 3 not a shortcut.
// CustomTraffic: 0 line name, 1 most cars, 2 car model, 3 cars despawn at the end.
// A line name that matches no line changes nothing. Render thread only.
#pragma once

#include <vector>

#include "core/SAllocator.h"
#include "game/objects/BaseSceneObject.h"

class NavLine;

enum eCameraScriptKind { CAMSCRIPT_LOOK_AT = 0, CAMSCRIPT_PRESET = 1, CAMSCRIPT_PREVIEW = 2, CAMSCRIPT_EXTRA = 3,
                         CAMSCRIPT_NONE = 4 };

struct sCameraScriptInfo {
  int m_id = -1;
  int m_kind = CAMSCRIPT_NONE;
  strova::core::stringc m_name;
  int m_preset = 40;
  int m_duration = -1;  // ms
  float m_blendRatio = 0;
  int m_startPreset = -1;  // -1 none
};

// The handlers of data-only types answer no attribute position.
class DataSceneObject : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return -1; }
  int SceneObjGetAttributeValue() override { return -1; }
  int SceneObjGetAttributeRespawnTime() override { return -1; }
  int SceneObjGetAttributePinnedOnGround() override { return -1; }
  int SceneObjGetAttributeSoundPickup() override { return -1; }
  int SceneObjGetAnimIndex(eAnimatedObjectBHV) override { return -1; }
  int SceneObjGetRadius(int) override { return -1; }

 protected:
  // A stored flag, whether written as a bool or as an int.
  bool flag(unsigned record, int attribute) const;
  // The navigation line a record names in attribute 0, null when none matches.
  NavLine* namedLine(unsigned record) const;
};

class CameraScript : public DataSceneObject {
 public:
  ~CameraScript() override { m_scripts.clear(); }
  void SceneObjCreate(bool created, int type) override;
  void SceneObjItemInit(unsigned record) override;
  void SceneObjRelease() override;
  // The record at that place of the sorted list, null past the end.
  const sCameraScriptInfo* GetCameraScript(int index) const;

  std::vector<sCameraScriptInfo> m_scripts;
};

class CustomSpline : public DataSceneObject {
 public:
  void SceneObjItemInit(unsigned record) override;
};

class CustomTraffic : public DataSceneObject {
 public:
  void SceneObjItemInit(unsigned record) override;
};
