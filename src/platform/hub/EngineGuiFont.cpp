/*
 * Draws text with the skin's default font and fetches, filters and installs fonts through the GUI
 * environment of the hub's device. The environment is looked up again on each call, so the object
 * keeps no state. While the device, environment or skin is missing, a call that needs it does
 * nothing or returns null.
 */
#include "platform/hub/EngineGuiFont.h"

#include "IDevice.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpriteBank.h"
#include "platform/hub/Game.h"
#include "video/ITexture.h"

namespace seam {

namespace {

strova::gui::IGUIEnvironment* environment() {
  strova::IDevice* device = GetGameDevice();
  return device ? device->getGUIEnvironment() : nullptr;
}

}  // namespace

EngineGuiFont& engineGuiFont() {
  static EngineGuiFont font;
  return font;
}

void EngineGuiFont::draw(const wchar_t* text, int x, int y, int right, int bottom, uint32_t colour, bool hcenter,
                         bool vcenter) {
  strova::gui::IGUIEnvironment* gui = environment();
  strova::gui::IGUISkin* skin = gui ? gui->getSkin() : nullptr;
  strova::gui::IGUIFont* font = skin ? skin->getFont(strova::gui::EGDF_DEFAULT) : nullptr;
  if (!font) return;
  // The rectangle takes the right and bottom edges, not a width and height.
  font->draw(text, strova::core::rect<int>(x, y, right, bottom), strova::video::SColor(colour), hcenter, vcenter,
             nullptr);
}

void* EngineGuiFont::getFont(const char* fileName) {
  strova::gui::IGUIEnvironment* gui = environment();
  return gui ? gui->getFont(fileName) : nullptr;
}

// The handle must come from an IGUIFont pointer, since void* carries no type to check. The font
// type is tested before the cast to IGUIFontBitmap, because only bitmap fonts have a sprite bank
// here.
void EngineGuiFont::SetSpriteBankFiltersLinear(void* handle) {
  strova::gui::IGUIFont* font = static_cast<strova::gui::IGUIFont*>(handle);
  if (!font || font->getType() != strova::gui::EGFT_BITMAP) return;
  strova::gui::IGUISpriteBank* bank = static_cast<strova::gui::IGUIFontBitmap*>(font)->getSpriteBank();
  if (!bank) return;
  for (uint32_t i = 0; i < bank->getTextureCount(); ++i) {
    boost::intrusive_ptr<strova::video::ITexture> texture = bank->getTexture(i);
    if (!texture) continue;
    // Each filter is set only when it differs, so a texture that is already linear is left
    // untouched.
    if (texture->getMinFilter() != strova::video::ETFT_LINEAR) texture->setMinFilter(strova::video::ETFT_LINEAR);
    if (texture->getMagFilter() != strova::video::ETFT_LINEAR) texture->setMagFilter(strova::video::ETFT_LINEAR);
  }
}

void EngineGuiFont::setSkinFont(void* handle) {
  strova::gui::IGUIEnvironment* gui = environment();
  strova::gui::IGUISkin* skin = gui ? gui->getSkin() : nullptr;
  if (skin) skin->setFont(static_cast<strova::gui::IGUIFont*>(handle), strova::gui::EGDF_DEFAULT);
}

}  // namespace seam
