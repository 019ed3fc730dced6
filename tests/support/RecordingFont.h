// A GUI font that records what it is asked to draw, for tests that make it a skin's font:
//
//   kestrtest::RecordingFont* font = new kestrtest::RecordingFont(&lines);  // "draw" lines go there too
//   skin->setFont(font, strova::gui::EGDF_DEFAULT);
//   ...                      font->drawn[0].text, .x, .y, .colour
//   font->drop();
#pragma once

#include <string>
#include <vector>

#include "gui/IGUIFont.h"

namespace kestrtest {

// Both draw overloads end in one record in drawn. The measuring calls answer with zero sizes, so
// layout code that asks this font for text extents sees them as empty, and positions computed from
// them differ from those of a real font.
class RecordingFont : public strova::gui::IGUIFont {
 public:
  // The text is copied, so an entry stays readable after the caller's buffer is gone; colour is
  // the packed value of the SColor.
  struct SDrawn {
    std::wstring text;
    strova::core::rect<int> position;
    uint32_t colour;
    bool hcenter, vcenter, clipped;
  };
  // The vector is borrowed and must outlive the font; with null, draws go to drawn alone.
  explicit RecordingFont(std::vector<std::string>* lines = nullptr) : m_lines(lines) {}

  void draw(const wchar_t* text, const strova::core::rect<int>& position, strova::video::SColor colour, bool hcenter,
            bool vcenter, const strova::core::rect<int>* clip) override {
    if (m_lines) m_lines->push_back("draw");
    // Null text is stored as an empty string. Of the clip rectangle just its presence is kept.
    drawn.push_back({text ? text : L"", position, colour.color, hcenter, vcenter, clip != nullptr});
  }
  void draw(const char* text, const strova::core::rect<int>& position, strova::video::SColor colour, bool hcenter,
            bool vcenter, const strova::core::rect<int>* clip) override {
    std::wstring wide;
    // Each byte goes through unsigned char first, so 0xE9 becomes 0x00E9 and is not sign-extended
    // where char is signed. UTF-8 is not decoded: a two-byte sequence gives two characters. Null
    // text gives an empty string.
    for (const char* c = text; c && *c; ++c) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    // Forwarding to the wide overload gives one entry and one "draw" line per call, whichever
    // overload was used.
    draw(wide.c_str(), position, colour, hcenter, vcenter, clip);
  }
  void drawInTexture(const wchar_t*, boost::intrusive_ptr<strova::video::ITexture>&, strova::core::rect<int>,
                     strova::video::SColor, bool, bool) override {}
  void drawInTexture(const char*, boost::intrusive_ptr<strova::video::ITexture>&, strova::core::rect<int>,
                     strova::video::SColor, bool, bool) override {}
  strova::core::dimension2d<int> getDimension(const wchar_t*) const override { return {0, 0}; }
  strova::core::dimension2d<int> getDimension(const char*) const override { return {0, 0}; }
  int getCharacterFromPos(const wchar_t*, int) const override { return -1; }
  void setKerningWidth(int) override {}
  void setKerningHeight(int) override {}
  void setBorder(uint32_t, strova::video::SColor) override {}
  int getKerningWidth(const wchar_t*, const wchar_t*) const override { return 0; }
  int getKerningHeight() const override { return 0; }
  void setTracking(int) override {}
  int getTracking() const override { return 0; }

  std::vector<SDrawn> drawn;

 private:
  std::vector<std::string>* m_lines;
};

}  // namespace kestrtest
