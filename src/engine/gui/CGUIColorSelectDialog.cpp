/*
 * Builds and runs the colour dialog: frame buttons, a picture of a colour ring and one row of
 * controls per channel, laid out from a static table. The rows are stored in table order, and the
 * scroll bar handler relies on that to find a row's minimum. A bar's movement is written as a
 * number into the field beside it, the frame buttons close the dialog with an answer, and other
 * presses that reach the dialog start a drag. The ring is computed pixel by pixel once and then
 * shared through the texture manager under a fixed name.
 */
#include "gui/CGUIColorSelectDialog.h"

#include <cmath>
#include <cwchar>

#include "SEvent.h"
#include "gui/EGUIEventKinds.h"
#include "gui/GUIDialogFrame.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIImage.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "video/ITexture.h"
#include "video/PixelFormat.h"
#include "video/driver/IVideoDriver.h"
#include "video/image/CImage.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace gui {

// Each row gives label, start text, unit, position, and lowest and highest value. Alpha, red,
// green and blue stand in the left column; hue in degrees, with saturation and lightness in
// percent, in the right. A new row also needs TemplateRowCount raised.
const CGUIColorSelectDialog::STemplateRow CGUIColorSelectDialog::Template[CGUIColorSelectDialog::TemplateRowCount] = {
    {L"A:", L"0", nullptr, 20, 165, 0, 255},      {L"R:", L"0", nullptr, 20, 205, 0, 255},
    {L"G:", L"0", nullptr, 20, 230, 0, 255},      {L"B:", L"0", nullptr, 20, 255, 0, 255},
    {L"H:", L"0", L"\u00b0", 180, 205, 0, 360},   {L"S:", L"0", L"%", 180, 230, 0, 100},
    {L"L:", L"0", L"%", 180, 255, 0, 100},
};

namespace {

const int DialogWidth = 350;
const int DialogHeight = 300;
// The key under which the dialogs of one texture manager share the ring.
const char* const RingName = "#colorring";
const double Pi = 3.14159265358979323846;

core::rect<int> centredIn(IGUIElement* parent) {
  if (!parent) return core::rect<int>(0, 0, DialogWidth, DialogHeight);
  // Only the parent's size is used, so the result is relative to the parent: in one of 800 x 480
  // the dialog starts at (225, 90).
  const core::rect<int>& p = parent->getAbsolutePosition();
  const int left = (p.getWidth() - DialogWidth) / 2;
  const int top = (p.getHeight() - DialogHeight) / 2;
  return core::rect<int>(left, top, left + DialogWidth, top + DialogHeight);
}

// One colour channel over the turn: rising over the first sixth, full up to half a turn,
// falling over the next sixth, then off.
unsigned char channel(double t) {
  // The angle t is in radians and must lie within one turn. Pi / 6 is halfway up the first slope,
  // 127.5, and is cut to 127.
  double v;
  if (t < Pi / 3) v = 255 * t / (Pi / 3);
  else if (t < Pi) v = 255;
  else if (t < 4 * Pi / 3) v = 255 * (4 * Pi / 3 - t) / (Pi / 3);
  else v = 0;
  return static_cast<unsigned char>(v);
}

double wrapTurn(double t) {
  while (t < 0) t += 2 * Pi;
  while (t > 2 * Pi) t -= 2 * Pi;
  return t;
}

// The count of trailing zero bits is undefined for 0, hence the test. A mask of 0xFF00 gives 8.
int shiftOf(uint32_t mask) { return mask ? __builtin_ctz(mask) : 0; }

}  // namespace

CGUIColorSelectDialog::CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent,
                                             int id)
    : IGUIColorSelectDialog(environment, parent, id, centredIn(parent)),
      DragOrigin(0, 0),
      Dragging(false),
      CloseButton(nullptr),
      OkButton(nullptr),
      CancelButton(nullptr),
      ColorRingImage(nullptr) {
  if (title) Text = title;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  // Without a skin the dialog stays empty: the pointers remain null and ChannelRows has no
  // entries, which the destructor and the event handlers allow for.
  if (!skin) return;
  const SDialogButtons buttons = addDialogButtons(this, skin);
  CloseButton = buttons.Close;
  OkButton = buttons.Ok;
  CancelButton = buttons.Cancel;

  video::IVideoDriver* driver = Environment->getVideoDriver();
  video::CTextureManager* textures = driver ? driver->getTextureManager() : nullptr;
  if (textures) {
    // A ring left by an earlier dialog is reused; it is built only when the manager has none.
    const unsigned short ring = textures->getTextureId(RingName);
    if (ring != video::CTextureManager::InvalidId) ColorRingTexture = textures->getTexture(ring);
    if (!ColorRingTexture) ColorRingTexture = buildColorRing(core::dimension2d<int>(128, 128), 1);
  }
  ColorRingImage = Environment->addImage(ColorRingTexture, core::position2d<int>(20, 20), true, this, -1, nullptr);
  ColorRingImage->setSubElement(true);
  // The dialog keeps its own reference, so the pointer stays valid even if the element is removed
  // from the tree. Fields and bars are held the same way.
  ColorRingImage->grab();

  for (const STemplateRow& row : Template) {
    // Offsets within a row: for x = 20 the label spans 20 to 35, the field 35 to 70, the unit 72
    // to 87 and the bar 90 to 150.
    const int x = row.X, y = row.Y;
    if (row.Label) {
      Environment->addStaticText(row.Label, core::rect<int>(x, y, x + 15, y + 20), false, false, this, -1, false)
          ->setSubElement(true);
    }
    if (row.Unit) {
      Environment->addStaticText(row.Unit, core::rect<int>(x + 52, y, x + 67, y + 20), false, false, this, -1, false)
          ->setSubElement(true);
    }
    SChannelRow channelRow;
    channelRow.Field = Environment->addEditBox(row.InitialText, core::rect<int>(x + 15, y, x + 50, y + 20), true, this, -1);
    channelRow.Field->setSubElement(true);
    channelRow.Field->grab();
    channelRow.Bar = Environment->addScrollBar(true, core::rect<int>(x + 70, y + 4, x + 130, y + 16), this, -1);
    // The bar counts from zero, so the minimum is taken off here and added back when the bar
    // reports a change.
    channelRow.Bar->setMax(row.Maximum - row.Minimum);
    channelRow.Bar->setSmallStep(1);
    channelRow.Bar->setSubElement(true);
    channelRow.Bar->grab();
    // The position in ChannelRows must equal the position in Template, as guiEvent uses one index
    // for both.
    ChannelRows.push_back(channelRow);
  }
  // Drawn last.
  bringToFront(CancelButton);
  bringToFront(OkButton);
}

CGUIColorSelectDialog::~CGUIColorSelectDialog() {
  // These pointers are null when the dialog was built without a skin.
  if (CloseButton) CloseButton->drop();
  if (OkButton) OkButton->drop();
  if (CancelButton) CancelButton->drop();
  for (SChannelRow& row : ChannelRows) {
    row.Field->drop();
    row.Bar->drop();
  }
  if (ColorRingImage) ColorRingImage->drop();
}

boost::intrusive_ptr<video::CImage> CGUIColorSelectDialog::buildColorRingImage(video::IVideoDriver* driver, int w,
                                                                               int h, int s) {
  video::CTextureManager* textures = driver ? driver->getTextureManager() : nullptr;
  // An empty pointer is the answer for every failure here, so callers need test only the result.
  if (!textures || w <= 0 || h <= 0) return boost::intrusive_ptr<video::CImage>();
  if (s < 1) s = 1;
  const video::E_PIXEL_FORMAT format = video::EPF_A8R8G8B8;
  // Drawn s times larger in both directions; shrinking it at the end smooths the edges.
  boost::intrusive_ptr<video::CImage> image = textures->createImage(format, core::dimension2d<int>(w * s, h * s));
  if (!image || !image->getData()) return boost::intrusive_ptr<video::CImage>();
  // The shifts come from the format's masks, so the packing in put follows the format description.
  const video::pixel_format::SPixelFormatDesc& desc = video::pixel_format::getDesc(format);
  const int redShift = shiftOf(desc.RedMask), greenShift = shiftOf(desc.GreenMask);
  const int blueShift = shiftOf(desc.BlueMask), alphaShift = shiftOf(desc.AlphaMask);
  unsigned char* data = static_cast<unsigned char*>(image->getData());
  const uint32_t pitch = image->getPitch();
  auto put = [&](int column, int row, unsigned r, unsigned g, unsigned b, unsigned a) {
    const uint32_t value = ((r << redShift) & desc.RedMask) | ((g << greenShift) & desc.GreenMask) |
                           ((b << blueShift) & desc.BlueMask) | ((a << alphaShift) & desc.AlphaMask);
    // Rows are stepped by pitch, which may be larger than the width times four bytes.
    unsigned char* p = data + static_cast<size_t>(row) * pitch + static_cast<size_t>(column) * 4;
    // Stores the low byte first whatever the processor's byte order: 0x11223344 becomes 44 33 22
    // 11.
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
  };
  const int W = w * s, H = h * s;
  // Transparent grey where the ring is not.
  for (int row = 0; row < H; ++row)
    for (int column = 0; column < W; ++column) put(column, row, 128, 128, 128, 0);

  // Leaves a margin of four pixels: a width of 128 gives a radius of 60 around 64. At widths below
  // 10 no ring pixel is drawn.
  const int radius = W / 2 - 4;
  const int centre = W / 2;
  for (int y = -radius; y <= radius; ++y) {
    for (int x = -radius; x <= radius; ++x) {
      if (x * x + y * y >= radius * radius) continue;
      const int column = centre + x, row = centre + y;
      // The centre comes from the width for both axes, so this test keeps writes inside the image
      // when the height is smaller.
      if (column < 0 || column >= W || row < 0 || row >= H) continue;
      const double d = std::sqrt(static_cast<double>(x * x + y * y));
      const double q = d / radius;
      // The inner half of the disc is the hole. Skipping it also keeps d above zero for the
      // division below.
      if (q < 0.5) continue;
      double cosine = -x / d;
      // Rounding could carry the value just past 1 or -1, where acos returns NaN.
      if (cosine > 1) cosine = 1;
      if (cosine < -1) cosine = -1;
      double a = std::acos(cosine);
      // acos covers only half a turn, so the lower half is mirrored. The angle starts at the left
      // and runs clockwise: top is Pi / 2, right is Pi.
      if (y > 0) a = 2 * Pi - a;
      // Moves the zero angle to the top of the ring.
      const double b = a - Pi / 2;
      unsigned alpha = 255;
      // Fades the rims over a twentieth of the radius, as 255 / 0.05 = 5100. At q = 0.525 alpha is
      // 127, at q = 0.975 it is 255 - 127 = 128, and in between it stays 255.
      if (q <= 0.55) alpha = static_cast<unsigned char>(static_cast<int>((q - 0.5) * 5100));
      if (q >= 0.95) alpha = static_cast<unsigned char>(255 - static_cast<int>((q - 0.95) * 5100));
      // The three channels use one curve shifted by a third of a turn. At the top b is 0: red
      // reads the curve at 2 * Pi / 3 and is 255, green and blue are 0, so the top is pure red.
      put(column, row, channel(wrapTurn(b + 2 * Pi / 3)), channel(wrapTurn(b)), channel(wrapTurn(b - 2 * Pi / 3)),
          alpha);
    }
  }
  // Averages the enlarged drawing down to the requested size; the large image is released when the
  // pointer is reassigned.
  if (s > 1) {
    boost::intrusive_ptr<video::CImage> small = textures->createImage(format, core::dimension2d<int>(w, h));
    if (!small || !small->getData()) return boost::intrusive_ptr<video::CImage>();
    image->copyToScalingBoxFilter(small.get(), 0);
    image = small;
  }
  return image;
}

boost::intrusive_ptr<video::ITexture> CGUIColorSelectDialog::buildColorRing(const core::dimension2d<int>& size,
                                                                            int supersampling) {
  video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
  boost::intrusive_ptr<video::CImage> image =
      buildColorRingImage(driver, size.Width, size.Height, supersampling);
  // An image proves that the driver and its texture manager exist, so both are used below without
  // another test.
  if (!image) return boost::intrusive_ptr<video::ITexture>();
  // Mipmaps are switched off for this texture alone, and the previous setting is put back
  // afterwards so that later textures are unaffected.
  const bool mipmaps = (driver->getOptions() & video::IVideoDriver::EVDO_MIPMAPS) != 0;
  driver->setOption(video::IVideoDriver::EVDO_MIPMAPS, false);
  boost::intrusive_ptr<video::ITexture> texture = driver->getTextureManager()->addTexture(RingName, image, true);
  driver->setOption(video::IVideoDriver::EVDO_MIPMAPS, mipmaps);
  return texture;
}

bool CGUIColorSelectDialog::close(int kind) {
  // Held while it goes: the answer may be what lets go of it.
  grab();
  // The answer goes out before remove, while the dialog is still attached to its parent.
  sendDialogAnswer(this, kind);
  remove();
  drop();
  return true;
}

bool CGUIColorSelectDialog::guiEvent(const SEvent& event) {
  IGUIElement* caller = event.GUIEvent.Caller;
  switch (event.GUIEvent.EventType) {
    case EGEK_FOCUS_LOST:
      // Ends a drag whose release may never arrive here.
      Dragging = false;
      break;
    case EGEK_BUTTON_CLICKED:
      // The null test matters: in a dialog without a skin the button pointers are null, and an
      // event without a caller would match them.
      if (caller && (caller == CloseButton || caller == CancelButton)) return close(EGEK_DIALOG_CANCELLED);
      if (caller && caller == OkButton) return close(EGEK_DIALOG_CONFIRMED);
      break;
    case EGEK_SCROLL_BAR_CHANGED:
      for (size_t i = 0; i < ChannelRows.size(); ++i) {
        if (ChannelRows[i].Bar != caller) continue;
        wchar_t number[16];
        // Adds the minimum back to turn the bar position into the channel value. Sixteen
        // characters hold any 32-bit number with its sign and terminator.
        std::swprintf(number, 16, L"%d", ChannelRows[i].Bar->getPos() + Template[i].Minimum);
        ChannelRows[i].Field->setText(number);
      }
      return true;
    default:
      break;
  }
  return IGUIElement::onEvent(event);
}

bool CGUIColorSelectDialog::mouseEvent(const SEvent& event) {
  switch (event.MouseEvent.EventType) {
    case EMIK_PRIMARY_PRESSED:
      DragOrigin = core::position2d<int>(event.MouseEvent.X, event.MouseEvent.Y);
      Dragging = true;
      // Taking the focus lets a later loss of it end the drag.
      Environment->setFocus(this);
      return true;
    case EMIK_PRIMARY_RELEASED:
      Dragging = false;
      Environment->removeFocus(this);
      return true;
    case EMIK_MOVED:
      // Moves without a held button go on to the base class.
      if (!Dragging) break;
      dragDialog(this, event, DragOrigin);
      return true;
    default:
      break;
  }
  return IGUIElement::onEvent(event);
}

bool CGUIColorSelectDialog::onEvent(const SEvent& event) {
  if (!IsEnabled) return IGUIElement::onEvent(event);
  if (event.Kind == EEK_GUI) return guiEvent(event);
  if (event.Kind == EEK_MOUSE_INPUT) return mouseEvent(event);
  return IGUIElement::onEvent(event);
}

void CGUIColorSelectDialog::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  // The frame is painted first, so whatever the base class draws lies on top of it; without a skin
  // only the frame is left out.
  if (skin) drawDialogFrame(this, skin);
  IGUIElement::draw();
}

}  // namespace gui
}  // namespace strova
