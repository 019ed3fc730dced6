// XML scene documents from outside bytes: loaded under a fresh scene manager's root with the
// node kinds built so far, then the tree saved again.
#include <cstddef>
#include <cstdint>

#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"
#include "io/IFileSystem.h"
#include "scene/CSceneManager.h"
#include "support/scene/CTestSceneNodeFactory.h"
#include "video/null/CNullDriver.h"

using namespace strova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static video::CNullDriver* driver = [] {
    video::CNullDriver* d = new video::CNullDriver(static_cast<IDevice*>(nullptr));
    d->onResize(core::dimension2d<int>(320, 240));
    return d;
  }();
  static boost::intrusive_ptr<io::IFileSystem> fileSystem(io::createFileSystem());
  scene::CSceneManager* manager = new scene::CSceneManager(driver, fileSystem, nullptr, nullptr);
  kestrtest::CTestSceneNodeFactory* factory = new kestrtest::CTestSceneNodeFactory(manager);
  manager->registerSceneNodeFactory(factory);
  factory->drop();

  io::IReadFile* file = io::createMemoryReadFile(data, static_cast<long>(size), "fuzz.xml", false);
  manager->loadScene(file);
  file->drop();
  io::CMemoryWriteFile* out = new io::CMemoryWriteFile(1024);
  manager->saveScene(out);
  out->drop();
  manager->drop();
  return 0;
}
