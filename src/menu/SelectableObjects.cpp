#include "menu/SelectableObjects.h"

namespace {

// The node of the console's Flash screen mesh, as the Flash object table names it.
const char kFlashScreenConsoleNode[] = "MenuFlashScreenConsole_node";

}  // namespace

bool sOnTouchEventCallbackList::OnClickLog(const TouchEvent&, sSelectableObject*) { return false; }

sSelectableObject aSelectableObjData[SELECTABLE_OBJECT_COUNT] = {
    {nullptr, nullptr, nullptr},
    {"SelectableMenuCar", "LowRes", sOnTouchEventCallbackList::OnClickLog},
    {"Modern_GlassTopTable_node", nullptr, sOnTouchEventCallbackList::OnClickLog},
    {"Console_node", nullptr, sOnTouchEventCallbackList::OnClickLog},
    {kFlashScreenConsoleNode, nullptr, sOnTouchEventCallbackList::OnClickLog},
};

const int aSOConfigData[SO_CONFIG_COUNT][SO_CONFIG_SLOTS] = {
    {0, 0, 0, 0},
    {1, 0, 0, 0},
    {2, 3, 4, 0},
};
