// After a lost OpenGL context: texture data reloaded one texture per call, walking the
// texture manager's registry in name order.
#include <cstring>

#include "video/gles2/COpenGLES2Driver.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace video {

namespace {

// Textures that are always re-created lazily at their next bind after a reload, even when
// they have a source file. The two partner banners are the game data set's.
const char* const ReloadList[] = {
    "MainMenu.tga",      "Career.tga",        "quickrace.tga",      "Kor.tga",          "info.tga",
    "V9_multiplayer.tga", "V9_multiplayerB2.tga", "option_texture.tga", "PartnerBanner1.tga", "PartnerBanner2.tga",
    "Vexnet.tga",        "MenuHud.tga",       "Hud.tga",            "CarSelect.tga",    "company_logos.tga",
    "IgMenu.tga",        "SPHERE_NORMAL.TGA", "heat_normal.tga",    "noise_filter.tga", "RainEffect.tga",
    "SnowEffect.tga",    "RainDropEffect.tga", "shadow2.tga"};

bool isOnReloadList(const char* name) {
  for (const char* listed : ReloadList)
    if (std::strcmp(listed, name) == 0) return true;
  return false;
}

}  // namespace

template <class TDerived, class TFunctions>
void CCommonGLDriver<TDerived, TFunctions>::resetTexturesLoader() {
  TextureReload.Count = 0;
  TextureReload.TextureCount = TextureManager ? TextureManager->getTextureCount() : 0u;
  TextureReload.Position = 0;
}

template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::reloadTexturesData() {
  if (!TextureManager) return false;
  // The cursor is a place in the name index, found again at each call: entries added or
  // removed between two frames never leave it dangling.
  CTextureManager::SIterator entry = TextureManager->begin();
  const CTextureManager::SIterator end = TextureManager->end();
  for (uint32_t i = 0; i < TextureReload.Position && entry != end; ++i) ++entry;
  if (entry == end) return false;
  const unsigned short id = entry->second.Id;
  boost::intrusive_ptr<ITexture> held = TextureManager->getTexture(id);
  if (!held) return false;
  CTexture* texture = static_cast<CTexture*>(held.get());

  if (texture->getClientData() && texture->isBound()) {
    // The dead name goes; the next bind makes a new object and uploads the whole client copy.
    texture->setRespecifyWord(1);
    texture->dropObject();
    texture->setRespecifyWord(0);
  }
  const detail::texturemanager::STextureProperties* record = TextureManager->getTextureProperties(id);
  const bool hasSource = record && !record->Path.empty();
  if (!texture->getClientData() && hasSource) {
    if (texture->isBound()) texture->dropObject();
    TextureManager->rmReloadDataTexture(entry, texture->getName().c_str());
  }
  if (!(hasSource && !isOnReloadList(texture->getName().c_str())) && texture->isBound()) texture->dropObject();

  ++TextureReload.Position;
  ++TextureReload.Count;
  return ++entry != end;
}

template class CCommonGLDriver<CProgrammableGLDriver<CGLSLShaderHandler>, detail::CProgrammableGLFunctionPointerSet>;

}  // namespace video
}  // namespace strova
