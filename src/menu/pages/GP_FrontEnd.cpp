/*
 * Gives the small front-end pages their behaviour, mostly one reaction each: an event, key or
 * finished camera flight moves the game to another menu by number. The main and information pages
 * also show or hide a movie clip according to the current language. The pages reach the movies
 * through Movie, which may give null, so they test it before use.
 */
#include "menu/pages/GP_FrontEnd.h"

#include <cstring>

#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/scene/TrackScene.h"
#include "menu/StringManager.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/FrontEndNatives.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/display/character.h"

namespace {

enum { FILE_MAIN = 1, FILE_INFO = 21, MENU_RACE = 24, MENU_41 = 41 };

FlashFXHandler* Movie(int file) {
  T_SWFManager* swf = Game::GetSWFMgr();
  return swf ? swf->GetFxByByFlashFile(file) : nullptr;
}

const char* EventName(const VivozuVEEvent& event) {
  // An event without a character gets an empty name, so comparing it is possible and matches no
  // button.
  return event.character ? static_cast<swfcore::character*>(event.character)->get_name().c_str() : "";
}

}  // namespace

int FrontEndLanguage() {
  return StringManager::s_pStringManagerInstance ? StringManager::s_pStringManagerInstance->m_language : 0;
}

void GP_Main::ExecuteGPInit() {
  if (FlashFXHandler* movie = Movie(FILE_MAIN)) movie->SetVisible("mc_coreen_stuff", FrontEndLanguage() == LANGUAGE_KOREAN);
}

void GP_Main::ExecuteFlashEvent(VivozuVEEvent& event) {
  if (std::strcmp(EventName(event), "btn_to_buy") != 0) return;
  BaseState* state = Game::GetCurrentState();
  // Marks the buy button's event handled when there is no current state or it has no car;
  // otherwise the flag stays as it came.
  if (!state || !state->m_pCurrentCar) event.handled = true;
}

void GP_Main::ExecuteGamePad(eGamePadActions kind, int) {
  if (kind != GAMEPAD_ACTION_PRESSED || !Game::s_pInstance) return;
  const unsigned w = static_cast<unsigned>(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_PRESSED, 0));
  const int current = Game::GetStateStack()->m_currentMenu;
  // Compares the whole press mask, so 512 pressed together with another button matches neither
  // branch.
  if (w == 512) {
    TrackScene::m_ForceOneCarModel = true;  // every opponent painted with its own scheme
    // The guard keeps a menu that is already current from being set again; the flag above is set
    // either way.
    if (current != MENU_RACE) Game::SetCurrentMenu(eMenus(MENU_RACE), false);
  } else if (w == 1048576) {
    if (current != MENU_41) Game::SetCurrentMenu(eMenus(MENU_41), false);
  }
}

void GP_Career::ExecuteGPInit() { SetCupInfo(); }

void GP_CareerTrans::ExecuteOnCamAnimEnd() { Game::SetCurrentMenu(eMenus(m_toMainMenu ? 5 : 7), false); }

void GP_InitLanguage::ExecuteSetGameData(const char* title, swfcore::FlashFXData&) {
  if (!title || std::strcmp(title, "buttonClick") != 0) return;
  // The chosen language goes to no promotion overlay: the library draws no promotion screen.
  Game::SetCurrentMenu(eMenus(4), false);
}

void NativeCloseInfoMenu(const swfcore::fn_call&) { Game::SetCurrentMenu(eMenus(5), false); }

void GP_Info::ExecuteGPInit() {
  // Registered before the language test, so the movie can close the page in Korean too.
  swfcore::register_as_native_function("closeInfoMenu", NativeCloseInfoMenu);
  // For Korean the clip is left as the movie has it; only other languages hide it.
  if (FrontEndLanguage() == GP_Main::LANGUAGE_KOREAN) return;
  if (FlashFXHandler* movie = Movie(FILE_INFO)) movie->SetVisible("menu_About.mc_coreen_stuff", false);
}
