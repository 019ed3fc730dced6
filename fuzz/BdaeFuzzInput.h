// What the targets that read scene-file bytes share: the engine on its null driver, kept
// for the process, and one input read as the scene file "fuzz.bdae" held in memory, handed
// to the target's own work and unloaded again with every file the manager loaded for it.
//
//   if (!bdaefuzz::NullDevice() || !CResFileManager::Inst) return 0;
//   bdaefuzz::WithDatabase(bytes, false, [](CColladaDatabase& db) { walk(db); });
#pragma once

#include <vector>

#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "createDevice.h"
#include "io/CMemoryReadFile.h"

namespace bdaefuzz {

inline strova::IDevice* NullDevice() {
  static strova::IDevice* d = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(16, 16), 16,
                                                   false, false, false, nullptr);
  return d;
}

// The bytes stay the caller's: a database relocated in place writes into them.
template <typename Work>
void WithDatabase(std::vector<unsigned char>& bytes, bool inPlace, Work work) {
  strova::io::IReadFile* file =
      strova::io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "fuzz.bdae", false);
  {
    strova::collada::CColladaDatabase db(file, inPlace, nullptr);
    work(db);
  }
  file->drop();
  strova::collada::CResFileManager::Inst->unloadAll();
}

}  // namespace bdaefuzz
