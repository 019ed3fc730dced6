// Seed corpus for fuzz_track_files: each of the sample track's files behind the byte that
// picks it (see the target).
#include <string>
#include <vector>

#include "support/TempDataFolder.h"
#include "support/game/SampleTrackGeometry.h"
#include "support/game/SampleTrackScene.h"
#include "support/game/TrackSamples.h"

using namespace kestrtest;

namespace {

// The kind byte goes in front of the file's own bytes, and the numbers 0 to 5 passed by main have
// to agree with the ones the target reads.
void seed(const std::string& dir, const char* name, unsigned char kind, const std::vector<unsigned char>& bytes) {
  std::vector<unsigned char> input{kind};
  input.insert(input.end(), bytes.begin(), bytes.end());
  writeWholeFile(dir + name, input);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  const SampleTrackGeometry track;
  const std::string scratch = dir + "scratch_track/";
  // The track is written to a folder inside the corpus and only if that folder could be made. The
  // quotes keep a path with spaces in one piece for the shell.
  if (runCommand("mkdir -p '" + scratch + "'") != 0 || !writeSampleTrack(scratch, "sample", 1)) return 1;
  seed(dir, "level_zip", 0, readWholeFile(scratch + "sample.bdae"));
  // The scratch folder goes only after its file has been read, and has to go so that it does not
  // stay among the seeds.
  runCommand("rm -rf '" + scratch + "'");
  seed(dir, "level_scene", 1, sampleTrackLevelBytes(track));
  // The list is kept in a variable so that begin and end below belong to the same string.
  const std::string list = sampleTextureList();
  seed(dir, "texture_list", 2, std::vector<unsigned char>(list.begin(), list.end()));
  seed(dir, "collision", 3, sampleCollisionSceneBytes(track));
  seed(dir, "extra", 4, sampleTrackExtraBytes(track));
  seed(dir, "nitro_line", 5, sampleNitroLineBytes(track));
  return 0;
}
