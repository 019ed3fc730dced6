/*
 * Presents the items unlocked by the last race one at a time, each with its text, sound and, for a
 * car, a 3D view. ExecuteGPInit builds the room, sorts the queue and sends the first item; Next
 * sends the following ones and leaves for menu 38 or 39 once the queue is empty. SendNextUnlock
 * fills the data base and an ActionScript object before it calls the movie, and its callers pop
 * the item only after it reports success. The page owns m_car: SendCar replaces it,
 * RenderUnlockedCar draws it from inside the movie's display, and closing the page deletes it.
 */
#include "menu/pages/GP_Unlock.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "IDevice.h"
#include "collada/nodes/CCameraSceneNode.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/career/UnlockManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/SceneHelper.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "platform/hub/Game.h"
#include "platform/hub/GameHeader.h"
#include "scene/nodes/CLightSceneNode.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/as_value.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "video/driver/IVideoDriver.h"

using strova::core::vector3df;
using swfcore::as_value;

namespace {

// The car statistics take five labels in a row from DB_CAR_STAT_1, 102 to 106, so nothing else may
// be placed below 107.
enum {
  DB_UNLOCK_TYPE = 99, DB_UNLOCK_ICON = 100, DB_CAR_NAME = 101, DB_CAR_STAT_1 = 102, DB_CAREER_CASH = 107,
  DB_CAR_PRICE = 108, DB_BUY_NOW = 109, DB_TUNING_KIT_NAME = 110, DB_DECAL_NAME = 111, DB_EVENT_NAME = 112,
  DB_CUP_NAME = 113, DB_SPONSOR_NAME = 114, DB_MAP_NAME = 115,
};
// The order matters: these numbers are compared with the unlock's type, and that type is also
// written to the data base as it is.
enum { KIND_CAR, KIND_TUNING_KIT, KIND_DECAL, KIND_EVENT, KIND_CUP, KIND_SPONSOR, KIND_TRACK };
// The later car voices are five consecutive ids, 186 to 190, directly below the decal voice 191.
// Raising the count would run into it.
enum { SOUND_SCREEN = 625, VOICE_FIRST_CAR = 98, VOICE_CAR = 186, VOICE_CAR_COUNT = 5, VOICE_FIRST_KIT = 100,
       VOICE_KIT = 192, VOICE_FIRST_DECAL = 99, VOICE_DECAL = 191, VOICE_OWN_CAR = 212 };

RaceCar* BuildShownCar(int carIndex) {
  return new RaceCar(carIndex, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr);
}
GP_Unlock::CarBuilder s_builder = BuildShownCar;

FlashDataBase* DB() { return Game::GetFlashDB(); }

PlayerProfile* Profile() {
  ProfileManager* profiles = Game::GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

const char* Text(int id) {
  StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

FlashFXHandler* Movie(int file) {
  T_SWFManager* swf = Game::GetSWFMgr();
  return swf ? swf->GetFxByByFlashFile(file) : nullptr;
}

void PlayOnManager(int sound) { Game::GetSoundManager()->Play2D(sound, false, 0, false); }
GP_Unlock::SoundPlayer s_player = PlayOnManager;

void Play(int sound) { s_player(sound); }

// The first voice of a kind, or once it was played its later one.
void Voice(int first, int later) {
  PlayerProfile* profile = Profile();
  if (profile && profile->PlayedVFX(first)) {
    Play(later);
    return;
  }
  // The first voice is recorded in the profile as it plays. Without a profile nothing can be
  // recorded, so the first voice plays every time.
  Play(first);
  if (profile) profile->SetPlayedVFX(first);
}

void Set(swfcore::as_object* object, const char* name, const as_value& value) {
  if (object) object->set_member(swfcore::bx_stringi(name), value);
}

std::string Money(int value) {
  char text[64];
  FormatMoney(value, text, sizeof text, 2);
  return text;
}

std::string TuningValue(int type, float value) {
  // Starts as an empty string, so a missing tuning manager yields an empty text and not stray
  // bytes.
  char text[64] = "";
  if (TuningManager* tuning = Game::GetTuningManager()) tuning->GetTuningValueWithUnit(type, value, text, sizeof text);
  return text;
}

}  // namespace

void GP_Unlock::SetRandomSeed(unsigned seed) { g_nRandomSeed = seed; }
unsigned GP_Unlock::GetRandomSeed() { return g_nRandomSeed; }
// Null restores the default, so the pointer can be called without a test; SetSoundPlayer keeps the
// same rule.
void GP_Unlock::SetCarBuilder(CarBuilder builder) { s_builder = builder ? builder : BuildShownCar; }
void GP_Unlock::SetSoundPlayer(SoundPlayer player) { s_player = player ? player : PlayOnManager; }

GP_Unlock::GP_Unlock()
    : m_carPosition{146, 41, 340}, m_carRotation{0.07f, 1.082f, 0}, m_sceneNode(nullptr), m_car(nullptr) {}

GP_Unlock::~GP_Unlock() { delete m_car; }

void GP_Unlock::ExecuteGPInit() {
  CustomSceneManager* smgr = GetCustomSceneManager();
  if (smgr) {
    // The parent keeps the scene; the page only points at it.
    m_sceneNode = smgr->SceneMng_Construct(nullptr, "unlock.bdae", true);
    if (m_sceneNode) m_sceneNode->drop();
    strova::scene::ISceneNode* root = smgr->getRootSceneNode();
    // Null when the scene did not load a camera; the cast further down then fails and the active
    // camera stays as it was.
    strova::scene::ISceneNode* camera = smgr->getSceneNodeFromType(strova::collada::CCameraSceneNode::Type, root);
    // The lights already in the scene are removed before the page's own one is added; in the other
    // order the new light would be removed too.
    SceneHelper::RemoveChildNodeType(root, strova::scene::ESNT_LIGHT);
    auto* light = new strova::scene::CLightSceneNode(-1, vector3df(0, 0, 0), strova::video::SColorf(1, 1, 1, 1), 100000);
    root->addChild(light);
    strova::video::CLight& data = *light->getLight();
    data.Type = strova::video::ELT_DIRECTIONAL;
    data.AmbientColor = strova::video::SColorf(1, 1, 1, 1);
    data.SpecularColor = strova::video::SColorf(0, 0, 0, 0);
    data.Attenuation = vector3df(1, 0, 0);
    // The root holds its own reference after addChild, so the creator's is given up here, once the
    // light's data has been filled in.
    light->drop();
    if (auto* active = dynamic_cast<strova::scene::ICameraSceneNode*>(camera)) smgr->setActiveCamera(active);
  }
  UnlockManager* unlocks = UnlockManager::ManageInstance(false);
  unlocks->SortUnlockedItem();
  // The item is looked at first and popped after it was sent. With an empty queue the pointer is
  // null, nothing is sent and nothing is popped.
  if (SendNextUnlock(unlocks->GetFirstUnlock())) unlocks->PopFirstUnlock();
}

void GP_Unlock::SendCar(int carId, void* target) {
  swfcore::as_object* object = static_cast<swfcore::as_object*>(target);
  CarManager* cars = Game::GetCarMgr();
  FlashDataBase* db = DB();
  if (FlashFXHandler* movie = Movie(FLASH_UNLOCK)) movie->RegisterDisplayCallback("RenderUnlockedCar", RenderUnlockedCar, this);
  const int idx = cars->GetCarIdxFromId(carId);
  char name[128];
  std::snprintf(name, sizeof name, "%s %s", cars->GetCarString(idx, 1, 0), cars->GetCarString(idx, 1, 1));
  db->WriteToDB<const char*>(DB_CAR_NAME, name);
  // Catalogue fields in display order. The third, field 30, goes to label 104 and to the member
  // "value3".
  const int statFields[4] = {27, 26, 30, 29};
  for (int i = 0; i < 4; ++i) {
    const int value = cars->GetCarInfo(idx, statFields[i]);
    db->WriteToDB<int>(DB_CAR_STAT_1 + i, value);
    Set(object, ("value" + std::to_string(i + 1)).c_str(), as_value(value));
  }
  db->WriteToDB<int>(DB_CAR_STAT_1 + 4, 0);
  db->WriteToDB<bool>(DB_BUY_NOW, true);
  Set(object, "title1", as_value(Text(0x60115)));
  PlayerProfile* profile = Profile();
  // Unit 1 selects miles, which changes both the speed range in the title and the unit text added
  // to it.
  const bool miles = profile && profile->GetUnitUsed() == 1;
  char title2[64];
  std::snprintf(title2, sizeof title2, "%s", miles ? "0 - 60" : "0 - 100");
  FormatAddUnit(title2, sizeof title2, miles ? 0x600cb : 0x600ca);
  Set(object, "title2", as_value(title2));
  Set(object, "title3", as_value(Text(0x60117)));
  Set(object, "title4", as_value(Text(0x60116)));
  // Each string belongs to the title of the same number. Fields 32 and 36 are divided by 100, so a
  // stored 450 is formatted as 4.5, while fields 33 and 35 are taken whole.
  Set(object, "string1", as_value(TuningValue(1, static_cast<float>(cars->GetCarInfo(idx, 33))).c_str()));
  Set(object, "string2", as_value(TuningValue(0, cars->GetCarInfo(idx, 32) / 100.0f).c_str()));
  Set(object, "string3", as_value(TuningValue(4, cars->GetCarInfo(idx, 36) / 100.0f).c_str()));
  Set(object, "string4", as_value(TuningValue(3, static_cast<float>(cars->GetCarInfo(idx, 35))).c_str()));
  Set(object, "generalTitle", as_value(Text(0x9000a)));
  db->WriteToDB<const char*>(DB_CAR_PRICE, Money(cars->GetCarInfo(idx, 5)).c_str());
  // The previous car goes before the next is built, so the page holds one car at most. An unknown
  // car id leaves m_car null, and the screen then shows the texts without a model.
  delete m_car;
  m_car = idx >= 0 ? s_builder(idx) : nullptr;
  if (m_car && m_car->m_node) {
    if (m_sceneNode) m_sceneNode->addChild(m_car->m_node);
    DisplayCarDriver(m_car, false);
    m_car->UpdateMeshes(0);
    m_car->m_node->setVisible(true);
  }
  // Written out instead of using Voice because the later voice is drawn at random from five.
  if (profile && profile->PlayedVFX(VOICE_FIRST_CAR)) {
    Play(VOICE_CAR + getRand(0, VOICE_CAR_COUNT - 1));
  } else {
    Play(VOICE_FIRST_CAR);
    if (profile) profile->SetPlayedVFX(VOICE_FIRST_CAR);
  }
}

bool GP_Unlock::SendNextUnlock(const UnlockInfos* item) {
  if (!item) return false;
  FlashFXHandler* movie = Movie(FLASH_UNLOCK);
  swfcore::player* owner = movie && movie->GetRoot() ? movie->GetPlayer() : nullptr;
  // The holder keeps the object alive until the call to the movie at the end. SendCar is the one
  // that fills it; other kinds pass it on empty.
  as_value holder(new (swf::MEMHINT_DEFAULT) swfcore::as_object(owner));
  swfcore::as_object* object = holder.to_object();
  FlashDataBase* db = DB();
  // Copied, so the rest of the method does not depend on the queue's entry.
  const UnlockInfos shown = *item;
  // A cup with id -1 has no details: the type and name labels are left untouched, but the sound,
  // the cash and the screen call still follow.
  if (!(shown.type == KIND_CUP && shown.id == -1)) {
    db->WriteToDB<int>(DB_UNLOCK_TYPE, shown.type);
    switch (shown.type) {
      case KIND_CAR: SendCar(shown.id, object); break;
      case KIND_TUNING_KIT:
        db->WriteToDB<const char*>(DB_TUNING_KIT_NAME, Text(0x90005));
        // Icons here count from 1, so kit 0 uses icon 1. Cups and sponsors add 1 too; a track's id
        // is used as it is.
        db->WriteToDB<int>(DB_UNLOCK_ICON, shown.id + 1);
        Voice(VOICE_FIRST_KIT, VOICE_KIT);
        break;
      case KIND_DECAL:
        db->WriteToDB<const char*>(DB_DECAL_NAME, Text(0x90004));
        Voice(VOICE_FIRST_DECAL, VOICE_DECAL);
        break;
      case KIND_EVENT:
        // Ids 0 and 1 are the ones with a text; for others the label keeps what it had.
        if (shown.id == 0 || shown.id == 1) db->WriteToDB<const char*>(DB_EVENT_NAME, Text(shown.id == 0 ? 0x90000 : 0x90001));
        break;
      case KIND_CUP: {
        CareerManager* career = Game::GetCareerMgr();
        db->WriteToDB<const char*>(DB_CUP_NAME, Text(career->GetCupNameID(career->GetCupIndexByID(shown.id))));
        db->WriteToDB<int>(DB_UNLOCK_ICON, shown.id + 1);
        break;
      }
      case KIND_SPONSOR:
        db->WriteToDB<const char*>(DB_SPONSOR_NAME, "");
        db->WriteToDB<int>(DB_UNLOCK_ICON, shown.id + 1);
        break;
      case KIND_TRACK: {
        TrackManager* tracks = Game::GetTrackMgr();
        // Goes from track id to index to catalogue field 0, and that field selects the name.
        db->WriteToDB<const char*>(DB_MAP_NAME,
                                   TrackNameText(tracks->GetTrackInfo(tracks->GetTrackIdxFromId(shown.id), 0)));
        db->WriteToDB<int>(DB_UNLOCK_ICON, shown.id);
        break;
      }
      default: break;
    }
  }
  Play(SOUND_SCREEN);
  PlayerProfile* profile = Profile();
  db->WriteToDB<const char*>(DB_CAREER_CASH, Money(profile ? static_cast<int>(profile->m_cash) : 0).c_str());
  // Comes last, when the labels and the object's members are filled in. The method reports success
  // even without a movie, so the item is still popped and the queue keeps moving.
  if (movie) movie->InvokeASCallback("screen", "init_unlockables_screen", &holder, 1);
  return true;
}

// Called by the movie in the middle of its own display, with the page as user data. The movie's
// display is ended before the 3D draw and begun again afterwards; both calls hang on the same test
// of root, so they stay paired.
void GP_Unlock::RenderUnlockedCar(swfcore::render_state&, void* user) {
  GP_Unlock* self = static_cast<GP_Unlock*>(user);
  FlashFXHandler* movie = Movie(FLASH_UNLOCK);
  swfcore::root* root = movie ? movie->GetRoot() : nullptr;
  strova::video::IVideoDriver* driver = GetGameDriver();
  CustomSceneManager* smgr = GetCustomSceneManager();
  if (root) root->end_display();
  if (driver) driver->clearBuffers(2);
  if (self && self->m_car && self->m_car->m_node && smgr) {
    strova::scene::ISceneNode* node = self->m_car->m_node;
    node->setVisible(true);
    node->setPosition(vector3df(self->m_carPosition[0], self->m_carPosition[1], self->m_carPosition[2]));
    strova::core::quaternion turn(vector3df(self->m_carRotation[0], self->m_carRotation[1], self->m_carRotation[2]));
    turn.normalize();
    node->setRotation(turn);
    // Brings the node's absolute transform up to date with the position and rotation just set,
    // before the draw uses it.
    node->updateAbsolutePosition(true);
    // The manager keeps its draw lists for every other draw and the frame's own draw of
    // the room, with the car hidden, may be the one that filled them: the car's showing
    // and hiding each make the next draw list the nodes again.
    smgr->notifyVisibilityChanged();
    smgr->drawAll(nullptr, false, false);
    // Hidden again, so the frame's ordinary draw of the room does not show the car a second time.
    node->setVisible(false);
    smgr->notifyVisibilityChanged();
  }
  if (root) root->begin_display();
}

void GP_Unlock::ExecuteGPUpdate(int) {
  SoundManager* sound = Game::GetSoundManager();
  // The car's own voice waits until the unlock voice has ended, whichever of the six ids was used,
  // so the two do not overlap.
  if (sound->IsSoundPlaying(VOICE_FIRST_CAR, -1)) return;
  for (int i = 0; i < VOICE_CAR_COUNT; ++i)
    if (sound->IsSoundPlaying(VOICE_CAR + i, -1)) return;
  PlayerProfile* profile = Profile();
  if (!m_car || !profile) return;
  // Each car has its own id above 212: a car whose field 0 is 3 uses voice 215. The profile
  // records it, so it plays once per profile and not on every update.
  const int voice = VOICE_OWN_CAR + Game::GetCarMgr()->GetCarInfo(m_car->BaseCar::m_carIndex, 0);
  if (profile->PlayedVFX(voice)) return;
  Play(voice);
  profile->SetPlayedVFX(voice);
}

void GP_Unlock::Next() {
  UnlockManager* unlocks = UnlockManager::ManageInstance(false);
  if (SendNextUnlock(unlocks->GetFirstUnlock())) {
    unlocks->PopFirstUnlock();
    return;
  }
  int cup = -1;
  // The queue is empty here: menu 38 if the career has a next event, otherwise 39.
  Game::SetCurrentMenu(eMenus(Game::GetCareerMgr()->GetNextEvent(cup, true) != -1 ? 38 : 39), false);
}

void GP_Unlock::ExecuteSetGameData(const char* title, swfcore::FlashFXData&) {
  if (!title || std::strcmp(title, "buttonClick") != 0) return;
  const int id = DB()->GetDataID(DB_BUTTON_CLICK);
  if (id < 0 || id >= DB_STRINGDATA_COUNT) return;
  const char* button = BaseFlashDataBase::STRINGDATA[id];
  if (std::strcmp(button, "btn_next") == 0) {
    Next();
  } else if (std::strcmp(button, "btn_buy") == 0) {
    PlayerProfile* profile = Profile();
    // The cash goes to Flash file 12, the result page's movie, as a plain number without the Money
    // formatting.
    const std::string cash = SceneHelper::IntToStr(profile ? profile->m_cash : 0);
    as_value arg(cash.c_str());
    if (T_SWFManager* swf = Game::GetSWFMgr()) swf->SWFInvokeASCallback(12, "screen", "new_career_total", &arg, 1);
  } else if (std::strcmp(button, "btn_back_to_main") == 0) {
    Game::SetCurrentMenu(eMenus(3), false);
  }
}

void GP_Unlock::ExecuteGamePad(eGamePadActions, int) {
  if (Game::s_pInstance && Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_RELEASED, 0) == ENTER) Next();
}

void GP_Unlock::ExecuteGPClose() {
  delete m_car;
  // Null matters after the delete: the movie may still hold the render callback with this page,
  // which tests m_car, and the destructor deletes it again.
  m_car = nullptr;
}
