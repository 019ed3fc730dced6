// The engine factory decides which file system, scene manager and GUI environment a
// device gets. Every factory registers itself as the instance when it is constructed, so
// a game that defines its own factory as a static object replaces the engine's before the
// device exists; without one, a default factory is made on first use.
//
//   class CustomStrovaFactory : public strova::CStrovaFactory { ... createSceneManager ... };
//   static CustomStrovaFactory s_factory;          // registered during static initialisation
//   CStrovaFactory::getInstance()->createFileSystem();
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace strova {

class IOSOperator;

namespace io {
class IFileSystem;
}
namespace video {
class IVideoDriver;
}
namespace gui {
class ICursorControl;
class IGUIEnvironment;
}  // namespace gui
namespace scene {
class CSceneManager;
}

class CStrovaFactory {
 public:
  // Registers this object as the instance.
  CStrovaFactory();
  // The instance falls back to the default factory when the registered one goes away.
  virtual ~CStrovaFactory();
  CStrovaFactory(const CStrovaFactory&) = delete;
  CStrovaFactory& operator=(const CStrovaFactory&) = delete;

  // A new engine file system; the pointer holds its one reference.
  virtual boost::intrusive_ptr<io::IFileSystem> createFileSystem();
  // A new engine scene manager with one reference for the caller (null when the scene
  // graph is not part of the program).
  virtual scene::CSceneManager* createSceneManager(video::IVideoDriver* driver,
                                                   const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                                   gui::ICursorControl* cursorControl, gui::IGUIEnvironment* gui);
  // A new engine GUI environment with one reference for the caller (null when the GUI is
  // not part of the program).
  virtual gui::IGUIEnvironment* createGUIEnvironment(const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                                     video::IVideoDriver* driver, IOSOperator* osOperator);

  // The registered factory, else the default one.
  static CStrovaFactory* getInstance();

 private:
  static CStrovaFactory* Instance;
};

}  // namespace strova
