/*
 * Builds a small scene through a scene manager on the null driver, saves it into a memory file and
 * returns the bytes. All objects live only for the one call; the returned vector is an independent
 * copy.
 */
#include "SampleScene.h"

#include "CTestSceneNodeFactory.h"
#include "io/CMemoryWriteFile.h"
#include "io/IFileSystem.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "video/null/CNullDriver.h"

using namespace strova;

namespace kestrtest {

std::vector<unsigned char> sampleSceneXml() {
  video::CNullDriver* driver = new video::CNullDriver(static_cast<IDevice*>(nullptr));
  scene::CSceneManager* manager =
      new scene::CSceneManager(driver, boost::intrusive_ptr<io::IFileSystem>(io::createFileSystem()), nullptr, nullptr);
  CTestSceneNodeFactory* factory = new CTestSceneNodeFactory(manager);
  // Registered before the first addSceneNode, because the nodes below are requested by the kind
  // names this factory knows.
  manager->registerSceneNodeFactory(factory);
  factory->drop();

  manager->getRootSceneNode()->setName("sample");
  manager->setAmbientLight(video::SColorf(0.2f, 0.2f, 0.25f, 1.0f));
  scene::ISceneNode* track = manager->addSceneNode("empty");
  track->setName("track");
  // Road and barrier hang under track, while the camera is added without naming a parent.
  scene::ISceneNode* road = manager->addSceneNode("mesh", track);
  road->setName("road");
  road->setScale(core::vector3df(10, 1, 100));
  scene::ISceneNode* barrier = manager->addSceneNode("mesh", track);
  barrier->setName("barrier");
  barrier->setPosition(core::vector3df(6, 0.5f, 0));
  scene::ISceneNode* camera = manager->addSceneNode("camera");
  camera->setName("chase");
  camera->setPosition(core::vector3df(0, 3, -8));

  io::CMemoryWriteFile* out = new io::CMemoryWriteFile(4096);
  manager->saveScene(out);
  // Copied out while the memory file still exists, since its buffer is not used after the drop.
  std::vector<unsigned char> bytes(out->getBuffer(), out->getBuffer() + out->getBufferSize());
  out->drop();
  manager->drop();
  driver->drop();
  return bytes;
}

}  // namespace kestrtest
