// Opening a file inside a zip that a mounted archive holds ("inner.zip/e17.txt") as the
// inner zip grows from 100 to 10,000 entries: the inner archive's reader is kept while the
// holder is mounted, so an open finds its entry by a search of the kept directory instead of
// reading the whole directory again. Prints the median ratio of the time per open at 10,000
// entries to that at 100 (a search that grows like log n gives 2).
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "io/CWriteFile.h"
#include "io/CZipWriter.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "support/TempDataFolder.h"

using namespace strova::io;

namespace {

const int kSizes[] = {100, 10000};

std::string innerName(int entries) { return "inner" + std::to_string(entries) + ".zip"; }
std::string entryName(int i) { return "e" + std::to_string(i) + ".txt"; }

void writeZip(const std::string& name, const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files) {
  IWriteFile* out = createWriteFile(name.c_str(), false);
  CZipWriter* writer = new CZipWriter(out);
  for (const auto& file : files)
    writer->addNewFile(file.first.c_str(), file.second.data(), static_cast<unsigned>(file.second.size()));
  writer->drop();
  out->drop();
}

struct Fixture {
  Fixture() : fs(createFileSystem()) {
    for (int entries : kSizes) {
      std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
      for (int i = 0; i < entries; ++i) files.push_back({entryName(i), std::vector<unsigned char>(64, 'a' + i % 26)});
      writeZip(innerName(entries), files);
      const std::string holder = "holder" + std::to_string(entries) + ".zip";
      writeZip(holder, {{innerName(entries), folder.read(innerName(entries))}});
      fs->addZipFileArchive(holder.c_str(), true, true, 0);
    }
  }
  kestrtest::TempDataFolder folder;
  boost::intrusive_ptr<IFileSystem> fs;
};

Fixture& fixture() {
  static Fixture* s_fixture = new Fixture();
  return *s_fixture;
}

void BM_NestedZipOpen(benchmark::State& state) {
  Fixture& f = fixture();
  const int entries = static_cast<int>(state.range(0));
  std::vector<std::string> paths;
  for (int i = 0; i < 97; ++i) paths.push_back(innerName(entries) + "/" + entryName(i * entries / 97));
  unsigned char buffer[64];
  size_t next = 0;
  for (auto _ : state) {
    IReadFile* file = f.fs->createAndOpenFile(paths[next].c_str());
    if (!file) {
      state.SkipWithError("nested entry did not open");
      break;
    }
    benchmark::DoNotOptimize(file->read(buffer, sizeof(buffer)));
    file->drop();
    next = (next + 1) % paths.size();
  }
}

BENCHMARK(BM_NestedZipOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_NestedZipOpen/10000", "BM_NestedZipOpen/100", 2.0}});
}
