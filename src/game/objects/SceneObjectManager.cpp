/*
 * Keeps one handler per level object type and drives them through a race. LoadLevel hands each
 * record it keeps to the handler of its type, then has all the handlers create their items and
 * loads the cut-scene models. SceneObjects_Update then runs the handlers for the cars in turn and
 * ends with culling. The race's type and flags are asked of ObjectWorld at the moment of use, so
 * they must be set before LoadLevel. SceneObjects_Release leaves the handlers in place; they last
 * until the destructor.
 */
#include "game/objects/SceneObjectManager.h"

#include "game/objects/BonusPickups.h"
#include "game/objects/BonusPower.h"
#include "game/objects/CameraScript.h"
#include "game/objects/Checkpoint.h"
#include "game/objects/CollectibleItem.h"
#include "game/objects/ObjectWorld.h"
#include "game/objects/SceneObject.h"
#include "game/objects/SceneProps.h"
#include "game/objects/TriggerObjects.h"
#include "io/IReadFile.h"
#include "os/Printer.h"

namespace {

// Bit t: the type is updated for the player's car (types 1 to 13, 17, 18, 21, 22, 23).
const unsigned PLAYER_UPDATE_MASK = 0xE63FFE;

// Builds the value low byte first, whatever the host's byte order: 34 12 (hex) gives 0x1234. The
// zeroed buffer makes bytes missing at the end of the file count as 0. T may be at most four bytes
// wide, the size of the accumulator.
template <class T>
T readLittle(strova::io::IReadFile* file) {
  unsigned char bytes[sizeof(T)] = {};
  file->read(bytes, sizeof(T));
  unsigned value = 0;
  for (unsigned i = 0; i < sizeof(T); ++i) value |= static_cast<unsigned>(bytes[i]) << (8 * i);
  return static_cast<T>(value);
}

}  // namespace

BaseSceneObject* SceneObjectManager::MakeHandler(int type) {
  switch (type) {
    case 0: return new Level();
    case 1: return new BonusNitro();
    case 2: return new NitroAcademyBlue();
    case 3: return new NitroAcademyGold();
    case 4: return new BonusPower();
    case 5: return new BonusCash();
    case 6: return new BonusEMP();
    case 7: return new BonusRage();
    case 8: return new Checkpoint();
    case 9: return new EliminationCheckPoint();
    case 10: return new CollectibleItem();
    case 11: return new SceneObject(this);
    case 12: return new BreakableObject();
    case 13: return new AnimatedSceneObject();
    case 14: return new TriggerObject();
    case 15: return new CustomSpline();
    case 16: return new CustomTraffic();
    case 17: return new ControllableAnimatedSceneObject();
    case 18: return new JumpCamTrigger(this);
    case 19: return new JumpCamPosition();
    case 20: return new CameraScript();
    case 21: return new SoundTrigger();
    case 22: return new SoundSwitch();
    case 23: return new WeatherTrigger();
    // Every type of the table has its own handler above; any other number gets the base one.
    default: return new BaseSceneObject();
  }
}

SceneObjectManager::SceneObjectManager() {
  // Handlers 11 and 18 receive this manager while later slots are still null, so a constructor
  // must not look up other handlers through it.
  for (int t = 0; t < SCENE_OBJECT_TYPE_COUNT; ++t) m_handlers[t] = MakeHandler(t);
  // The checkpoints start without lap records until the race is known.
  m_handlers[8]->SceneObjReset();
}

SceneObjectManager::~SceneObjectManager() {
  // Must precede the deletes, since the release is carried out by the handlers.
  SceneObjects_Release();
  for (BaseSceneObject*& handler : m_handlers) {
    delete handler;
    handler = nullptr;
  }
}

BaseSceneObject* SceneObjectManager::GetObj(int type) const {
  return type >= 0 && type < SCENE_OBJECT_TYPE_COUNT ? m_handlers[type] : nullptr;
}

// LoadLevel asks this once per type, after the records are read. The academy flag splits the
// pickups: 2 and 3 exist inside the academy, 5 outside it.
bool SceneObjectManager::CreatedFlag(int type) {
  switch (type) {
    case 0: case 14: case 15: case 16: case 19: case 20: return false;
    case 2: case 3: return ObjectWorld::Current().IsAcademy();
    case 5: return !ObjectWorld::Current().IsAcademy();
    case 8: {
      const int race = ObjectWorld::Current().RaceType();
      return race == 2 || race == 3;
    }
    case 10: return ObjectWorld::Current().RaceType() == 8;
    default: return true;
  }
}

// Types 2, 3, 5 and 10 repeat the conditions of CreatedFlag, so a change to one switch belongs in
// the other too. Types 18 and 23 are created but not culled.
bool SceneObjectManager::IsCulled(int type) {
  switch (type) {
    case 1: case 4: case 6: case 7: case 8: case 9: case 11: case 12: case 13: case 17: case 21: case 22: return true;
    case 2: case 3: return ObjectWorld::Current().IsAcademy();
    case 5: return !ObjectWorld::Current().IsAcademy();
    case 10: return ObjectWorld::Current().RaceType() == 8;
    default: return false;
  }
}

// Takes ownership of the record: it is either deleted here or passed on to its handler. The first
// Level record wins, which is the one levelRecord returns.
void SceneObjectManager::placeRecord(TrackObject* object) {
  const bool secondLevel = object->m_type == 0 && m_handlers[0]->SceneObjGetCount() > 0;
  const bool unknown = object->m_type >= SCENE_OBJECT_TYPE_COUNT;
  const bool networkCash = object->m_type == 5 && ObjectWorld::Current().IsMultiplayer();
  if (secondLevel || unknown || networkCash) {
    delete object;
    return;
  }
  m_handlers[object->m_type]->SceneObjAdd(object);
}

bool SceneObjectManager::readRecords(strova::io::IReadFile* file) {
  readLittle<uint16_t>(file);  // the header word has no use
  // The count is signed: the bytes FF FF read as -1 and the loop doesn't run.
  const int count = readLittle<int16_t>(file);
  for (int i = 0; i < count; ++i) {
    // A count beyond the file's bytes reads only the records the file holds.
    if (file->getPos() >= file->getSize()) break;
    eTrackObjectRead status;
    TrackObject* object = ReadTrackObject(file, &status);
    // The records placed before a bad one stay in their handlers, and LoadLevel goes on with them.
    if (!object) {
      strova::os::Printer::log("Level objects", "an attribute kind without a layout ends the read", strova::ELOG_WARNING);
      return false;
    }
    placeRecord(object);
  }
  return true;
}

void SceneObjectManager::LoadLevel(strova::io::IReadFile* file) {
  if (file) readRecords(file);
  // Creation waits until all records are placed, so one type can rely on the records of another
  // with a higher number. A null file still gets this far, with no records added.
  for (int t = 0; t < SCENE_OBJECT_TYPE_COUNT; ++t) m_handlers[t]->SceneObjCreate(CreatedFlag(t), t);
  ExtraBDAELoad();
}

void SceneObjectManager::SceneObjects_Update(int dt) {
  const int cars = ObjectWorld::Current().PlayerCount();
  for (int i = 0; i < cars; ++i) {
    RaceCar* car = ObjectWorld::Current().Player(i);
    if (i == 0) {
      for (int t = 1; t < SCENE_OBJECT_TYPE_COUNT; ++t)
        if (PLAYER_UPDATE_MASK & (1u << t)) m_handlers[t]->SceneObjUpdate(t, dt, car);
    } else {
      // The frame time is 0 so that the items' timers advance once per frame.
      for (int t = 8; t <= 12; ++t) m_handlers[t]->SceneObjUpdate(t, 0, car);
    }
  }
  SceneObjects_UpdateCull(dt);
}

void SceneObjectManager::SceneObjects_UpdateCull(int) {
  for (int t = 0; t < SCENE_OBJECT_TYPE_COUNT; ++t)
    if (IsCulled(t)) m_handlers[t]->SceneObjUpdateCull();
}

void SceneObjectManager::SceneObjects_Reset() {
  for (BaseSceneObject* handler : m_handlers) handler->SceneObjReset();
}

void SceneObjectManager::SceneObjects_Release() {
  // Can run again after an earlier release, as it does when the destructor follows one;
  // ExtraBDAEUnLoad leaves its slots null.
  for (BaseSceneObject* handler : m_handlers)
    if (handler) handler->SceneObjRelease();
  ExtraBDAEUnLoad();
}

// The level getters test this for null and then answer false or null.
const TrackObject* SceneObjectManager::levelRecord() const { return m_handlers[0]->SceneObjGetObject(0); }

bool SceneObjectManager::IsOppositeSideDriving() const {
  const TrackObject* level = levelRecord();
  return level && level->GetBool(4);
}

const char* SceneObjectManager::GetAmbiantSound() const {
  const TrackObject* level = levelRecord();
  return level ? level->GetString(2) : nullptr;
}

const char* SceneObjectManager::GetSkyTexture() const {
  const TrackObject* level = levelRecord();
  return level ? level->GetString(1) : nullptr;
}
