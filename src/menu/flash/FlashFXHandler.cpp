// The game's answers to the natives of a plane's movie.
#include "menu/flash/FlashFXHandler.h"

#include <cstring>

#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/sound/SoundManager.h"
#include "menu/FlashDataBase.h"
#include "menu/FlashTables.h"
#include "menu/StringManager.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "video/IRenderTarget.h"
#include "video/driver/IVideoDriver.h"

namespace {

// The two parts of the last split, shared by every movie.
char s_table[FlashFXHandler::STRING_PART_BYTES];
char s_label[FlashFXHandler::STRING_PART_BYTES];

// Copies the part when it fits its buffer with its terminator.
bool CopyPart(char* out, const char* begin, size_t length) {
  // 63 bytes is the longest part that fits; one of 64 would leave no room for the terminator.
  if (length >= FlashFXHandler::STRING_PART_BYTES) return false;
  std::memcpy(out, begin, length);
  out[length] = '\0';
  return true;
}

}  // namespace

FlashFXHandler::FlashFXHandler() {
  // The FlashFX constructor has already run and disabled controllers 1 to 3; a plane's movie
  // listens to all four.
  for (int controller = 0; controller < kControllerCount; ++controller) SetControllerEnabled(controller, true);
}

FlashFXHandler::~FlashFXHandler() {}

bool FlashFXHandler::StartSound(const SoundEvent& sound) {
  if (!sound.name) return false;
  SoundManager* sounds = Game::GetSoundManager();
  const int id = sounds ? sounds->GetSoundID(sound.name) : -1;
  // A missing manager also yields -1, so the pointer can be used after this test.
  if (id == -1) return false;
  sounds->Play2D(id, sound.loop, 0, false);
  return true;
}

bool FlashFXHandler::StopSound(const SoundEvent& sound) {
  SoundManager* sounds = Game::GetSoundManager();
  if (!sounds) return true;
  // No name, or an empty one, stops every sound; this is what a movie's stopSound without
  // arguments comes to.
  if (!sound.name || !sound.name[0]) {
    sounds->StopAllSounds();
  } else {
    sounds->Stop(sounds->GetSoundID(sound.name), 50, -1);
  }
  return true;
}

// Only the first colon splits: "MENU:PLAY:NOW" asks table "MENU" for label "PLAY:NOW". Both parts
// are copied because the string manager takes them as separate terminated texts, and the next call
// overwrites them.
const char* FlashFXHandler::GetString(const char*, const char* second) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* colon = second ? std::strchr(second, ':') : nullptr;
  if (!strings || !colon) return nullptr;
  if (!CopyPart(s_table, second, static_cast<size_t>(colon - second)) ||
      !CopyPart(s_label, colon + 1, std::strlen(colon + 1)))
    return nullptr;
  return strings->GetString(s_table, s_label);
}

// A null code is looked up as an empty one, and without a string manager the language is 0. The
// result is true on every path, which lets NativeSetLanguage go on to tell the movie's sprites.
bool FlashFXHandler::SetLanguage(const char* code) {
  StringManager* strings = StringManager::s_pStringManagerInstance;
  const int language = strings ? strings->GetLanguageNumber(code ? code : "") : 0;
  if (strings) {
    // Set before the refresh, so that the packs are refreshed with the new language in place.
    strings->m_language = language;
    strings->RefreshPacks(1);
  }
  VivozuVE::ClearFonts(nullptr);
  ProfileManager* profiles = Game::GetProfileManager();
  if (PlayerProfile* profile = profiles->GetCurrentProfile()) {
    profile->SetCurrentLanguage(language);
    profiles->SaveCurrentProfile();
  }
  if (T_SWFManager* manager = Game::GetSWFMgr()) manager->SWFChangeLanguage(code);
  return true;
}

int FlashFXHandler::GetKeyState(const KeyState&) { return 0; }

bool FlashFXHandler::GetGameData(const char* title, Data& data) {
  return Game::GetFlashDB()->ReadFromDBFromFlash(title, data);
}

bool FlashFXHandler::SetGameData(const char* title, Data& data) {
  const bool written = Game::GetFlashDB()->WriteToDBFromFlash(title, data);
  // The game hears of the title after the data base has been asked to write it, and even when that
  // write failed; the result speaks for the data base alone.
  if (Game::s_pInstance) Game::s_pInstance->OnSetGameData(title, data);
  return written;
}

void FlashFXHandler::OnEvent(VivozuVE::Event& event) {
  if (!Game::s_pInstance) return;
  VivozuVEEvent shell = {event.character, event.type, event.controller, event.consumed};
  Game::s_pInstance->OnFlashEvent(shell);
  // The game works on a copy of the event, and only its handled flag is carried back. Without a
  // game instance the event is left untouched.
  event.consumed = shell.handled;
}

void FlashFXHandler::SetFlashInfo(const sFlashFileInfo* info) { m_flashInfo = info; }

// On a mesh the size comes from the table, where row 0, the default, and rows outside it answer 0.
// On screen the file number plays no part, and a missing driver or render target gives 0 as well,
// so a caller must be ready for a zero size.
int FlashFXHandler::GetW() {
  if (!m_is2D) return m_flashFile > 0 && m_flashFile < FLASH_FILE_COUNT ? aFlashFileData[m_flashFile].width : 0;
  strova::video::IVideoDriver* driver = GetGameDriver();
  const strova::video::IRenderTarget* target = driver ? driver->getCurrentRenderTarget() : nullptr;
  return target ? target->getSize().Width : 0;
}

// Chooses its source by the same tests as GetW, so that both sizes describe the same surface; a
// change to one belongs in the other too.
int FlashFXHandler::GetH() {
  if (!m_is2D) return m_flashFile > 0 && m_flashFile < FLASH_FILE_COUNT ? aFlashFileData[m_flashFile].height : 0;
  strova::video::IVideoDriver* driver = GetGameDriver();
  const strova::video::IRenderTarget* target = driver ? driver->getCurrentRenderTarget() : nullptr;
  return target ? target->getSize().Height : 0;
}
