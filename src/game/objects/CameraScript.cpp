/*
 * Reads level records into camera shots and navigation line settings. Camera records are gathered
 * one by one into m_scripts, sorted once after creation and then served by index. The spline and
 * traffic types keep nothing themselves: each record finds its line by name and writes straight
 * into it, so the lines must be loaded before these records are initialised.
 */
#include "game/objects/CameraScript.h"

#include <algorithm>
#include <cstdlib>

#include "game/objects/ObjectWorld.h"
#include "game/objects/TrackObject.h"
#include "game/world/NavLineManager.h"

namespace {

const int DEFAULT_PRESET = 3;
const int SURE_SHORTCUT_CHANCE = 100;

bool SCameraScriptSort(const sCameraScriptInfo& a, const sCameraScriptInfo& b) { return a.m_id < b.m_id; }

}  // namespace

// Either reading is enough: a record that answers false as a bool but 1 as an int still counts as
// set.
bool DataSceneObject::flag(unsigned record, int attribute) const {
  return SceneObjGetAttributeBool(record, attribute) || SceneObjGetAttributeInt(record, attribute) != 0;
}

NavLine* DataSceneObject::namedLine(unsigned record) const {
  NavLineManager* lines = ObjectWorld::Current().NavLines();
  const char* name = SceneObjGetAttributeString(record, 0);
  if (!lines || !name) return nullptr;
  const int slot = lines->GetNavLineIndexByName(name);
  return slot < 0 ? nullptr : lines->GetNavLine(slot);
}

void CameraScript::SceneObjCreate(bool created, int type) {
  BaseSceneObject::SceneObjCreate(created, type);
  // The sort has to follow the base creation, because GetCameraScript serves places in id order.
  // std::sort promises no order among scripts with equal ids.
  std::sort(m_scripts.begin(), m_scripts.end(), SCameraScriptSort);
}

void CameraScript::SceneObjItemInit(unsigned record) {
  sCameraScriptInfo script;
  script.m_id = SceneObjGetAttributeInt(record, 1);
  const char* name = SceneObjGetAttributeString(record, 2);
  script.m_name = name ? name : "";
  script.m_duration = SceneObjGetAttributeInt(record, 7);
  script.m_blendRatio = static_cast<float>(SceneObjGetAttributeInt(record, 8) / 100.0);
  const bool lookAt = SceneObjGetAttributeBool(record, 3), preset = SceneObjGetAttributeBool(record, 4);
  // atoi gives 0 for a name that does not start with a number, so a preset record with such a name
  // selects preset 0.
  const int number = std::atoi(script.m_name.c_str());
  // Look-at wins over preset, and preset over preview. A look-at record named 7 uses preset 7 only
  // if its preset flag is also set, otherwise DEFAULT_PRESET.
  if (lookAt) {
    script.m_kind = CAMSCRIPT_LOOK_AT;
    script.m_preset = preset ? number : DEFAULT_PRESET;
  } else if (preset) {
    script.m_kind = CAMSCRIPT_PRESET;
    script.m_preset = number;
  } else {
    script.m_kind = SceneObjGetAttributeBool(record, 5) ? CAMSCRIPT_PREVIEW : CAMSCRIPT_EXTRA;
    script.m_preset = DEFAULT_PRESET;
  }
  script.m_startPreset = flag(record, 10) ? script.m_preset : -1;
  m_scripts.push_back(script);
}

void CameraScript::SceneObjRelease() {
  BaseSceneObject::SceneObjRelease();
  m_scripts.clear();
}

// The pointer leads into the vector, so it is valid only until the list is changed or released.
const sCameraScriptInfo* CameraScript::GetCameraScript(int index) const {
  return index >= 0 && static_cast<size_t>(index) < m_scripts.size() ? &m_scripts[static_cast<size_t>(index)] : nullptr;
}

void CustomSpline::SceneObjItemInit(unsigned record) {
  NavLine* line = namedLine(record);
  if (!line) return;
  // An unset flag leaves the line's chance as it was, and the same holds for the required event;
  // the not-a-shortcut setting is overwritten either way.
  if (flag(record, 1)) line->m_shortcutChance = SURE_SHORTCUT_CHANCE;
  if (flag(record, 2)) line->m_requiredEvent = line->m_name;
  line->m_notAShortcut = SceneObjGetAttributeBool(record, 3);
}

void CustomTraffic::SceneObjItemInit(unsigned record) {
  NavLine* line = namedLine(record);
  if (!line) return;
  line->m_trafficCarModel = SceneObjGetAttributeInt(record, 2);
  line->m_maxTrafficCars = SceneObjGetAttributeInt(record, 1);
  line->m_despawnAtEnd = SceneObjGetAttributeBool(record, 3);
}
