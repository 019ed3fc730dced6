// The track scene's engine sounds from an outside "EngineSoundSets.bin": every car's set
// read from the bytes and its engine model built, then one frame of the car sounds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/scene/TrackScene.h"
#include "game/sound/SoundManager.h"
#include "io/CMemoryReadFile.h"
#include "io/IReadFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SoundManager* sound = [] {
    SoundManager* s = SoundManager::ManageInstance(false);
    s->Shutdown();  // no engine threads: the fuzzer drives nothing further
    return s;
  }();
  (void)sound;
  strova::io::IReadFile* file =
      strova::io::createMemoryReadFile(data, static_cast<long>(size), "EngineSoundSets.bin", false);
  TrackScene* scene = new TrackScene(0);
  scene->InitTrackSound({0, 0, 0}, file);
  file->drop();
  scene->UpdateCarSounds(16, std::vector<CarSoundView>(3));
  delete scene;
  return 0;
}
