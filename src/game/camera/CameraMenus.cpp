/*
 * Looks up a menu's race kind and camera row through a replaceable table, whose replacement the
 * caller owns and must keep alive.
 */
#include "game/camera/CameraMenus.h"

#include "menu/MenuData.h"

int CameraMenuTable::RaceKind(int menu) { return GetMenuData(menu).racePhase; }

int CameraMenuTable::CameraRow(int menu) { return GetMenuData(menu).cameraRow; }

namespace {

CameraMenuTable s_gameTable;
CameraMenuTable* s_table = &s_gameTable;

}  // namespace

CameraMenuTable& CameraMenus() { return *s_table; }

void SetCameraMenus(CameraMenuTable* table) { s_table = table ? table : &s_gameTable; }
