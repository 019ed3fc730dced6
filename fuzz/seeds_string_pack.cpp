// Seed corpus for fuzz_string_pack: the sample label pack, the English and Japanese
// packs, and a small pack of short tables.
#include <string>

#include "support/StringPackWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  writeWholeFile(dir + "ID.bar", writeStringPack(sampleStringTables(0)));
  writeWholeFile(dir + "UK.bar", writeStringPack(sampleStringTables(1)));
  writeWholeFile(dir + "JP.bar", writeStringPack(sampleStringTables(6)));
  std::vector<std::vector<std::string>> tables(15);
  tables[0] = {"a", "bc"};
  tables[6] = {"x"};
  tables[14] = {"", "last"};
  writeWholeFile(dir + "small.bar", writeStringPack(tables));
  return 0;
}
