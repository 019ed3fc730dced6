// The GUI fuzz targets run each input in a fresh GUI environment over one null-driver
// device kept for the process; what the input registered (fonts, banks, textures) goes
// with the environment.
#pragma once

#include "IDevice.h"
#include "createDevice.h"
#include "gui/IGUIEnvironment.h"
#include "io/IFileSystem.h"
#include "video/texture/CTextureManager.h"
#include "video/driver/IVideoDriver.h"

class CFuzzGuiEnvironment {
 public:
  CFuzzGuiEnvironment() {
    static strova::IDevice* device = strova::createDevice(
        strova::video::EDT_NULL, strova::core::dimension2d<int>(320, 240), 16, false, true, false, nullptr);
    m_device = device;
    if (m_device)
      m_environment =
          strova::gui::createGUIEnvironment(boost::intrusive_ptr<strova::io::IFileSystem>(m_device->getFileSystem()), m_device->getVideoDriver(), nullptr);
  }
  ~CFuzzGuiEnvironment() {
    if (m_environment) m_environment->drop();
    if (m_device && m_device->getVideoDriver()) m_device->getVideoDriver()->getTextureManager()->removeUnused();
  }
  strova::gui::IGUIEnvironment* get() const { return m_environment; }

 private:
  strova::IDevice* m_device = nullptr;
  strova::gui::IGUIEnvironment* m_environment = nullptr;
};
