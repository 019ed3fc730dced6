// The shell's calls into the front end's strings, answered by the game's own string
// manager.
#include "menu/StringManager.h"
#include "platform/hub/HubSeams.h"

namespace seam {

// The leading :: is needed: inside this class the plain name means the seam itself, and the call
// would recurse without end.
void StringManager::CreateStringManager() { ::StringManager::CreateStringManager(); }

void StringManager::DestroyStringManager() { ::StringManager::DestroyStringManager(); }

// While no string manager exists the request is dropped, not stored for later.
void StringManager::InitStrings(int language) {
  if (::StringManager* strings = ::StringManager::s_pStringManagerInstance) strings->InitStrings(language);
}

// Null means that there is no string manager, so callers must test before using the text.
const char* StringManager::GetString(int id) {
  const ::StringManager* strings = ::StringManager::s_pStringManagerInstance;
  return strings ? strings->GetString(id) : nullptr;
}

void StringManager::RefreshPacks(int flags) {
  if (::StringManager* strings = ::StringManager::s_pStringManagerInstance) strings->RefreshPacks(flags);
}

// Only stores the number; loading strings is InitStrings' work.
void StringManager::SetCurrentLanguage(int language) {
  if (::StringManager* strings = ::StringManager::s_pStringManagerInstance) strings->m_language = language;
}

}  // namespace seam
