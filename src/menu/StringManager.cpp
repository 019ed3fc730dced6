/*
 * Reads the string tables from pack files into two parallel arrays of packs, one for the current
 * language and one for the labels, and answers lookups from them. The load and free calls set
 * marks per table and then run RefreshPacks, which takes both files through RefreshFile and treats
 * each table by its mark. A lookup by label finds the index in the label pack and uses it in the
 * language pack, so both files must keep their strings in the same order.
 */
#include "menu/StringManager.h"

#include <cstring>
#include <new>

#include "IDevice.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "platform/hub/Game.h"

// A name's position is its table number, shared by LocTableStrCount, kMenuTables, the load marks,
// the order in the pack files and the upper half of a string id. Id 0x600D6 is table 6, "General",
// index 214.
const char* const LocTableName[STRING_TABLE_COUNT] = {
    "TROPHY_EVENTS", "VexnetLoginMenu", "MENU_TEXTS", "CUP_NAME",   "Multiplayer",
    "TrackSelectionMenu", "General",    "Credits",    "PauseMenu",  "UNLOCKABLE",
    "UPGRADES",      "Tutorials",       "Car_Models", "GAMEPLAY_EVENTS", "VexnetTrophy"};

const int LocTableStrCount[STRING_TABLE_COUNT] = {60, 11, 88, 11, 118, 48, 379, 119, 12, 11, 78, 94, 42, 28, 28};

const char* const files[STRING_FILE_COUNT] = {"ID.bar", "UK.bar", "FR.bar", "DE.bar", "SP.bar",
                                              "IT.bar", "JP.bar", "BR.bar", "SC.bar", "KR.bar"};

const char kStringError[] = "ERR!!";

StringManager* StringManager::s_pStringManagerInstance = nullptr;

namespace {

// Kept outside the manager, so an installed opener outlives DestroyStringManager.
StringManager::PackOpener s_opener = nullptr;

strova::io::IReadFile* OpenPack(const char* name) {
  if (s_opener) return s_opener(name);
  strova::IDevice* device = GetGameDevice();
  strova::io::IFileSystem* fileSystem = device ? device->getFileSystem() : nullptr;
  return fileSystem ? fileSystem->createAndOpenFile(name) : nullptr;
}

// The tables that the menus need beside the ones kept loaded.
const int kMenuTables[] = {0, 3, 4, 5, 7, 9, 10, 11, 12, 13};

}  // namespace

StringManager* StringManager::CreateStringManager() {
  DestroyStringManager();
  s_pStringManagerInstance = new StringManager;
  return s_pStringManagerInstance;
}

void StringManager::DestroyStringManager() {
  delete s_pStringManagerInstance;
  s_pStringManagerInstance = nullptr;
}

void StringManager::SetPackOpener(PackOpener opener) { s_opener = opener; }

StringManager::StringManager() {
  static const char* const kNames[] = {"english",  "french",    "german",  "spanish", "italian",
                                       "japanese", "brazilian", "chinese", "korean"};
  // Numbers follow the order of files, where entry 0 is the label file: "brazilian" is at position
  // 6, gets 7 and so reads "BR.bar".
  for (int i = 0; i < 9; ++i) m_languageNames[kNames[i]] = i + 1;
}

StringManager::~StringManager() {
  delete[] m_labelPacks;
  delete[] m_languagePacks;
  m_languageNames.clear();
}

int StringManager::InitStrings(int language) {
  m_language = language;
  // Table 12 stays unmarked until LoadMenuStrings marks it.
  for (int table = 0; table < STRING_TABLE_COUNT; ++table) m_loadMarks[table] = table != 12;
  // Callers see only -1 for any failure; RefreshPacks itself tells the causes apart.
  return RefreshPacks(1) < 0 ? -1 : 0;
}

int StringManager::RefreshPacks(int flags) {
  // The arrays are made on first use and then reused. The nothrow form turns a failed allocation
  // into null, which the check below reports as -1.
  if (!m_languagePacks) m_languagePacks = new (std::nothrow) StringPack[STRING_TABLE_COUNT];
  if (!m_labelPacks) m_labelPacks = new (std::nothrow) StringPack[STRING_TABLE_COUNT];
  if (!m_languagePacks || !m_labelPacks) return -1;
  // The language file goes first; if it fails, the label packs are left as they were.
  const int result = RefreshFile(m_language, m_languagePacks, flags);
  if (result != 0) return result;
  return RefreshFile(0, m_labelPacks, flags);
}

int StringManager::RefreshFile(int fileIndex, StringPack* packs, int flags) {
  if (fileIndex < 0 || fileIndex >= STRING_FILE_COUNT) return -2;
  strova::io::IReadFile* file = OpenPack(files[fileIndex]);
  if (!file) return -2;
  unsigned char bytes[4 * STRING_TABLE_COUNT];
  // The file starts with its table count as two bytes, low byte first: 15 then 0 gives 15.
  if (file->read(bytes, 2) != 2 || (bytes[0] | (bytes[1] << 8)) != STRING_TABLE_COUNT) {
    file->drop();
    return -3;
  }
  // The empty parentheses zero the array, so sizes that a short read does not deliver stay 0.
  uint32_t* sizes = new (std::nothrow) uint32_t[STRING_TABLE_COUNT]();
  if (!sizes) {
    file->drop();
    return -4;
  }
  const int got = file->read(bytes, sizeof bytes);
  // Only sizes that arrived whole are decoded: with 10 bytes read, entries 0 and 1 are set and the
  // rest keep 0. The cast keeps the top byte's shift out of the sign bit of an int.
  for (int i = 0; i < STRING_TABLE_COUNT && 4 * i + 4 <= got; ++i)
    sizes[i] = bytes[4 * i] | (bytes[4 * i + 1] << 8) | (bytes[4 * i + 2] << 16) |
               (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
  // Load is called for every table, marked or not, because all tables come from the same open file
  // in turn; only the mode differs.
  for (int table = 0; table < STRING_TABLE_COUNT; ++table) {
    StringPack& pack = packs[table];
    const int size = static_cast<int>(sizes[table]);
    if (!m_loadMarks[table]) {
      pack.Unload();
      pack.Load(file, size, 2);
    } else {
      if (flags & 1) pack.Unload();
      pack.Load(file, size, 1);
    }
  }
  delete[] sizes;
  file->drop();
  return 0;
}

int StringManager::LoadMenuStrings() {
  for (int table : kMenuTables) m_loadMarks[table] = 1;
  return RefreshPacks(1);
}

int StringManager::FreeMenuStrings() {
  for (int table : kMenuTables) m_loadMarks[table] = 0;
  return RefreshPacks(1);
}

// Clears only the marks. The packs keep their contents until the next RefreshPacks, which then
// unloads every table.
void StringManager::FreeAllPack() { std::memset(m_loadMarks, 0, sizeof m_loadMarks); }

const char* StringManager::Lookup(const StringPack* packs, int id) {
  // Tested before the shift, since -1 >> 16 would give table -1 and answer "ERR!!" instead of
  // null.
  if (id == -1) return nullptr;
  const int table = id >> 16;
  if (table < 0 || table >= STRING_TABLE_COUNT) return kStringError;
  return packs ? packs[table].GetString(id & 0xFFFF) : kStringNotLoaded;
}

const char* StringManager::Lookup(const StringPack* packs, int table, int index) {
  if (table < 0 || table >= STRING_TABLE_COUNT) return kStringError;
  if (index >= LocTableStrCount[table]) return kStringIndexOverLimit;
  return packs ? packs[table].GetString(index) : kStringNotLoaded;
}

const char* StringManager::GetString(int table, int index) const { return Lookup(m_languagePacks, table, index); }

const char* StringManager::GetString(const char* tableName, int index) const {
  // An unknown name becomes table -1, which Lookup answers with "ERR!!"; the label form below
  // answers null instead.
  return Lookup(m_languagePacks, GetTableID(tableName), index);
}

const char* StringManager::GetString(const char* tableName, const char* label) const {
  if (!label || !*label) return nullptr;
  const int table = GetTableID(tableName);
  if (table < 0) return nullptr;
  // The label is searched in the label packs, and the index found picks the text in the current
  // language.
  const int index = GetIdxInTable(table, label);
  if (index < 0) return nullptr;
  return m_languagePacks ? m_languagePacks[table].GetString(index) : kStringNotLoaded;
}

const char* StringManager::GetStringPath(int id) const { return Lookup(m_labelPacks, id); }

const char* StringManager::GetStringPath(int table, int index) const { return Lookup(m_labelPacks, table, index); }

const char* StringManager::GetStringPath(const char* tableName, int index) const {
  return Lookup(m_labelPacks, GetTableID(tableName), index);
}

int StringManager::GetTableID(const char* name) {
  if (!name) return -1;
  for (int table = 0; table < STRING_TABLE_COUNT; ++table)
    if (std::strcmp(LocTableName[table], name) == 0) return table;
  return -1;
}

int StringManager::GetTableLength(const char* name) const {
  const int table = GetTableID(name);
  // The length is the label pack's count, so it is 0 before the arrays exist, not the figure in
  // LocTableStrCount.
  return table < 0 || !m_labelPacks ? 0 : m_labelPacks[table].GetCount();
}

int StringManager::GetIdxInTable(int table, const char* label) const {
  if (table < 0 || table >= STRING_TABLE_COUNT || !label || !m_labelPacks) return -1;
  const StringPack& pack = m_labelPacks[table];
  // Without this check the search below could run on an unloaded pack; -1 also stands for a label
  // that is absent.
  if (!pack.IsLoaded()) return -1;
  for (int i = 0; i < pack.GetCount(); ++i)
    if (std::strcmp(pack.GetString(i), label) == 0) return i;
  return -1;
}

int StringManager::GetStringID(const char*) const { return 0; }

const char* StringManager::GetLanguageString() const {
  // The map is keyed by name, so finding a number means walking it.
  for (const auto& entry : m_languageNames)
    if (entry.second == m_language) return entry.first.c_str();
  return nullptr;
}

// Not const, because the map's operator[] inserts a missing name.
int StringManager::GetLanguageNumber(const char* name) { return m_languageNames[name ? name : ""]; }
