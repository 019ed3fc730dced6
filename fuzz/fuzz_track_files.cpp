// A track's files from outside bytes, loaded the way a race loads them: the hub on the
// null driver over a data folder holding the sample track (as "Alps"), one of its files
// replaced by the input, then the track scene made and every loading step run in order,
// and the scene deleted. The first input byte picks the file: 0 the level zip as it is,
// 1 the level scene inside a zip with the sample texture list, 2 the texture list inside
// a zip with the sample level scene, 3 the collision scene, 4 the extra scene, 5 the
// nitro line scene. The replaced file is written back afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SCreationParameters.h"
#include "game/career/TrackManager.h"
#include "game/scene/BaseScene.h"
#include "game/scene/TrackScene.h"
#include "collada/file/CResFileManager.h"
#include "io/CWriteFile.h"
#include "io/CZipWriter.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/AppStatics.h"
#include "platform/hub/Game.h"
#include "support/DefaultEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/SampleTrackGeometry.h"
#include "support/game/TrackSamples.h"

namespace {

struct STrackFolder {
  STrackFolder() : folder(made.path()) {
    if (folder == "/tmp/") return;  // no folder could be made
    if (!kestrtest::writeSampleTrack(folder, "Alps", 1) || !kestrtest::writeDefaultEffects(folder)) return;
    const kestrtest::SampleTrackGeometry track;
    level = kestrtest::sampleTrackLevelBytes(track);
    const std::string list = kestrtest::sampleTextureList();
    textureList.assign(list.begin(), list.end());
    for (const char* file : {"Alps.bdae", "AlpsCol.bdae", "AlpsExtra.bdae", "AlpsNitroLine.bdae"})
      originals.push_back(kestrtest::readWholeFile(folder + file));
    SetDataFolderOverride(folder.c_str());
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    ready = GetGameDevice() != nullptr;
    AppStatics::ResetForTests();
    ResetBaseSceneStatics();
    TrackManager::GetInstance()->Init();
  }
  kestrtest::TempDataFolder made;  // removed at the process's end
  std::string folder;
  std::vector<unsigned char> level, textureList;
  std::vector<std::vector<unsigned char>> originals;
  bool ready = false;
};

STrackFolder& trackFolder() {
  static STrackFolder f;
  return f;
}

// A stored zip of the level scene and the texture list, written by the engine's writer.
std::vector<unsigned char> levelZip(const std::string& path, const std::vector<unsigned char>& level,
                                    const std::vector<unsigned char>& list) {
  strova::io::IWriteFile* file = strova::io::createWriteFile(path.c_str(), false);
  if (!file) return {};
  strova::io::CZipWriter* zip = new strova::io::CZipWriter(file);
  zip->addNewFile("little_endian_not_quantized.bdae", level.data(), static_cast<unsigned>(level.size()));
  zip->addNewFile("dependancies.txt", list.data(), static_cast<unsigned>(list.size()));
  zip->close();
  zip->drop();
  file->drop();
  return kestrtest::readWholeFile(path);
}

void loadTrack() {
  TrackScene* scene = new TrackScene(0);
  for (int i = 0; i < 4096 && scene->LoadTextures() == 0; ++i) {}
  scene->LoadLevelGeometry();
  scene->LoadLevelCollision();
  scene->LoadNitroLine();
  scene->CreateLevelGeometry();
  scene->LoadRoadEffects();
  scene->LoadLevelObjects();
  scene->LoadFinalize();
  scene->LoadRankTextures();
  scene->ActivateNitroLine(true);
  delete scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  STrackFolder& f = trackFolder();
  if (!f.ready || size == 0) return 0;
  const std::vector<unsigned char> input(data + 1, data + size);
  const char* const names[4] = {"Alps.bdae", "AlpsCol.bdae", "AlpsExtra.bdae", "AlpsNitroLine.bdae"};
  int replaced = 0;
  switch (data[0] % 6) {
    case 0: kestrtest::writeWholeFile(f.folder + names[0], input); break;
    case 1: levelZip(f.folder + names[0], input, f.textureList); break;
    case 2: levelZip(f.folder + names[0], f.level, input); break;
    default: replaced = data[0] % 6 - 2; kestrtest::writeWholeFile(f.folder + names[replaced], input); break;
  }
  loadTrack();
  if (strova::collada::CResFileManager::Inst) strova::collada::CResFileManager::Inst->unloadAll();
  kestrtest::writeWholeFile(f.folder + names[replaced], f.originals[static_cast<size_t>(replaced)]);
  return 0;
}
