// The colour-select dialog element (type "colorSelectDialog"), 350 x 300 centred in its
// parent. Its ring texture "#colorring" is built by the first dialog and stays with the
// texture manager for every later one.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/SAllocator.h"
#include "gui/IGUIColorSelectDialog.h"

namespace strova {
namespace video {
class CImage;
class ITexture;
class IVideoDriver;
}  // namespace video
namespace gui {

class IGUIButton;
class IGUIEditBox;
class IGUIImage;
class IGUIScrollBar;

class CGUIColorSelectDialog : public IGUIColorSelectDialog {
 public:
  // One channel row of the dialog: where it sits and the range its scroll bar covers.
  struct STemplateRow {
    const wchar_t* Label;
    const wchar_t* InitialText;
    const wchar_t* Unit;
    int X, Y;
    int Minimum, Maximum;
  };
  static const int TemplateRowCount = 7;
  static const STemplateRow Template[TemplateRowCount];

  struct SChannelRow {
    IGUIEditBox* Field;
    IGUIScrollBar* Bar;
  };

  // The environment must have a skin.
  CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, int id);
  ~CGUIColorSelectDialog() override;

  bool onEvent(const SEvent& event) override;
  void draw() override;

  // The ring image of w x h pixels, worked out at s times the size and box-filtered down
  // (s below 1 is taken as 1); null without a driver.
  static boost::intrusive_ptr<video::CImage> buildColorRingImage(video::IVideoDriver* driver, int w, int h, int s);
  // The ring registered as "#colorring", made without mip-maps.
  boost::intrusive_ptr<video::ITexture> buildColorRing(const core::dimension2d<int>& size, int supersampling);

  IGUIButton* getCloseButton() const { return CloseButton; }
  IGUIButton* getOkButton() const { return OkButton; }
  IGUIButton* getCancelButton() const { return CancelButton; }
  const core::vector<SChannelRow>& getChannelRows() const { return ChannelRows; }
  IGUIImage* getColorRingImage() const { return ColorRingImage; }
  const boost::intrusive_ptr<video::ITexture>& getColorRingTexture() const { return ColorRingTexture; }
  bool isDragging() const { return Dragging; }

 private:
  bool guiEvent(const SEvent& event);
  bool mouseEvent(const SEvent& event);
  bool close(int kind);

  core::position2d<int> DragOrigin;
  bool Dragging;
  IGUIButton* CloseButton;
  IGUIButton* OkButton;
  IGUIButton* CancelButton;
  core::vector<SChannelRow> ChannelRows;
  IGUIImage* ColorRingImage;
  boost::intrusive_ptr<video::ITexture> ColorRingTexture;
};

}  // namespace gui
}  // namespace strova
