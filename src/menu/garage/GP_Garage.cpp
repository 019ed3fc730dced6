/*
 * Runs the garage room and its close-up page, keeping nearly all lasting state in GarageManager.
 * The 3D load parks the cars, adds corner nodes and pick cubes, and saves the profile. Init then
 * applies the stored eye pose, hands floor and walls to the camera's collision, and gives the
 * walls the triangle selector that the visibility rays test. From then on each frame updates the
 * manager and stores the eye pose back into it. The close-up page works on the same manager, swaps
 * the viewed car on next and previous input, and empties a duplicate place before it returns to
 * the room.
 */
#include "menu/garage/GP_Garage.h"

#include <cstdio>
#include <cstring>

#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/render/SceneHelper.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/RayCastManager.h"
#include "menu/garage/GarageManager.h"
#include "platform/AppCallbacks.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/IMesh.h"
#include "scene/select/COctTreeTriangleSelector.h"
#include "swfcore/display/character.h"

using strova::core::vector3df;
using strova::scene::ISceneNode;

// The direction sent by the last pad press, kept so that a press without a direction can still
// stop a movement under way.
float GP_Garage::previousX = 0;
float GP_Garage::previousY = 0;

namespace {

enum { MENU_MAIN_REDIRECT = 3, MENU_GARAGE = 19, BUTTON_BACK = 41, GARAGE_MUSIC = 603, BACK_SOUND = 607 };

GarageManager* Garage() { return GarageManager::ManageInstance(false); }

ISceneNode* FindFromRoot(const char* name) {
  strova::scene::CSceneManager* smgr = Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
  return smgr ? smgr->getSceneNodeFromName(name, smgr->getRootSceneNode()) : nullptr;
}

ISceneNode* CameraNode() {
  Camera* camera = Game::GetCamera();
  return camera ? camera->GetCameraNode() : nullptr;
}

PlayerProfile* Profile() {
  ProfileManager* profiles = Game::GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

void SaveProfile() {
  if (ProfileManager* profiles = Game::GetProfileManager()) profiles->SaveCurrentProfile();
}

// Answers the position in the list, not the value, and takes the first match.
int FindIndex(const std::vector<int>& list, int value) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == value) return static_cast<int>(i);
  return -1;
}

// The saved placement: each profile entry whose car is still owned keeps its place. An
// entry whose place number is outside 1-9, or names a place taken already, is skipped;
// its car fills a free place afterwards. Taken owned cars are marked -1 (catalogue index
// 0 is a car). Answers how many were restored.
int RestoreSavedPlacement(GarageManager& garage, PlayerProfile& profile, std::vector<int>& work) {
  // Used without a null test, because ExecuteGPOn3DLoad calls this only when the car manager
  // exists.
  CarManager* cars = Game::GetCarMgr();
  int restored = 0;
  for (const PlayerProfile::GarageSlot& entry : profile.m_garage) {
    if (entry.carId == 0) continue;
    GarageManager::Slot* slot = garage.GetSlot(entry.slot);
    if (!slot || slot->car) continue;
    const int index = cars->GetCarIdxFromId(entry.carId);
    // An unknown car id must not reach the search: once a car is restored the list holds a -1, and
    // looking for -1 would find that used entry.
    const int at = index >= 0 ? FindIndex(work, index) : -1;
    if (at < 0) continue;
    garage.AddCarToGarage(entry.carId, entry.slot, false);
    work[at] = -1;
    ++restored;
  }
  return restored;
}

// Remaining cars go in list order to the free places in NodeOrder. With work {-1, 7, 2} and only
// place 1 taken, index 7 goes to place 2, index 2 to place 3, and the other places stay empty.
void FillFreePlaces(GarageManager& garage, std::vector<int>& work) {
  CarManager* cars = Game::GetCarMgr();
  for (int slot : GarageManager::NodeOrder) {
    if (garage.GetSlot(slot)->car) continue;
    for (int& index : work) {
      if (index < 0) continue;
      garage.AddCarToGarage(cars->GetCarInfo(index, 0), slot, false);
      // Marks the car as used, so the next free place takes another one.
      index = -1;
      break;
    }
  }
}

// Used when nothing could be restored. The owned car at position i goes to NodeOrder[i], so the
// fourth car (i = 3) stands on place 5 and is written to m_garage[4]. Owned cars beyond the ninth
// get no place.
void PlaceFirstOwnedCars(GarageManager& garage, PlayerProfile& profile) {
  CarManager* cars = Game::GetCarMgr();
  const std::vector<int>& owned = garage.GetOwnedCars();
  const size_t n = owned.size() < 9 ? owned.size() : 9;
  for (size_t i = 0; i < n; ++i) {
    const int slot = GarageManager::NodeOrder[i];
    const int id = cars->GetCarInfo(owned[i], 0);
    profile.m_garage[slot - 1].carId = id;
    profile.m_garage[slot - 1].slot = slot;
    garage.AddCarToGarage(id, slot, false);
  }
}

// Four corner nodes under each marker and a hidden pick cube at its place.
void MakePlaceNodes(GarageManager& garage) {
  strova::scene::CSceneManager* smgr = Game::s_pInstance->m_pSceneManager;
  static const float corners[GarageManager::CORNER_COUNT][2] = {{-150, 150}, {150, 150}, {150, -150}, {-150, -150}};
  static const float clear[4] = {0, 0, 0, 0};
  for (int m = 1; m <= GarageManager::SLOT_COUNT; ++m) {
    ISceneNode* marker = GetMarkerNode(m);
    if (!marker) continue;
    for (int k = 0; k < GarageManager::CORNER_COUNT; ++k) {
      char name[32];
      // GetRays looks the corners up by this same name pattern, such as "cube5_node_2" for place 5
      // and corner 2, so both must change together.
      std::snprintf(name, sizeof name, "cube%1d_node_%d", m, k);
      if (ISceneNode* corner = smgr->addSceneNode("empty", marker)) {
        corner->setName(name);
        // The corner is a child of the marker, so these offsets are relative to it: a square of
        // 300 by 300 units that turns and moves with the place.
        corner->setPosition(vector3df(corners[k][0], 0, corners[k][1]));
      }
    }
    // The cube is positioned from the marker's absolute position, which has to be brought up to
    // date before it is read.
    marker->updateAbsolutePosition(false);
    const strova::core::aabbox3df box(vector3df(-100, 0, -100), vector3df(100, 150, 100));
    ISceneNode* cube = SceneHelper::AddCube(marker->getAbsolutePosition(), vector3df(0, 0, 0), box, nullptr, clear);
    if (!cube) continue;
    char name[32];
    std::snprintf(name, sizeof name, "cube%1d_node", m);
    cube->setName(name);
    cube->updateAbsolutePosition(false);
    Game::GetRayCastMgr()->RegisterNodeForRaycasting(cube);
    // The cube is there for picking, not to be seen: GarageTouch tests it through the slot's
    // pointer. A place whose cube could not be made keeps a null pointer and is skipped by taps.
    cube->setVisible(false);
    garage.GetSlot(m)->cube = cube;
  }
}

}  // namespace

// Does its work once per InitGarage, which sets m_placeCars. Later loads return at once, so parked
// cars and cubes are not made twice.
void GP_Garage::ExecuteGPOn3DLoad() {
  GarageManager* garage = Garage();
  if (!garage->m_placeCars) return;
  garage->m_placeCars = false;
  // This pose is only stored here; ExecuteGPInit puts it on the camera. Without the node the
  // manager keeps the pose it had.
  if (ISceneNode* eye = FindFromRoot("eyelevel_node")) {
    garage->m_eyePosition = eye->getPosition();
    garage->m_eyeRotation = eye->getRotation();
  }
  PlayerProfile* profile = Profile();
  if (profile && Game::GetCarMgr()) {
    // A copy, because the placement steps overwrite used entries with -1 while the manager's owned
    // list must stay whole for later taps and swaps.
    std::vector<int> work = garage->GetOwnedCars();
    // One restored car is enough to keep the saved layout and fill around it. With none restored,
    // the layout is built afresh from the owned list.
    if (RestoreSavedPlacement(*garage, *profile, work) > 0)
      FillFreePlaces(*garage, work);
    else
      PlaceFirstOwnedCars(*garage, *profile);
  }
  MakePlaceNodes(*garage);
  // Placing the cars has changed the profile's garage table, so it is saved here.
  SaveProfile();
}

void GP_Garage::ExecuteGPInit() {
  GarageManager* garage = Garage();
  garage->m_pressSeen = false;  // a touch pressed in the menu before is not a tap here
  Camera* camera = Game::GetCamera();
  // The pose is the one from "eyelevel_node" or, after ExecuteGPUpdate has run, the last one the
  // player walked to.
  if (ISceneNode* eye = CameraNode()) {
    eye->setPosition(garage->m_eyePosition);
    eye->setRotation(garage->m_eyeRotation);
    eye->updateAbsolutePosition(false);
  }
  if (ISceneNode* floor = FindFromRoot("collisionfloor_node")) {
    if (camera)
      camera->AddCollisionAnimator(floor, floor->getName(), vector3df(10, 80, 10), vector3df(0, -9.81f, 0),
                                   vector3df(0, 80, 0), 0.005f);
    floor->setVisible(false);
  }
  if (ISceneNode* walls = FindFromRoot("collisionwalls_node")) {
    if (camera)
      camera->AddCollisionAnimator(walls, walls->getName(), vector3df(100, 80, 100), vector3df(0, 0, 0),
                                   vector3df(0, 0, 0), 0.005f);
    walls->setVisible(false);
    garage->m_wallsNode = walls;
    ISceneNode* meshNode = SceneHelper::GetMeshFromNode(walls);
    // The walls node itself serves when no separate mesh node is found below it.
    if (!meshNode) meshNode = walls;
    boost::intrusive_ptr<strova::scene::IMesh> mesh = SceneHelper::MeshOf(meshNode);
    if (mesh) {
      strova::scene::COctTreeTriangleSelector* selector = new strova::scene::COctTreeTriangleSelector(
          mesh.get(), meshNode, GarageManager::OCTREE_POLYS_PER_NODE, false);
      // The selector is built from meshNode but hung on the walls node, because RayHitsMesh asks
      // m_wallsNode for it.
      walls->setTriangleSelector(selector);
      // Gives up the reference that came with new, so that the selector does not outlive the
      // node's use of it.
      selector->drop();
    }
  }
  Game::GetSoundManager()->SetMusicTrack(GARAGE_MUSIC);
  // Comes last because it needs the eye pose and the walls' selector set above; without a selector
  // no ray counts as blocked.
  garage->UpdateVisibility();
}

void GP_Garage::ExecuteGPUpdate(int dt) {
  GarageManager* garage = Garage();
  garage->GarageUpdate(dt);
  if (ISceneNode* eye = CameraNode()) {
    // Refreshed after the manager's update, so the stored pose is that of the current frame.
    eye->updateAbsolutePosition(false);
    garage->m_eyePosition = eye->getAbsolutePosition();
    garage->m_eyeRotation = eye->getRotation();
  }
}

void GP_Garage::ExecuteSetGameData(const char* title, swfcore::FlashFXData&) {
  if (!title) return;
  FlashDataBase* db = Game::GetFlashDB();
  Camera* camera = Game::GetCamera();
  // Finds the label's index in DB_LABELS and reads the number stored under it; a label that is not
  // in the table gives 0.
  auto label = [db](const char* name) {
    for (int i = 0; i < DB_LABEL_COUNT; ++i)
      if (std::strcmp(BaseFlashDataBase::DB_LABELS[i], name) == 0) return db->ReadFromDBDouble(i);
    return 0.0;
  };
  if (std::strcmp(title, "FPV_move") == 0) {
    if (camera) camera->SetCursorMove(static_cast<int>(label("xDelta")), static_cast<int>(label("yDelta")));
  } else if (std::strcmp(title, "joystic") == 0) {
    if (camera) camera->SetMoveFactor(static_cast<float>(label("joysticX")), static_cast<float>(label("joysticY")));
  } else if (std::strcmp(title, "buttonClick") == 0 && db->GetDataID(DB_BUTTON_CLICK) == BUTTON_BACK) {
    // Clearing comes first: it saves the profile and frees cars and cubes while the manager is
    // still in use. ManageInstance(true) therefore stays the last call.
    Garage()->ClearGarage();
    Game::SetCurrentMenu(eMenus(MENU_MAIN_REDIRECT), false);
    GarageManager::ManageInstance(true);
  }
}

void GP_Garage::ExecuteTouch(eTouchEvents event, int x, int y, int id) { Garage()->GarageTouch(event, x, y, id); }

void GP_Garage::ExecuteGamePad(eGamePadActions kind, int) {
  Camera* camera = Game::GetCamera();
  if (kind == GAMEPAD_ACTION_RELEASED) {
    if (camera) camera->SetMoveFactor(0, 0);
    return;
  }
  if (kind != GAMEPAD_ACTION_PRESSED || !Game::s_pInstance) return;
  const unsigned w = static_cast<unsigned>(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_PRESSED, 0));
  float x = 0, y = 0;
  // Only the exact values 1, 2, 4 and 8 steer. Any other value, for example 5, falls to the
  // default and leaves both axes at 0.
  switch (w) {
    case 1: y = -1; break;
    case 2: y = 1; break;
    case 4: x = -1; break;
    case 8: x = 1; break;
    default: break;
  }
  // After a press of 8 the stored direction is (1, 0), so a following press without a direction
  // still sends one (0, 0). Repeating it sends nothing, because the stored direction is then zero
  // too.
  if ((x != 0 || y != 0 || previousX != 0 || previousY != 0) && camera) camera->SetMoveFactor(x, y);
  previousX = x;
  previousY = y;
}

void GP_Garage::GetListOfAvailableSlots(std::vector<int>& slots) {
  slots.clear();
  GarageManager* garage = Garage();
  for (int slot = 1; slot <= GarageManager::SLOT_COUNT; ++slot)
    if (!garage->GetSlot(slot)->car) slots.push_back(slot);
}

// The back key is handled here before GarageUpdate can see it, since that method would clear the
// whole garage and go to the main menu instead of back to the room.
void GP_GarageCarView::ExecuteGPUpdate(int dt) {
  GarageManager* garage = Garage();
  if (!isBackKeyPressed()) {
    garage->GarageUpdate(dt);
    return;
  }
  Game::GetSoundManager()->Play2D(BACK_SOUND, false, 0, false);
  // A swap may have left the viewed car standing on a second place as well; that other copy is
  // removed before the room is shown.
  garage->ClearSlot();
  Game::SetCurrentMenu(eMenus(MENU_GARAGE), false);
  // Visibility is worked out anew first, because the loop below updates just the cars that are
  // shown.
  garage->UpdateVisibility();
  for (int slot = 1; slot <= GarageManager::SLOT_COUNT; ++slot) {
    RaceCar* car = garage->GetSlot(slot)->car;
    if (car && car->m_node && car->m_node->isVisible()) car->GraphicUpdate(0);
  }
}

void GP_GarageCarView::ExecuteSetGameData(const char* title, swfcore::FlashFXData&) {
  if (!title || std::strcmp(title, "buttonClick") != 0) return;
  if (Game::GetFlashDB()->GetDataID(DB_BUTTON_CLICK) != BUTTON_BACK) return;
  Garage()->ClearSlot();
  Game::SetCurrentMenu(eMenus(MENU_GARAGE), false);
}

namespace {

// The wait counts from the tap that opened the close-up, not from the last swap. Opened at 5000
// ms, a swap at 5999 is ignored and one at 6000 goes through.
void SwapWhenReady(bool next) {
  GarageManager* garage = Garage();
  if (!garage->GetLastSelectedCar() || !Game::s_pInstance) return;
  if (Game::s_pInstance->GetTime() - garage->m_clickTime < GP_GarageCarView::SWAP_DELAY_MS) return;
  garage->ReplaceCar(next);
}

}  // namespace

void GP_GarageCarView::ExecuteFlashEvent(VivozuVEEvent& event) {
  if (event.type != 2 || !event.character) return;
  const char* name = static_cast<swfcore::character*>(event.character)->get_name().c_str();
  if (std::strcmp(name, "btn_previous_vehicle") == 0)
    SwapWhenReady(false);
  else if (std::strcmp(name, "btn_next_vehicle") == 0)
    SwapWhenReady(true);
}

void GP_GarageCarView::ExecuteGamePad(eGamePadActions kind, int) {
  // Acts on the release, so holding a direction down does not run through the cars.
  if (kind != GAMEPAD_ACTION_RELEASED || !Game::s_pInstance) return;
  const unsigned w = static_cast<unsigned>(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_RELEASED, 0));
  if (w == 4)
    SwapWhenReady(false);
  else if (w == 8)
    SwapWhenReady(true);
}
