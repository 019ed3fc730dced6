// The font-file lookup over the font table and the texture loader that picks which engine
// texture an image a movie names resolves to.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "IDevice.h"
#include "base/bx_file.h"
#include "game/career/TrackManager.h"
#include "game/network/NetworkManager.h"
#include "menu/FlashDataBase.h"
#include "menu/FlashTables.h"
#include "menu/StringManager.h"
#include "menu/flash/Loading.h"
#include "menu/flash/FlashPlayerHooks.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

namespace {

const int kNameBytes = 128;
const int kExtensionBytes = 16;

int CurrentLanguage() {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  return strings ? strings->m_language : 0;
}

const char* LanguageName() {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  return strings ? strings->GetLanguageString() : nullptr;
}

strova::video::IVideoDriver* s_textureDriver = nullptr;

strova::video::IVideoDriver* TextureDriver() {
  if (s_textureDriver) return s_textureDriver;
  strova::IDevice* device = GetGameDevice();
  return device ? device->getVideoDriver() : nullptr;
}

// The name with insert placed before its last '.'; false (out untouched) when the name has
// no '.', or the extension or the result does not fit its buffer.
bool InsertBeforeExtension(const char* name, const char* insert, char (&out)[kNameBytes]) {
  const char* dot = std::strrchr(name, '.');
  if (!dot || std::strlen(dot) >= static_cast<size_t>(kExtensionBytes)) return false;
  char extension[kExtensionBytes];
  std::snprintf(extension, sizeof(extension), "%s", dot);
  char built[kNameBytes];
  const int written = std::snprintf(built, sizeof(built), "%.*s%s%s", static_cast<int>(dot - name), name, insert,
                                    extension);
  if (written < 0 || written >= kNameBytes) return false;
  std::memcpy(out, built, static_cast<size_t>(written) + 1);
  return true;
}

int RaceTrackId() {
  if (GetOnline()->IsOnlineGame()) return NetworkManager::GetInstance()->m_trackId;
  FlashDataBase* db = Game::GetFlashDB();
  // The label "trackID", which movies write: a value outside the int range is no track.
  const double id = db ? db->ReadFromDBDouble(DB_TRACK_ID) : 0.0;
  return std::isfinite(id) && id > -2147483648.0 && id < 2147483648.0 ? static_cast<int>(id) : -1;
}

// Step 2: the name before the high-resolution rule; false when it cannot be built.
bool ChooseName(const char* requested, char (&chosen)[kNameBytes]) {
  if (Loading::IsOverWriteTexture()) {
    TrackManager* tracks = TrackManager::GetInstance();
    const strova::core::stringc path = tracks->GetTrackPathname(tracks->GetTrackIdxFromId(RaceTrackId()));
    const int written = std::snprintf(chosen, sizeof(chosen), "%s_loading.tga", path.c_str());
    return written >= 0 && written < kNameBytes;
  }
  const char* language = LanguageName();
  if (std::strstr("Loading02.tga", requested) && CurrentLanguage() == 8 && language) {
    char insert[kNameBytes];
    const int written = std::snprintf(insert, sizeof(insert), "_%s", language);
    return written >= 0 && written < kNameBytes && InsertBeforeExtension(requested, insert, chosen);
  }
  const size_t length = std::strlen(requested);
  if (length >= static_cast<size_t>(kNameBytes)) return false;
  std::memcpy(chosen, requested, length + 1);
  return true;
}

// Step 3: "_hires" unless the name occurs within one of the low-resolution names.
bool HighResolutionName(char (&name)[kNameBytes]) {
  static const char* const kKeep[] = {"Hud.tga", "quickrace.tga", "Career.tga", "V9_multiplayerB.tga",
                                      "Unlocks.tga", "Sponsors.tga"};
  for (const char* keep : kKeep) {
    if (std::strstr(keep, name)) return true;
  }
  if (std::strcmp(name, "CarSelect_new.tga") == 0) {
    std::snprintf(name, sizeof(name), "%s", "CarSelect_hires.tga");
    return true;
  }
  return InsertBeforeExtension(name, "_hires", name);
}

// The texture manager's answer with the driver's mipmap option off.
strova::video::ITexture* Lookup(strova::video::IVideoDriver* driver, const char* name) {
  const bool mipmaps = (driver->getOptions() & strova::video::IVideoDriver::EVDO_MIPMAPS) != 0;
  if (mipmaps) driver->setOption(strova::video::IVideoDriver::EVDO_MIPMAPS, false);
  boost::intrusive_ptr<strova::video::ITexture> texture = driver->getTextureManager()->getTexture(name, name);
  if (mipmaps) driver->setOption(strova::video::IVideoDriver::EVDO_MIPMAPS, true);
  // The manager keeps the texture alive; the reference of the lookup goes here.
  return texture.get();
}

}  // namespace

void SetFlashTextureDriver(strova::video::IVideoDriver* driver) { s_textureDriver = driver; }

bool get_fontfile(const char* family, bool bold, bool italic, char* buffer, int bufferSize) {
  if (!buffer || bufferSize <= 0) return false;
  buffer[0] = 0;
  const sFontData* row = sFontData::getFontData(family ? family : "", bold, italic);
  const int language = CurrentLanguage();
  if (language == 6 || language == 8 || language == 9) {
    const char* name = LanguageName();
    row = name ? sFontData::getFontData(name, bold, italic) : nullptr;
  }
  if (!row) row = sFontData::getDefaultFontData(language);
  if (!row || !row->file) return false;
  const int written = std::snprintf(buffer, static_cast<size_t>(bufferSize), "%s", row->file);
  if (written < 0 || written >= bufferSize) {
    buffer[0] = 0;
    return false;
  }
  swfcore::bx_file file(buffer, "rb");
  const bool opened = file.is_open() && file.get_error() == swfcore::bx_file::NO_ERROR;
  file.close();
  return opened;
}

strova::video::ITexture* SwfTextureLoader(const char* name, int, int) {
  strova::video::IVideoDriver* driver = TextureDriver();
  if (!name || !driver || !driver->getTextureManager()) return nullptr;
  strova::video::CTextureManager* textures = driver->getTextureManager();
  const uint32_t flags = textures->getCreationFlags();
  const bool forceCommit = (driver->getOptions() & strova::video::IVideoDriver::EVDO_FORCE_COMMIT_TEXTURES) != 0;
  textures->setCreationFlags(flags | 0x2);
  driver->setOption(strova::video::IVideoDriver::EVDO_FORCE_COMMIT_TEXTURES, true);
  char chosen[kNameBytes];
  strova::video::ITexture* texture = nullptr;
  // A name that cannot be built in its buffers is looked up as requested only.
  if (ChooseName(name, chosen) && HighResolutionName(chosen)) texture = Lookup(driver, chosen);
  if (!texture) texture = Lookup(driver, name);
  driver->setOption(strova::video::IVideoDriver::EVDO_FORCE_COMMIT_TEXTURES, forceCommit);
  textures->setCreationFlags(flags);
  return texture;
}
