// After a lost OpenGL context: texture data reloaded one texture per call, walking the
// texture manager's registry in name order.
#include <cstring>

#include "video/COpenGLES2Driver.h"
#include "video/TextureManagerServiceHooks.h"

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
  const detail::STextureManagerServiceHooks& hooks = detail::textureManagerServiceHooks();
  TextureReload.Count = 0;
  TextureReload.TextureCount =
      hooks.getTextureCount && TextureManager ? hooks.getTextureCount(TextureManager) : 0u;
  TextureReload.Position = 0;
}

template <class TDerived, class TFunctions>
bool CCommonGLDriver<TDerived, TFunctions>::reloadTexturesData() {
  const detail::STextureManagerServiceHooks& hooks = detail::textureManagerServiceHooks();
  if (!TextureManager || !hooks.getNameIndexEntry || !hooks.getTexture) return false;
  const uint16_t id = hooks.getNameIndexEntry(TextureManager, TextureReload.Position);
  if (id == 0xffff) return false;
  boost::intrusive_ptr<ITexture> held(hooks.getTexture(TextureManager, id));
  if (!held) return false;
  CTexture* texture = static_cast<CTexture*>(held.get());

  if (texture->getClientData() && texture->isBound()) {
    // The dead name goes; the next bind makes a new object and uploads the whole client copy.
    texture->setRespecifyWord(1);
    texture->dropObject();
    texture->setRespecifyWord(0);
  }
  const char* source = hooks.getTextureSource ? hooks.getTextureSource(TextureManager, id) : nullptr;
  const bool hasSource = source && *source;
  if (!texture->getClientData() && hasSource) {
    if (texture->isBound()) texture->dropObject();
    if (hooks.reloadDataTexture) hooks.reloadDataTexture(TextureManager, TextureReload.Position, texture->getName().c_str());
  }
  if (!(hasSource && !isOnReloadList(texture->getName().c_str())) && texture->isBound()) texture->dropObject();

  ++TextureReload.Position;
  ++TextureReload.Count;
  return hooks.getNameIndexEntry(TextureManager, TextureReload.Position) != 0xffff;
}

template class CCommonGLDriver<CProgrammableGLDriver<CGLSLShaderHandler>, detail::CProgrammableGLFunctionPointerSet>;

}  // namespace video
}  // namespace strova
