/*
 * Answers ActionScript with the string manager's language name, or "" when there is no manager or
 * name.
 */
#include "menu/StringManager.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_value.h"

void NativeGetLanguage(const swfcore::fn_call& fn) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* name = strings ? strings->GetLanguageString() : nullptr;
  *fn.result = swfcore::as_value(name ? name : "");
}
