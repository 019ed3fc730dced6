// The scene objects of the menu scenes that can be tapped: each with its node name, a
// marker that switches the ray test to its low-resolution mode, and the callback that a
// tap on it gets. The menu table picks a row of aSOConfigData per menu: the four slots of
// that row name rows of aSelectableObjData (0 an empty slot).
#pragma once

#include "platform/input/TouchScreen.h"

enum { SELECTABLE_OBJECT_COUNT = 5, SO_CONFIG_COUNT = 3, SO_CONFIG_SLOTS = 4 };

struct sSelectableObject;
// The tap callback; its answer is the menu scene's answer to the touch.
typedef bool (*SelectableObjectCallback)(const TouchEvent& event, sSelectableObject* object);

struct sSelectableObject {
  const char* nodeName;
  const char* lowResMarker;  // only tested for null
  SelectableObjectCallback callback;
};

struct sOnTouchEventCallbackList {
  // Does nothing.
  static bool OnClickLog(const TouchEvent& event, sSelectableObject* object);
};

extern sSelectableObject aSelectableObjData[SELECTABLE_OBJECT_COUNT];
extern const int aSOConfigData[SO_CONFIG_COUNT][SO_CONFIG_SLOTS];
