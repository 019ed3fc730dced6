// A string-pack file from outside bytes as both the language file and "ID.bar": the
// refresh with every table marked, then every lookup by id, by table and index (one past
// each table's count) and by the first labels of each table.
#include <cstddef>
#include <cstdint>

#include "io/CMemoryReadFile.h"
#include "menu/StringManager.h"

namespace {

const uint8_t* s_data = nullptr;
size_t s_size = 0;

strova::io::IReadFile* openInput(const char* name) {
  return strova::io::createMemoryReadFile(s_data, static_cast<long>(s_size), name, false);
}

void lookUpEverything(const StringManager& strings) {
  for (int table = 0; table < STRING_TABLE_COUNT; ++table) {
    const int count = strings.GetTableLength(LocTableName[table]);
    for (int index = -1; index <= count + 1; ++index) {
      strings.GetString((table << 16) | (index & 0xFFFF));
      strings.GetString(table, index);
      strings.GetStringPath(table, index);
      // A label lookup scans its table: the first few labels reach every path of it.
      if (index < 4)
        if (const char* label = strings.GetStringPath(table, index)) strings.GetString(LocTableName[table], label);
    }
  }
  strings.GetString(-1);
  strings.GetString(0x7FFFFFFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  s_data = data;
  s_size = size;
  StringManager::SetPackOpener(&openInput);
  StringManager* strings = StringManager::CreateStringManager();
  strings->InitStrings(1);
  lookUpEverything(*strings);
  strings->LoadMenuStrings();
  strings->RefreshPacks(0);
  lookUpEverything(*strings);
  StringManager::DestroyStringManager();
  StringManager::SetPackOpener(nullptr);
  return 0;
}
