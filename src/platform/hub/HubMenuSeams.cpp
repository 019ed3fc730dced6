// The shell's calls into the front end's strings, formatting, Flash file table and Flash
// data base, answered by the game's own objects.
#include "menu/FlashDataBase.h"
#include "menu/FlashTables.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"

namespace seam {

const char* FlashDataBase::ReadFromDBString(int label) { return Game::GetFlashDB()->ReadFromDBString(label); }

double FlashDataBase::ReadFromDBDouble(int label) { return Game::GetFlashDB()->ReadFromDBDouble(label); }

void FlashDataBase::WriteToDBDouble(int label, double value) { Game::GetFlashDB()->WriteToDB<double>(label, value); }

void FlashDataBase::WriteToDBInt(int label, int value) { Game::GetFlashDB()->WriteToDB<int>(label, value); }

void FlashFileData::HalveWideRenderTargets() { ::HalveWideRenderTargets(); }

const char* FlashFileData::FileName(int row) {
  return row >= 0 && row < FLASH_FILE_COUNT ? aFlashFileData[row].fileName : nullptr;
}

void StringManager::CreateStringManager() { ::StringManager::CreateStringManager(); }

void StringManager::DestroyStringManager() { ::StringManager::DestroyStringManager(); }

void StringManager::InitStrings(int language) {
  if (::StringManager* strings = ::StringManager::s_pStringManagerInstance) strings->InitStrings(language);
}

const char* StringManager::GetString(int id) {
  const ::StringManager* strings = ::StringManager::s_pStringManagerInstance;
  return strings ? strings->GetString(id) : nullptr;
}

void StringManager::RefreshPacks(int flags) {
  if (::StringManager* strings = ::StringManager::s_pStringManagerInstance) strings->RefreshPacks(flags);
}

void StringManager::SetCurrentLanguage(int language) {
  if (::StringManager* strings = ::StringManager::s_pStringManagerInstance) strings->m_language = language;
}

void Formatting::FormatNumber(float value, int decimals, char* out, size_t size, bool absolute) {
  ::FormatNumber(value, decimals, out, size, absolute);
}

void Formatting::FormatAddUnit(char* text, size_t size, int unitId) { ::FormatAddUnit(text, size, unitId); }

void Formatting::FormatTime(int ms, char* hours, char* minutes, char* seconds, char* fraction, size_t partSize,
                            int digits, bool separators) {
  ::FormatTime(ms, hours, minutes, seconds, fraction, partSize, digits, separators);
}

}  // namespace seam
