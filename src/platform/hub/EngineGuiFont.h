// The hub's GUI font seam over the engine device's GUI environment: the skin's default
// font draws the debug text, fonts are fetched by file name, and the start-up's font
// becomes the skin's default font with linear filtering.
#pragma once

#include "platform/hub/HubSeams.h"

namespace seam {

class EngineGuiFont : public GuiFont {
 public:
  void draw(const wchar_t* text, int x, int y, int right, int bottom, uint32_t colour, bool hcenter,
            bool vcenter) override;
  void* getFont(const char* fileName) override;
  void SetSpriteBankFiltersLinear(void* font) override;
  void setSkinFont(void* font) override;
};

// The one the hub uses when no other is installed.
EngineGuiFont& engineGuiFont();

}  // namespace seam
