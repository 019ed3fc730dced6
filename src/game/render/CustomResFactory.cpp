#include "game/render/CustomResFactory.h"

#include <cstring>

#include "collada/file/SceneRecords.h"
#include "menu/flash/Loading.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"

using namespace strova;

namespace {

// Letters a to z only: other bytes (UTF-8 included) stay as they are.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

void replaceFirst(std::string& text, const char* from, const char* to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, std::strlen(from), to);
}

// The device's file name: the first lower-case "pvrtc4" becomes "pvrtc2", else the first
// upper-case one, on low-resolution platforms.
std::string deviceName(const std::string& stored) {
  std::string name = stored;
  if (!DeviceConfig::s_isLowResPlatform) return name;
  if (name.find("pvrtc4") != std::string::npos)
    replaceFirst(name, "pvrtc4", "pvrtc2");
  else
    replaceFirst(name, "PVRTC4", "PVRTC2");
  return name;
}

// The position of the NOMIPMAP marker: the upper-case one unless it is at the start,
// else the lower-case one; -1 when absent.
long markerPosition(const std::string& name) {
  const size_t upperAt = name.find("NOMIPMAP");
  if (upperAt != std::string::npos && upperAt > 0) return static_cast<long>(upperAt);
  const size_t lowerAt = name.find("nomipmap");
  return lowerAt == std::string::npos ? -1 : static_cast<long>(lowerAt);
}

// The name without the marker and the character after it; near the end only the
// characters that are there go.
std::string stripMarker(const std::string& name, long at) {
  const size_t from = static_cast<size_t>(at);
  const size_t end = from + 9 < name.size() ? from + 9 : name.size();
  return name.substr(0, from) + name.substr(end);
}

boost::intrusive_ptr<video::ITexture> lookUp(const core::stringc& dir, io::IReadFile* readFile,
                                             video::CTextureManager* textures, const std::string& file,
                                             const std::string& name) {
  return collada::CResFactory::getTextureImpl(dir, readFile, textures, file.c_str(), name.c_str());
}

}  // namespace

void setup_tex(const boost::intrusive_ptr<video::ITexture>& texture) {
  if (!texture) return;
  if (texture->getLODBias() != -2.0f) texture->setLODBias(-2.0f);
  if (texture->getMagFilter() != video::ETFT_LINEAR) texture->setMagFilter(video::ETFT_LINEAR);
  if (texture->getMipmapCount() > 1 && texture->getMinFilter() != video::ETFT_LINEAR_MIPMAP_LINEAR)
    texture->setMinFilter(video::ETFT_LINEAR_MIPMAP_LINEAR);
  if (texture->getAnisotropy() != 4.0f) texture->setAnisotropy(4.0f);
}

std::vector<CustomResFactory::SCandidate> CustomResFactory::Candidates(const std::string& stored) {
  std::vector<SCandidate> out;
  std::string name = deviceName(stored);
  if (Application::m_TextureHashnameUpper) {
    if (Application::m_CheckForMipmap) {
      const long at = markerPosition(name);
      const std::string stripped = at > 0 ? stripMarker(name, at) : std::string();
      if (DeviceConfig::s_isLowResPlatform) {
        out.push_back({"lowRes_" + name, upper("lowRes_" + name)});
        if (at > 0) out.push_back({"lowRes_" + stripped, upper("lowRes_" + stripped)});
      }
      if (at > 0) out.push_back({stripped, upper(stripped)});
    }
    name = upper(name);
  }
  const size_t reflection = name.find("Car_Body_Reflection");
  if (reflection != std::string::npos) {
    const size_t cut = name.find("PVRTC4.tga");
    const std::string fixed = name.substr(0, cut == std::string::npos ? name.size() : cut) + "_Fixed.PVRTC4.tga";
    out.push_back({fixed, fixed});
  } else {
    out.push_back({stored, name});
  }
  return out;
}

boost::intrusive_ptr<video::ITexture> CustomResFactory::getTexture(collada::CResFile*, const core::stringc& dir,
                                                                   io::IReadFile* readFile,
                                                                   video::CTextureManager* textures,
                                                                   const res::Record& image) {
  Loading::DisplayFrame();
  const std::string stored = image.string(collada::rec::image::Path).text();
  // Every candidate but the last is a variant: the first one found wins. The last is the
  // answer whether it is found or not.
  for (const SCandidate& candidate : Candidates(stored)) {
    boost::intrusive_ptr<video::ITexture> texture = lookUp(dir, readFile, textures, candidate.file, candidate.name);
    if (texture) {
      setup_tex(texture);
      return texture;
    }
  }
  return nullptr;
}
