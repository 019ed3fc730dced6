// The GUI environment: the root of one element tree, its focus and hover, the routing of
// engine input into the tree, drawing with tool tips, and the GUI's shared resources
// (skin, fonts, sprite banks, element factories).
//
//   IGUIEnvironment* gui = device->getGUIEnvironment();
//   gui->addStaticText(L"Hello", rect(10, 10, 200, 30), false, true, nullptr, 1, false);
//   ... each frame: gui->drawAll();
//   gui->saveGUI("menu.xml", nullptr); gui->loadGUI("menu.xml", nullptr);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "core/rect.h"
#include "gui/IGUISkin.h"
#include "io/IStrovaXMLReader.h"

namespace strova {

class IEventReceiver;
class IOSOperator;
struct SEvent;

namespace io {
class IFileSystem;
class IReadFile;
class IWriteFile;
class IXMLWriter;
class IAttributes;
struct SAttributeReadWriteOptions;
}  // namespace io
namespace video {
class IVideoDriver;
class ITexture;
}

namespace gui {

class IGUIButton;
class IGUIColorSelectDialog;
class IGUIComboBox;
class IGUIFileOpenDialog;
class IGUITable;
class IGUIContextMenu;
class IGUICheckBox;
class IGUIElement;
class IGUIElementFactory;
class IGUIFont;
class IGUIListBox;
class IGUIMeshViewer;
class IGUIScrollBar;
class IGUISpriteBank;
class IGUIStaticText;
class IGUIImage;
class IGUIInOutFader;
class IGUIEditBox;
class IGUISpinBox;
class IGUITab;
class IGUITabControl;
class IGUIToolBar;
class IGUIWindow;

class IGUIEnvironment : public virtual IReferenceCounted {
 public:
  ~IGUIEnvironment() override {}
  virtual void drawAll() = 0;
  virtual bool setFocus(IGUIElement* element) = 0;
  virtual IGUIElement* getFocus() const = 0;
  virtual bool removeFocus(IGUIElement* element) = 0;
  virtual bool hasFocus(IGUIElement* element) const = 0;
  virtual video::IVideoDriver* getVideoDriver() const = 0;
  virtual io::IFileSystem* getFileSystem() const = 0;
  virtual IOSOperator* getOSOperator() const = 0;
  virtual void clear() = 0;
  virtual bool postEventFromUser(const SEvent& event) = 0;
  virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;
  virtual IGUISkin* getSkin() const = 0;
  virtual void setSkin(IGUISkin* skin) = 0;
  virtual IGUISkin* createSkin(EGUI_SKIN_TYPE type) = 0;
  virtual IGUIElement* getElementById(int id, IGUIElement* start = nullptr) = 0;
  virtual IGUIElement* getElementByName(const char* name, IGUIElement* start = nullptr) = 0;
  virtual IGUIFont* getFont(const char* fileName) = 0;
  // TrueType fonts by file (or open file) and pixel size, their faces shared by name.
  virtual IGUIFont* getTTFont(const char* fileName, unsigned int size) = 0;
  virtual IGUIFont* getTTFont(io::IReadFile* file, unsigned int size) = 0;
  virtual bool removeTTFont(const char* fileName, unsigned int size) = 0;
  virtual bool removeTTFont(io::IReadFile* file, unsigned int size) = 0;
  virtual bool removeTTFontFace(const char* fileName) = 0;
  virtual bool removeTTFontFace(io::IReadFile* file) = 0;
  virtual IGUIFont* getBuiltInFont() const = 0;
  virtual IGUISpriteBank* getSpriteBank(const char* fileName) = 0;
  virtual IGUISpriteBank* addEmptySpriteBank(const char* name) = 0;
  virtual IGUIElement* getRootGUIElement() = 0;
  virtual IGUIElement* addModalScreen(IGUIElement* parent) = 0;
  virtual IGUIImage* addImage(const boost::intrusive_ptr<video::ITexture>& image, core::position2d<int> pos,
                              bool useAlphaChannel = true, IGUIElement* parent = nullptr, int id = -1,
                              const wchar_t* text = nullptr) = 0;
  virtual IGUIImage* addImage(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                              const wchar_t* text = nullptr) = 0;
  virtual IGUIButton* addButton(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                                const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr) = 0;
  virtual IGUIWindow* addWindow(const core::rect<int>& rectangle, bool modal = false, const wchar_t* text = nullptr,
                                IGUIElement* parent = nullptr, int id = -1) = 0;
  // Null without a skin. flags: the answer buttons (1 OK, 2 Cancel, 4 Yes, 8 No).
  virtual IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true,
                                    int flags = 1, IGUIElement* parent = nullptr, int id = -1) = 0;
  virtual IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<int>& rectangle, IGUIElement* parent = nullptr,
                                      int id = -1) = 0;
  virtual IGUICheckBox* addCheckBox(bool checked, const core::rect<int>& rectangle, IGUIElement* parent = nullptr,
                                    int id = -1, const wchar_t* text = nullptr) = 0;
  virtual IGUIListBox* addListBox(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                                  bool drawBackground = false) = 0;
  virtual IGUIToolBar* addToolBar(IGUIElement* parent = nullptr, int id = -1) = 0;
  virtual IGUIMeshViewer* addMeshViewer(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                                        const wchar_t* text = nullptr) = 0;
  // The dialogs, centred in the parent (behind a new modal screen when modal); null
  // without a skin.
  virtual IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
                                                IGUIElement* parent = nullptr, int id = -1) = 0;
  virtual IGUIColorSelectDialog* addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
                                                      IGUIElement* parent = nullptr, int id = -1) = 0;
  virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<int>& rectangle, bool border = false,
                                        bool wordWrap = true, IGUIElement* parent = nullptr, int id = -1,
                                        bool fillBackground = false) = 0;
  virtual IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<int>& rectangle, bool border = true,
                                  IGUIElement* parent = nullptr, int id = -1) = 0;
  virtual IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<int>& rectangle, IGUIElement* parent = nullptr,
                                  int id = -1) = 0;
  // Without a rectangle the fader covers the driver's current render target.
  virtual IGUIInOutFader* addInOutFader(const core::rect<int>* rectangle = nullptr, IGUIElement* parent = nullptr,
                                        int id = -1) = 0;
  virtual IGUITabControl* addTabControl(const core::rect<int>& rectangle, IGUIElement* parent = nullptr,
                                        bool fillBackground = false, bool border = true, int id = -1) = 0;
  // A page not yet numbered; loaded from a file under a tab control, it joins it.
  virtual IGUITab* addTab(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1) = 0;
  virtual IGUIContextMenu* addContextMenu(const core::rect<int>& rectangle, IGUIElement* parent = nullptr,
                                          int id = -1) = 0;
  // The bar across the top of the parent.
  virtual IGUIContextMenu* addMenu(IGUIElement* parent = nullptr, int id = -1) = 0;
  virtual IGUIComboBox* addComboBox(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1) = 0;
  virtual IGUITable* addTable(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                              bool drawBackground = false) = 0;
  virtual IGUIElementFactory* getDefaultGUIElementFactory() const = 0;
  virtual void registerGUIElementFactory(IGUIElementFactory* factory) = 0;
  virtual int getRegisteredGUIElementFactoryCount() const = 0;
  virtual IGUIElementFactory* getGUIElementFactory(int index) const = 0;
  virtual IGUIElement* addGUIElement(const char* typeName, IGUIElement* parent = nullptr) = 0;
  virtual bool saveGUI(const char* fileName, IGUIElement* start = nullptr) = 0;
  virtual bool saveGUI(io::IWriteFile* file, IGUIElement* start = nullptr) = 0;
  virtual bool loadGUI(const char* fileName, IGUIElement* parent = nullptr) = 0;
  virtual bool loadGUI(io::IReadFile* file, IGUIElement* parent = nullptr) = 0;
  virtual void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const = 0;
  virtual void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) = 0;
  virtual void writeGUIElement(io::IXMLWriter* writer, IGUIElement* element) = 0;
  virtual void readGUIElement(io::IXMLReader* reader, IGUIElement* parent) = 0;
};

// The environment over the device's file system, driver and OS operator, with one
// reference for the caller.
IGUIEnvironment* createGUIEnvironment(const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                      video::IVideoDriver* driver, IOSOperator* op);

}  // namespace gui
}  // namespace strova
