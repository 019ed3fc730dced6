// Seed corpus for fuzz_effects: the built-in effects file and the representative sample.
#include <string>

#include "support/BdaeSamples.h"
#include "support/DefaultEffectsWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  writeWholeFile(dir + "default_effects.bdae", defaultEffectsBytes());
  writeWholeFile(dir + "sample.bdae", sampleBytes(SBdaeSample()));
  return 0;
}
