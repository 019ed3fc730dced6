// The localised strings: the label file "ID.bar" and one text file per language, each
// of 15 tables. The manager keeps the marked tables of the current language and of the
// labels in memory and answers lookups by string id (table << 16 | index), by table and
// index, and by table name and label:
//
//   StringManager::CreateStringManager();
//   StringManager::s_pStringManagerInstance->InitStrings(1);        // English, every table but 12
//   const char* cash = StringManager::s_pStringManagerInstance->GetString(0x600D6);
//   const char* title = ...->GetString("MENU_TEXTS", "CAREER");      // by label, null when absent
//
// Files are opened by their bare names through the engine device's file system (tests
// may install another opener). Lookups answer the fixed texts "!!NOT LOADED!!", "ERR!!"
// and "ERR: INDEX OVER LIMIT!!!" (or null) for what is not there; nothing is logged.
// Render thread only.
#pragma once

#include <map>
#include <string>

#include "menu/StringPack.h"

namespace strova {
namespace io {
class IReadFile;
}
}  // namespace strova

enum { STRING_TABLE_COUNT = 15, STRING_FILE_COUNT = 10 };

extern const char* const LocTableName[STRING_TABLE_COUNT];
extern const int LocTableStrCount[STRING_TABLE_COUNT];
// The pack files by language number; 0 is the label file "ID.bar".
extern const char* const files[STRING_FILE_COUNT];

extern const char kStringError[];  // "ERR!!"

class StringManager {
 public:
  static StringManager* s_pStringManagerInstance;
  static StringManager* CreateStringManager();
  static void DestroyStringManager();

  // The pack files' opener; null puts back the engine device's file system.
  typedef strova::io::IReadFile* (*PackOpener)(const char* name);
  static void SetPackOpener(PackOpener opener);

  StringManager();
  virtual ~StringManager();
  StringManager(const StringManager&) = delete;
  StringManager& operator=(const StringManager&) = delete;

  int InitStrings(int language);
  // 0; -1 the pack arrays cannot be made, -2 a file does not open, -3 its table count is
  // not 15, -4 its sizes cannot be allocated. Bit 0 of flags reloads the marked tables.
  int RefreshPacks(int flags);
  int LoadMenuStrings();
  int FreeMenuStrings();
  void FreeAllPack();

  const char* GetString(int id) const {
    const int table = id >> 16;
    if (static_cast<unsigned>(table) < STRING_TABLE_COUNT && m_languagePacks)
      return m_languagePacks[table].GetString(id & 0xFFFF);
    return Lookup(m_languagePacks, id);
  }
  const char* GetString(int table, int index) const;
  const char* GetString(const char* tableName, int index) const;
  const char* GetString(const char* tableName, const char* label) const;
  const char* GetStringPath(int id) const;
  const char* GetStringPath(int table, int index) const;
  const char* GetStringPath(const char* tableName, int index) const;

  static int GetTableID(const char* name);
  int GetTableLength(const char* name) const;
  int GetIdxInTable(int table, const char* label) const;
  int GetStringID(const char* label) const;
  const char* GetLanguageString() const;
  // The language-name map: the number of a name; an unknown name is added with 0.
  int GetLanguageNumber(const char* name);

  int m_language = 0;
  unsigned char m_loadMarks[21] = {};

 private:
  static const char* Lookup(const StringPack* packs, int id);
  static const char* Lookup(const StringPack* packs, int table, int index);
  int RefreshFile(int fileIndex, StringPack* packs, int flags);

  StringPack* m_languagePacks = nullptr;
  StringPack* m_labelPacks = nullptr;
  std::map<std::string, int> m_languageNames;
};

// The ActionScript native "getLanguage": the current language's name, "" when none.
namespace swfcore {
struct fn_call;
}
void NativeGetLanguage(const swfcore::fn_call& fn);
