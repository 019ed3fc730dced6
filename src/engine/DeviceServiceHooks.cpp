/*
 * Builds one process-wide table of function pointers and hands it out by reference, so an entry
 * changed through deviceServiceHooks() is seen by every later caller. The file cache, animation
 * and scene entries point straight at engine functions, while the GUI entries go through small
 * adapters that turn member calls into plain functions. Resetting copies a fresh default table
 * over the shared one, so references taken earlier stay valid.
 */
#include "DeviceServiceHooks.h"

#include "IEventReceiver.h"
#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "collada/file/CResFileManager.h"
#include "scene/createSceneManager.h"
#include "gui/IGUIEnvironment.h"

namespace strova {
namespace detail {

namespace {

gui::IGUIEnvironment* createEngineGUI(const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                      video::IVideoDriver* driver, IOSOperator* osOperator) {
  return gui::createGUIEnvironment(fileSystem, driver, osOperator);
}
bool postEventToGUI(gui::IGUIEnvironment* environment, const SEvent& event) {
  return environment->postEventFromUser(event);
}
void setGUIReceiver(gui::IGUIEnvironment* environment, IEventReceiver* receiver) {
  environment->setUserEventReceiver(receiver);
}
void dropGUI(gui::IGUIEnvironment* environment) { environment->drop(); }

SDeviceServiceHooks defaultHooks() {
  // Value-initialised, so an entry not assigned below, here swapBuffers, is null and can be tested
  // before a call.
  SDeviceServiceHooks hooks = {};
  hooks.nanosleep = &::nanosleep;
  // The engine's own scene-file cache.
  hooks.createResFileManager = &collada::createResFileManager;
  hooks.dropResFileManager = &collada::dropResFileManager;
  // The engine's own animation streaming manager.
  hooks.createAnimationStreamingManager = &collada::createAnimationStreamingManager;
  hooks.deleteAnimationStreamingManager = &collada::deleteAnimationStreamingManager;
  // The engine's own scene manager, until the game's factory makes its own.
  hooks.createSceneManager = &scene::createSceneManager;
  hooks.postEventToSceneManager = &scene::postEventToSceneManager;
  hooks.grabSceneManager = &scene::grabSceneManager;
  hooks.dropSceneManager = &scene::dropSceneManager;
  // The engine's own GUI environment.
  hooks.createGUIEnvironment = &createEngineGUI;
  hooks.postEventToGUIEnvironment = &postEventToGUI;
  hooks.setGUIUserEventReceiver = &setGUIReceiver;
  hooks.dropGUIEnvironment = &dropGUI;
  return hooks;
}

}  // namespace

SDeviceServiceHooks& deviceServiceHooks() {
  // Built on the first call, so code running during static initialisation elsewhere can already
  // fill in entries.
  static SDeviceServiceHooks hooks = defaultHooks();
  return hooks;
}

void resetDeviceServiceHooks() { deviceServiceHooks() = defaultHooks(); }

}  // namespace detail
}  // namespace strova
