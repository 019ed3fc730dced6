// What the win and lose pages call of the game around them: the player's car and the
// others, the end cut-scenes of the scene object manager, the traffic, the per-event cash
// the scripts counted, the end screen of the HUD movie and the network's results. The
// default implementation answers from the game's own objects:
//
//   RaceEndWorld::Install(&recording);   // tests (nullptr: back to the game's)
//   RaceEndWorld::Current().ExtraActivate(3, position, heading);
//
// Render thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/quaternion.h"
#include "core/vector3d.h"
#include "swfcore/as/as_value.h"

class RaceCar;
namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

class RaceEndWorld {
 public:
  virtual ~RaceEndWorld() {}
  // The installed implementation, or the game's own when none is.
  static RaceEndWorld& Current();
  static void Install(RaceEndWorld* world);

  typedef std::vector<std::pair<std::string, swfcore::as_value>> Members;

  // The car: enabled again (its disabled flag cleared) and shown; its yaw (radians),
  // position and rotation; physics reset; control type; preview flag cleared; wheel
  // rotation speeds zeroed; mesh-visibility flag; the ground rotation follows the car.
  virtual void EnableAndShow(RaceCar* car);
  virtual float Yaw(RaceCar* car);
  virtual strova::core::vector3df Position(RaceCar* car);
  virtual strova::core::quaternion Rotation(RaceCar* car);
  virtual void ResetPhysicValues(RaceCar* car);
  virtual void SetControlType(RaceCar* car, int type);
  virtual void ClearPreview(RaceCar* car);
  virtual void StopWheels(RaceCar* car);
  virtual void SetMeshVisible(RaceCar* car, bool visible);
  virtual void UpdateGroundRotation(RaceCar* car);

  // TrackScene::GetNodesToHideAtEnd (the track scene's extra nodes, the level, "Extra.bdae"
  // and "NitroLine.bdae" scenes, the opponents' nodes), shown or hidden with their
  // children; the "NitroLine.bdae" scene alone.
  virtual void NodesToHideAtEnd(std::vector<strova::scene::ISceneNode*>& nodes);
  virtual void SetVisibleAll(strova::scene::ISceneNode* node, bool visible);
  virtual void HideNitroLine();

  // The scene object manager's end cut-scenes (slots 0 lose, 3 podium win, 4 win, 5
  // podium figures).
  virtual void ExtraActivate(int slot, const strova::core::vector3df& position, const strova::core::quaternion& rotation);
  virtual void ExtraDeactivate(int slot);
  virtual void ExtraLaunchCutSceneCam(int slot);
  virtual void ExtraLaunchCarAnim(int slot);
  virtual void ExtraLaunchAnim(int slot, const char* clip);
  virtual void ExtraChangeCam(int slot, const char* clip);
  virtual void ExtraUpdateCar(int slot, RaceCar* car, const strova::core::quaternion& rotation);

  // The traffic reset (the second time with the traffic switched off).
  virtual void ResetTraffic(bool on);
  // The cash the scripts counted for a scripted reward event (0 to 27) in this race.
  virtual int EventCash(int event);
  // The current profile's cash.
  virtual int ProfileCash();
  // The HUD movie's end screen: a new object of its player with these members passed to
  // "showEndScreen" on "hud.hud_movie_clip_controller"; false without the HUD movie.
  virtual bool ShowEndScreen(const Members& members);
  virtual bool HudLoaded();
  // IVideoDriver::removeUnused.
  virtual void RemoveUnusedResources();
};
