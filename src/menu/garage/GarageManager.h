// The garage: the 3D room "NewGarage.bdae" where the player's owned cars stand on nine
// parking places. The manager keeps which car stands where (mirrored in the profile's
// garage table), the pick cube of each place, the wall mesh that hides cars from the
// eye, the car shown in the close-up and the eye pose carried between the two pages.
//
//   GarageManager* garage = GarageManager::ManageInstance(false);
//   garage->InitGarage();                 // owned cars; the next 3D load parks them
//   ...menu 19: GP_Garage, menu 20: GP_GarageCarView...
//   garage->GarageUpdate(dt);             // back key, visibility, car updates
//   garage->ClearGarage();                // saves the profile, frees cars and cubes
//
// Render thread only.
#pragma once

#include <vector>

#include "core/line3d.h"
#include "core/quaternion.h"
#include "core/vector3d.h"
#include "platform/hub/Singleton.h"
#include "platform/input/TouchScreen.h"

class RaceCar;
namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

class GarageManager : public Singleton<GarageManager> {
 public:
  typedef strova::scene::ISceneNode ISceneNode;
  enum { SLOT_COUNT = 9, OCTREE_POLYS_PER_NODE = 128, CORNER_COUNT = 4 };
  // The order in which the places are filled.
  static const int NodeOrder[SLOT_COUNT];

  struct Slot {
    RaceCar* car = nullptr;  // owned
    ISceneNode* cube = nullptr;
  };

  // Builds the car of a catalogue index for a place; tests may put their own maker.
  typedef RaceCar* (*CarBuilder)(int carIndex);
  static void SetCarBuilder(CarBuilder builder);  // null: the real garage car

  GarageManager();
  ~GarageManager() override;

  void InitGarage();
  const std::vector<int>& GetOwnedCars() const { return m_ownedCars; }
  // The first place 1-9 whose profile entry holds the car id, not the excluded one; 0 none.
  int GetCarSlot(int carId, int excludedSlot) const;
  void AddCarToGarage(int carId, int slot, bool unused);
  void ClearSlot();
  void ClearGarage();
  RaceCar* GetLastSelectedCar() const { return m_lastSelectedCar; }
  void SetLastSelectedCar(RaceCar* car) { m_lastSelectedCar = car; }

  bool RayHitsMesh(const strova::core::line3df& line);
  void GetRays(int slot, std::vector<strova::core::line3df>& rays);
  bool IsSlotInView(int slot, ISceneNode* unused, bool useDistance);
  void UpdateVisibility();
  void GarageUpdate(int dt);
  void ClickedCar(int slot, RaceCar* car, bool again);
  void ClickedEmptySlot(int slot, ISceneNode* cube);
  void GarageTouch(eTouchEvents event, int x, int y, int id);
  void ReplaceCar(bool next);

  // The place's entry (slot 1-9); null outside.
  Slot* GetSlot(int slot);
  // The catalogue id (info field 0) of a car.
  static int CarId(const RaceCar* car);

  std::vector<strova::core::line3df> m_rays;
  int m_selectedSlot;
  ISceneNode* m_wallsNode;
  Slot m_slots[SLOT_COUNT];
  std::vector<int> m_ownedCars;
  RaceCar* m_lastSelectedCar;
  int m_viewedSlot;
  bool m_placeCars;
  strova::core::vector3d<float> m_eyePosition;
  strova::core::quaternion m_eyeRotation;
  int m_duplicateSlot;
  int m_clickTime;
  // A press was seen since the garage page opened: only then does a release tap a place.
  // The platform hands a release over again on the next frame, to whichever page is
  // current then, and the garage's first frame has no drawn view to cast it through.
  bool m_pressSeen;

 private:
  void DestroySlotCar(int slot);
};

strova::scene::ISceneNode* GetMarkerNode(int slot);
strova::scene::ISceneNode* GetCubeNode(int slot);
// The close-up menu's car values: "set_car_stats" and "setCareerStuff" on Flash file 6.
void SendDataToFlash(int carIndex);
