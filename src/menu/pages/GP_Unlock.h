// The unlock page (menu 37): the queued unlocked items one at a time. A new car turns in
// the small scene "unlock.bdae" drawn inside the movie's "RenderUnlockedCar"; kits,
// decals, events, cups, sponsors and tracks show their names. Each "next" shows the
// following item; after the last the page goes on to the next-event or retry page.
//
//   page->ExecuteGPInit();           // scene, camera, one light, the first item
//   page->ExecuteGPUpdate(dt);       // the car's own voice once the intro voice ends
#pragma once

#include "platform/state/GP_Base.h"

class RaceCar;
struct UnlockInfos;
namespace swfcore {
struct render_state;
}
namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

class GP_Unlock : public GP_Base {
 public:
  enum { FLASH_UNLOCK = 14, ENTER = 32768 };
  GP_Unlock();
  ~GP_Unlock() override;
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
  void ExecuteGPClose() override;

  bool SendNextUnlock(const UnlockInfos* item);
  static void RenderUnlockedCar(swfcore::render_state& state, void* page);
  // This page's voice generator (getRand over the file's g_nRandomSeed).
  static void SetRandomSeed(unsigned seed);
  static unsigned GetRandomSeed();
  // Builds the shown car of a catalogue index; tests may put their own maker.
  typedef RaceCar* (*CarBuilder)(int carIndex);
  static void SetCarBuilder(CarBuilder builder);  // null: the real car
  // Where the page's sounds go (SoundManager::Play2D(sound, false, 0, false) unless a test
  // listens); null puts the sound manager back.
  typedef void (*SoundPlayer)(int sound);
  static void SetSoundPlayer(SoundPlayer player);

  float m_carPosition[3];
  float m_carRotation[3];
  strova::scene::ISceneNode* m_sceneNode;
  RaceCar* m_car;

 private:
  void Next();
  void SendCar(int carId, void* object);
};
