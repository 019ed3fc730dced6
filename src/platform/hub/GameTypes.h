// Small value types shared by the hub, the states and their neighbours.
#pragma once

// A menu number: a row of the menu table (0 names no menu).
enum eMenus : int {
  MENU_NONE = 0,
  MENU_INIT = 1,          // the initialisation state
  MENU_VIDEO = 2,         // the logo movie
  MENU_MAIN_FRONT_END = 4,
  MENU_FIRST_RACE = 24,   // the track preview of a race
};

// Race kinds 0 to 9 (the race flow gives them their meaning).
enum eRaceType : int {};

// The interface orientation reported by the platform.
enum eInterfaceOrient : int {};

class BaseState;
class GP_Base;
class BaseScene;
class Camera;
class GS_Race;
class RaceCar;
class PostEffects;

// The Flash side's records that states and pages pass along. The Flash wrapper names them
// VivozuVE::Event and swfcore::FlashFX::Data; they are these namespace-level records, so
// the shell needs nothing else of the Flash side. An event knows its character, its type
// (5 is a drag), the controller (touch) that caused it and whether someone handled it.
struct VivozuVEEvent {
  void* character;
  int type;
  int controller;
  bool handled;
};
namespace swfcore {
struct FlashFXData;
}
