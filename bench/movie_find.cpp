// The movie wrapper's searches on a movie of 1,500 characters in 6 levels (every fourth
// unnamed, every seventh a "btn"): 50 Find calls by dotted path against a raw pointer walk of
// the same tree's copy, 50 FindCharacters walks for "btn" against the same walk collecting
// into a vector, and 50 name-index lookups against a std::unordered_map from the full paths.
// Each case's "frame_share" counter is the cost of its 50 calls as a part of a 16.6 ms frame
// (goal: below 0.05); the median ratios against the references are printed last.
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchRatio.h"
#include "IDevice.h"
#include "base/file_callbacks.h"
#include "createDevice.h"
#include "menu/flash/FlashPlayerHooks.h"
#include "menu/flash/VivozuVE.h"
#include "support/MenuMovieWriter.h"
#include "support/TempDataFolder.h"
#include "swfcore/display/sprite_instance.h"

namespace {

const int kCharacters = 1500;
const int kLevels = 6;
const int kCalls = 50;

// The raw copy of the tree: names and children by pointer.
struct RawNode {
  std::string name;
  std::vector<RawNode*> children;
};

struct Stage {
  strova::IDevice* device = nullptr;
  kestrtest::TempDataFolder data;
  VivozuVE movie;
  std::vector<RawNode> raw;
  std::vector<std::string> paths;       // 50 dotted paths of named characters
  std::vector<std::string> lastNames;   // their last components
  std::unordered_map<std::string, swfcore::character*> byPath;

  Stage() {
    device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(480, 320), 16, false, true,
                                  false, nullptr);
    SetFlashFileSystem(device->getFileSystem());
    RegisterFlashFileCallbacks();
    VivozuVE::InitializationParameters params;
    params.videoDriver = device->getVideoDriver();
    VivozuVE::Initialize(params);
    kestrtest::MenuMovieWriter w(480, 320, 30);
    data.write("bench.swf", w.write(true));
    movie.Load(data.file("bench.swf").c_str(), nullptr);
    movie.Update(34, false);
    build();
  }

  // Level by level: 4 clips at level 1, three children each below, the rest at level 6.
  void build() {
    raw.reserve(kCharacters + 1);
    raw.push_back(RawNode());
    std::vector<std::pair<swfcore::sprite_instance*, RawNode*>> level = {
        {swfcore::cast_to<swfcore::sprite_instance>(movie.GetFlashRoot()), &raw[0]}};
    std::vector<std::string> fullPaths(1);
    std::vector<std::vector<std::string>> levelPaths = {{""}};
    int made = 0;
    for (int depth = 1; depth <= kLevels && made < kCharacters; ++depth) {
      const int perParent = depth == 1 ? 4 : depth == kLevels ? (kCharacters - made + level.size() - 1) / level.size() : 3;
      std::vector<std::pair<swfcore::sprite_instance*, RawNode*>> next;
      std::vector<std::string> nextPaths;
      for (size_t p = 0; p < level.size(); ++p) {
        for (int c = 0; c < perParent && made < kCharacters; ++c, ++made) {
          const std::string name = made % 4 == 3 ? "" : (made % 7 == 0 ? "btn" : "n") + std::to_string(made);
          swfcore::character* ch = level[p].first->add_empty_movieclip(swfcore::bx_string(name.c_str()), c + 1);
          raw.push_back(RawNode{name, {}});
          level[p].second->children.push_back(&raw.back());
          const std::string& parentPath = levelPaths.back()[p];
          const std::string path = name.empty() ? parentPath : (parentPath.empty() ? name : parentPath + "." + name);
          if (!name.empty()) byPath[path] = ch;
          next.push_back({swfcore::cast_to<swfcore::sprite_instance>(ch), &raw.back()});
          nextPaths.push_back(path);
        }
      }
      level = next;
      levelPaths.push_back(nextPaths);
    }
    std::mt19937 random(7);
    std::vector<std::string> all;
    for (const auto& entry : byPath)
      if (std::count(entry.first.begin(), entry.first.end(), '.') >= 2) all.push_back(entry.first);
    std::sort(all.begin(), all.end());
    for (int i = 0; i < kCalls; ++i) {
      paths.push_back(all[random() % all.size()]);
      lastNames.push_back(paths.back().substr(paths.back().rfind('.') + 1));
    }
  }
};

Stage& stage() {
  static Stage* s_stage = new Stage;
  return *s_stage;
}

void frameShare(benchmark::State& state) {
  // Elapsed time per iteration over 16.6 ms.
  state.counters["frame_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 0.0166,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Find(benchmark::State& state) {
  Stage& s = stage();
  for (auto _ : state)
    for (const std::string& path : s.paths) benchmark::DoNotOptimize(s.movie.Find(path.c_str()));
  frameShare(state);
}

// Depth first over the raw copy for the last name: the least any search of the tree does.
const RawNode* RawFind(const RawNode* node, const char* name) {
  if (std::strcmp(node->name.c_str(), name) == 0) return node;
  for (const RawNode* child : node->children)
    if (const RawNode* found = RawFind(child, name)) return found;
  return nullptr;
}

void BM_RawPointerWalk(benchmark::State& state) {
  Stage& s = stage();
  for (auto _ : state)
    for (const std::string& name : s.lastNames) benchmark::DoNotOptimize(RawFind(&s.raw[0], name.c_str()));
  frameShare(state);
}

void BM_FindCharacters(benchmark::State& state) {
  Stage& s = stage();
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i)
      benchmark::DoNotOptimize(s.movie.FindCharacters(s.movie.GetContext(), "btn", 3).size());
  frameShare(state);
}

void RawCollect(const RawNode* node, std::vector<const RawNode*>* out) {
  if (std::strstr(node->name.c_str(), "btn")) out->push_back(node);
  for (const RawNode* child : node->children) RawCollect(child, out);
}

void BM_RawPointerCollect(benchmark::State& state) {
  Stage& s = stage();
  std::vector<const RawNode*> found;
  for (auto _ : state)
    for (int i = 0; i < kCalls; ++i) {
      found.clear();
      RawCollect(&s.raw[0], &found);
      benchmark::DoNotOptimize(found.size());
    }
  frameShare(state);
}

void BM_SearchIndexFind(benchmark::State& state) {
  Stage& s = stage();
  VivozuVE::SearchIndex& index = s.movie.GetSearchIndex();
  for (auto _ : state)
    for (const std::string& path : s.paths) benchmark::DoNotOptimize(index.Find(path.c_str()));
  frameShare(state);
}

void BM_UnorderedMapLookup(benchmark::State& state) {
  Stage& s = stage();
  for (auto _ : state)
    for (const std::string& path : s.paths) benchmark::DoNotOptimize(s.byPath.find(path)->second);
  frameShare(state);
}

BENCHMARK(BM_Find);
BENCHMARK(BM_RawPointerWalk);
BENCHMARK(BM_FindCharacters);
BENCHMARK(BM_RawPointerCollect);
BENCHMARK(BM_SearchIndexFind);
BENCHMARK(BM_UnorderedMapLookup);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_Find", "BM_RawPointerWalk", 0},
                                          {"BM_FindCharacters", "BM_RawPointerCollect", 0},
                                          {"BM_SearchIndexFind", "BM_UnorderedMapLookup", 0}});
}
