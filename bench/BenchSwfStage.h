// What the movie drawing benchmarks share on Mesa's headless context: the smallest platform
// device, the engine's OpenGL ES 2 driver over it, the player's effects written into a
// temporary data folder that becomes the working folder, the scene-file manager, and the
// player's render handler installed. A benchmark's scene derives from it and opens it once
// its own set-up (file callbacks, say) is done; the working folder comes back at the end.
//
//   struct scene : kestrbench::SwfStage {
//     scene() : SwfStage(256) { if (!open()) return; /* the player and its movie */ }
//   };
#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "IDevice.h"
#include "collada/file/CResFileManager.h"
#include "io/IFileSystem.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfcoreEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/CHeadlessGLContext.h"
#include "swfcore/render/render_handler_strova.h"
#include "video/gles2/COpenGLES2Driver.h"

namespace kestrbench {

// The smallest platform device: the driver reads its creation parameters.
class SwfBenchDevice : public strova::IDevice {
 public:
  explicit SwfBenchDevice(const strova::SCreationParameters& params) : IDevice(params) {}
  void yield() override {}
  void sleep(unsigned int, bool) override {}
  void setWindowCaption(const wchar_t*) override {}
  bool isWindowActive() const override { return true; }
  bool isWindowFocused() const override { return true; }
  bool isWindowMinimized() const override { return false; }
  void closeDevice() override {}
  void setResizeAble(bool) override {}
  bool runImpl() override { return true; }
  void flush() override {}
};

struct SwfStage {
  explicit SwfStage(int surface) : surfaceSize(surface), context(surface, surface) {}
  ~SwfStage() {
    installed.reset();
    handler.reset();
    if (files) strova::collada::dropResFileManager(files);
    if (driver) driver->drop();
    if (device) device->drop();
    if (!savedDirectory.empty() && chdir(savedDirectory.c_str()) != 0) savedDirectory.clear();
  }
  SwfStage(const SwfStage&) = delete;
  SwfStage& operator=(const SwfStage&) = delete;

  // False when there is no headless context or a step fails; the handler is then missing.
  bool open() {
    if (!context.ok()) return false;
    strova::SCreationParameters params;
    params.driverType = strova::video::EDT_OGLES2;
    params.windowSize = strova::core::dimension2d<int>(surfaceSize, surfaceSize);
    params.stencilBuffer = true;
    device = new SwfBenchDevice(params);
    driver = strova::video::createOpenGLES2Driver(device);
    if (!driver || !kestrtest::writeSwfcoreEffects(data.path())) return false;
    char directory[4096];
    if (getcwd(directory, sizeof(directory))) savedDirectory = directory;
    if (!device->getFileSystem()->changeWorkingDirectoryTo(data.path().c_str())) return false;
    files = strova::collada::createResFileManager(device);
    handler.reset(new swfcore::render_handler_strova(driver));
    installed.reset(new kestrtest::InstalledRenderHandler(handler.get()));
    driver->setClearColor(strova::video::SColor(0, 0, 0, 255));
    return true;
  }

  int surfaceSize;
  kestrtest::CHeadlessGLContext context;
  kestrtest::TempDataFolder data;
  std::string savedDirectory;
  SwfBenchDevice* device = nullptr;
  strova::video::IVideoDriver* driver = nullptr;
  strova::collada::CResFileManager* files = nullptr;
  std::unique_ptr<swfcore::render_handler_strova> handler;
  std::unique_ptr<kestrtest::InstalledRenderHandler> installed;
};

}  // namespace kestrbench
