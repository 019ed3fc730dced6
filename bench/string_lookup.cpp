// The string manager's lookup by id over the sample English pack against indexing a
// std::vector of std::string of the same texts, and the Flash data base's copy of a
// 5-member movie object (setGameData) against 123 std::unordered_map lookups of the label
// names in a map of the same 5 members. Prints both median ratios (goals <= 3 and <= 1).
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRatio.h"
#include "io/CMemoryReadFile.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "menu/flash/FlashFXData.h"
#include "support/StringPackWriter.h"
#include "swfcore/as/as_object.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/player.h"

namespace {

// Two separate comparisons live here. For strings, packs built in memory reach the manager through
// openPack, and both sides then walk the same shuffled id list. For Flash data, both sides start
// from the members in kMembers, one as a script object written to the data base and the other as a
// hash map probed for each label. The packs sit at file scope because the opener receives nothing
// but a name, and they must be filled before InitStrings runs.
std::vector<unsigned char> s_english, s_labels;

strova::io::IReadFile* openPack(const char* name) {
  // Names other than ID.bar get the English bytes. The reader points into these vectors, so they
  // must not be refilled while one is open.
  const std::vector<unsigned char>& bytes = std::string(name) == "ID.bar" ? s_labels : s_english;
  return strova::io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), name, false);
}

// Every id of the loaded tables, in a fixed shuffled order.
std::vector<int> ids() {
  std::vector<int> out;
  // An id holds the table in its upper bits and the entry in the lower 16: table 3, entry 5 gives
  // 3 * 65536 + 5 = 196613. Table 12 is left out.
  for (int table = 0; table < STRING_TABLE_COUNT; ++table)
    if (table != 12)
      for (int i = 0; i < LocTableStrCount[table]; ++i) out.push_back(table << 16 | i);
  // Swapping only reorders, so each id still occurs exactly once. With 1000 ids, position 1 trades
  // with 7919 % 1000 = 919. An empty list skips the loop and with it the modulo by zero.
  for (size_t i = 0; i < out.size(); ++i) std::swap(out[i], out[(i * 7919) % out.size()]);
  return out;
}

void BM_StringManagerGetString(benchmark::State& state) {
  s_english = kestrtest::writeStringPack(kestrtest::sampleStringTables(1));
  s_labels = kestrtest::writeStringPack(kestrtest::sampleStringTables(0));
  StringManager::SetPackOpener(&openPack);
  StringManager* strings = StringManager::CreateStringManager();
  strings->InitStrings(1);
  const std::vector<int> all = ids();
  for (auto _ : state)
    for (int id : all) benchmark::DoNotOptimize(strings->GetString(id));
  // The library may call this function several times while it settles on an iteration count, so
  // each call sets up and tears down completely.
  StringManager::DestroyStringManager();
  StringManager::SetPackOpener(nullptr);
}

void BM_VectorOfStrings(benchmark::State& state) {
  std::vector<std::vector<std::string>> tables = kestrtest::sampleStringTables(1);
  const std::vector<int> all = ids();
  for (auto _ : state)
    for (int id : all) benchmark::DoNotOptimize(tables[size_t(id >> 16)][size_t(id & 0xFFFF)].c_str());
}

const char* const kMembers[5] = {"buttonClick", "sound_master_lvl", "units_kmh", "selectedCup", "not_a_label"};

void BM_WriteToDBFromFlash(benchmark::State& state) {
  swfcore::standard_method_map_init();
  swfcore::smart_ptr<swfcore::player> owner = new (swf::MEMHINT_DEFAULT) swfcore::player(nullptr);
  swfcore::FlashFXData data;
  data.value = swfcore::as_value(new (swf::MEMHINT_DEFAULT) swfcore::as_object(owner.get_ptr()));
  for (const char* name : kMembers) data.value.to_object()->set_member(swfcore::bx_stringi(name), swfcore::as_value(1));
  FlashDataBase* db = FlashDataBase::ManageInstance(false);
  for (auto _ : state) benchmark::DoNotOptimize(db->WriteToDBFromFlash("buttonClick", data));
  FlashDataBase::ManageInstance(true);
  // Release runs in reverse order of creation: the object made with the player's pointer, then the
  // player, then the method map.
  data.value.set_undefined();
  owner = nullptr;
  swfcore::clear_standard_method_map();
}

void BM_UnorderedMapLookups(benchmark::State& state) {
  std::unordered_map<std::string, double> members;
  for (const char* name : kMembers) members[name] = 1;
  // The keys become std::string before timing, so the loop measures lookups and not string
  // construction.
  std::vector<std::string> labels(BaseFlashDataBase::DB_LABELS, BaseFlashDataBase::DB_LABELS + DB_LABEL_COUNT);
  double values[DB_LABEL_COUNT] = {};
  for (auto _ : state) {
    for (int i = 0; i < DB_LABEL_COUNT; ++i) {
      // find leaves the map at five members; operator[] would insert each missing label and change
      // what is measured.
      auto it = members.find(labels[size_t(i)]);
      if (it != members.end()) values[i] = it->second;
    }
    benchmark::DoNotOptimize(values);
  }
}

BENCHMARK(BM_StringManagerGetString);
BENCHMARK(BM_VectorOfStrings);
BENCHMARK(BM_WriteToDBFromFlash);
BENCHMARK(BM_UnorderedMapLookups);

}  // namespace

int main(int argc, char** argv) {
  // The third value is the limit for that pair's ratio, first name over second.
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_StringManagerGetString", "BM_VectorOfStrings", 3.0},
                                          {"BM_WriteToDBFromFlash", "BM_UnorderedMapLookups", 1.0}});
}
