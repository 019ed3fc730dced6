/*
 * Loads a TGA through the device's file system and keeps the decoded image alive for as long as
 * its pixels are used. A failed load leaves no image, but the file name stays set.
 */
#include "game/car/decals/RO_Texture.h"

#include "IDevice.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "platform/hub/Game.h"
#include "video/PixelFormat.h"
#include "video/image/CImageLoaderTGA.h"

bool RO_Texture::Load(const std::string& file, const strova::video::CImageLoaderTGA& loader) {
  m_image = nullptr;
  m_data = nullptr;
  m_name = file;
  strova::IDevice* device = GetGameDevice();
  strova::io::IFileSystem* files = device ? device->getFileSystem() : nullptr;
  strova::io::IReadFile* in = files ? files->createAndOpenFile(file.c_str()) : nullptr;
  if (!in) return false;
  m_image = loader.loadImage(in);
  in->drop();
  if (!m_image || !m_image->getData()) {
    // Dropping an image without pixels makes the size getters return 0 too.
    m_image = nullptr;
    return false;
  }
  // This points into the image's own buffer, so both must be cleared together.
  m_data = static_cast<uint8_t*>(m_image->getData());
  return true;
}

void RO_Texture::Reset() {
  m_image = nullptr;
  m_data = nullptr;
  m_name.clear();
}

int RO_Texture::GetBytesPerPixel() const {
  return m_image ? strova::video::pixel_format::getBitsPerPixel(m_image->getPixelFormat()) / 8 : 0;
}

uint8_t* RO_Texture::GetDataPtr(int x, int y) const {
  return m_data + (x + y * GetWidth()) * GetBytesPerPixel();
}
