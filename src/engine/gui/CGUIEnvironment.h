// The one implementation of the GUI environment; its element part is the tree's root
// (type 23, id 0, a tab group, the size of the driver's current render target).
#pragma once

#include "core/SAllocator.h"
#include "gui/IGUIElement.h"
#include "gui/IGUIEnvironment.h"

namespace strova {
namespace gui {

class CGUITTFace;
class CGUITTFont;

// Element and environment in one object, so the root can be the parent of new elements and also
// the environment they are given. Most stored pointers are raw and counted by hand; the notes on
// the fields name the exceptions.
class CGUIEnvironment : public IGUIElement, public IGUIEnvironment {
 public:
  CGUIEnvironment(const boost::intrusive_ptr<io::IFileSystem>& fileSystem, video::IVideoDriver* driver,
                  IOSOperator* op);
  // Drops the references held by the fields and lists, so elements or fonts that must live longer
  // need a reference of their own.
  ~CGUIEnvironment() override;

  void drawAll() override;
  bool setFocus(IGUIElement* element) override;
  // Null when nothing has the focus. The pointer is borrowed.
  IGUIElement* getFocus() const override { return Focus; }
  bool removeFocus(IGUIElement* element) override;
  // Passing null asks whether nothing is focused, and is true in that case.
  bool hasFocus(IGUIElement* element) const override { return element == Focus; }
  video::IVideoDriver* getVideoDriver() const override { return Driver; }
  io::IFileSystem* getFileSystem() const override { return FileSystem; }
  IOSOperator* getOSOperator() const override { return Operator; }
  void clear() override;
  bool postEventFromUser(const SEvent& event) override;
  // Stored without a reference, so the receiver must outlive the environment or be replaced with
  // null first. Null turns forwarding off.
  void setUserEventReceiver(IEventReceiver* receiver) override { UserReceiver = receiver; }
  // Can be null after setSkin(nullptr), so callers have to check.
  IGUISkin* getSkin() const override { return CurrentSkin; }
  void setSkin(IGUISkin* skin) override;
  // Only creates the skin; it takes effect once it is passed to setSkin.
  IGUISkin* createSkin(EGUI_SKIN_TYPE type) override;
  // The root has id 0, so a search for 0 from the default start returns the root itself.
  IGUIElement* getElementById(int id, IGUIElement* start = nullptr) override;
  IGUIElement* getElementByName(const char* name, IGUIElement* start = nullptr) override;
  IGUIFont* getFont(const char* fileName) override;
  IGUIFont* getTTFont(const char* fileName, unsigned int size) override;
  IGUIFont* getTTFont(io::IReadFile* file, unsigned int size) override;
  bool removeTTFont(const char* fileName, unsigned int size) override;
  bool removeTTFont(io::IReadFile* file, unsigned int size) override;
  bool removeTTFontFace(const char* fileName) override;
  bool removeTTFontFace(io::IReadFile* file) override;
  IGUIFont* getBuiltInFont() const override;
  IGUISpriteBank* getSpriteBank(const char* fileName) override;
  IGUISpriteBank* addEmptySpriteBank(const char* name) override;
  IGUIElement* getRootGUIElement() override { return this; }
  IGUIElement* addModalScreen(IGUIElement* parent) override;
  IGUIImage* addImage(const boost::intrusive_ptr<video::ITexture>& image, core::position2d<int> pos,
                      bool useAlphaChannel = true, IGUIElement* parent = nullptr, int id = -1,
                      const wchar_t* text = nullptr) override;
  IGUIImage* addImage(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                      const wchar_t* text = nullptr) override;
  IGUIButton* addButton(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                        const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr) override;
  IGUIWindow* addWindow(const core::rect<int>& rectangle, bool modal = false, const wchar_t* text = nullptr,
                        IGUIElement* parent = nullptr, int id = -1) override;
  IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true, int flags = 1,
                            IGUIElement* parent = nullptr, int id = -1) override;
  IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<int>& rectangle, IGUIElement* parent = nullptr,
                              int id = -1) override;
  IGUICheckBox* addCheckBox(bool checked, const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                            const wchar_t* text = nullptr) override;
  IGUIListBox* addListBox(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                          bool drawBackground = false) override;
  IGUITabControl* addTabControl(const core::rect<int>& rectangle, IGUIElement* parent = nullptr,
                                bool fillBackground = false, bool border = true, int id = -1) override;
  IGUITab* addTab(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1) override;
  IGUIContextMenu* addContextMenu(const core::rect<int>& rectangle, IGUIElement* parent = nullptr,
                                  int id = -1) override;
  IGUIContextMenu* addMenu(IGUIElement* parent = nullptr, int id = -1) override;
  IGUIMeshViewer* addMeshViewer(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                                const wchar_t* text = nullptr) override;
  IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
                                        IGUIElement* parent = nullptr, int id = -1) override;
  IGUIColorSelectDialog* addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
                                              IGUIElement* parent = nullptr, int id = -1) override;
  IGUIComboBox* addComboBox(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1) override;
  IGUITable* addTable(const core::rect<int>& rectangle, IGUIElement* parent = nullptr, int id = -1,
                      bool drawBackground = false) override;
  IGUIToolBar* addToolBar(IGUIElement* parent = nullptr, int id = -1) override;
  IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<int>& rectangle, bool border = false,
                                bool wordWrap = true, IGUIElement* parent = nullptr, int id = -1,
                                bool fillBackground = false) override;
  IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<int>& rectangle, bool border = true,
                          IGUIElement* parent = nullptr, int id = -1) override;
  IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<int>& rectangle, IGUIElement* parent = nullptr,
                          int id = -1) override;
  IGUIInOutFader* addInOutFader(const core::rect<int>* rectangle = nullptr, IGUIElement* parent = nullptr,
                                int id = -1) override;
  // Index 0 is the factory the constructor registers, as no method here takes entries out of the
  // list.
  IGUIElementFactory* getDefaultGUIElementFactory() const override { return getGUIElementFactory(0); }
  void registerGUIElementFactory(IGUIElementFactory* factory) override;
  int getRegisteredGUIElementFactoryCount() const override { return static_cast<int>(Factories.size()); }
  IGUIElementFactory* getGUIElementFactory(int index) const override;
  IGUIElement* addGUIElement(const char* typeName, IGUIElement* parent = nullptr) override;
  bool saveGUI(const char* fileName, IGUIElement* start = nullptr) override;
  bool saveGUI(io::IWriteFile* file, IGUIElement* start = nullptr) override;
  bool loadGUI(const char* fileName, IGUIElement* parent = nullptr) override;
  bool loadGUI(io::IReadFile* file, IGUIElement* parent = nullptr) override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  void writeGUIElement(io::IXMLWriter* writer, IGUIElement* element) override;
  void readGUIElement(io::IXMLReader* reader, IGUIElement* parent) override;

  bool onEvent(const SEvent& event) override;
  void OnPostRender(unsigned int timeMs) override;

  // May be the root itself when the mouse is over no other element, and null after clear.
  IGUIElement* getHovered() const { return Hovered; }
  // Null while no tooltip is shown. The next change of hover removes the tooltip, so the pointer
  // must be grabbed to be kept.
  IGUIStaticText* getToolTip() const { return ToolTipElement; }
  // Elements nested deeper than this in a GUI file are skipped.
  static const int MaxFileDepth = 256;

 private:
  // One entry of Fonts. It has no destructor, so copying or erasing an entry does not touch the
  // font's count, and whoever erases one must drop the font.
  struct SFont {
    core::stringc Name;
    IGUIFont* Font;
  };
  // One font per name and size. In sorted order ("a", 12) comes before ("a", 14), and both come
  // before ("b", 10).
  struct STTFont {
    core::stringc Name;
    unsigned int Size;
    CGUITTFont* Font;
    // By name (byte-wise, a prefix first), then by size.
    bool operator<(const STTFont& o) const { return Name < o.Name || (Name == o.Name && Size < o.Size); }
  };
  // A face is stored by name alone, without a size, and holds a reference that the destructor
  // drops.
  struct STTFace {
    core::stringc Name;
    CGUITTFace* Face;
  };
  // Like SFont, a plain pair that leaves the counting to the environment.
  struct SSpriteBank {
    core::stringc Name;
    IGUISpriteBank* Bank;
  };

  // Called by the constructor before the first createSkin, which hands the built-in font to the
  // new skin.
  void loadBuiltInFont();
  IGUIFont* getTTFont(const core::stringc& key, io::IReadFile* file, unsigned int size);
  bool removeTTFont(const core::stringc& key, unsigned int size);
  bool removeTTFontFace(const core::stringc& key);
  // Runs for each mouse event before it is dispatched, so focus and event routing see the element
  // now under the mouse.
  void updateHoveredElement(core::position2d<int> position);
  // Returns null when an ordinary search finds no stop, while a group search falls back to the
  // root.
  IGUIElement* findNextTabStop(bool reverse, bool group);
  // Read anew from the driver on each call, so it follows a change of render target.
  core::rect<int> screenRect() const;
  // The parent of a modal element: a modal screen made under the given parent.
  IGUIElement* modalParent(IGUIElement* parent);
  void readGUIElement(io::IXMLReader* reader, IGUIElement* parent, int depth);

  // Timer value in milliseconds from which the tooltip delay is counted.
  unsigned int ToolTipStartTime;
  // The constructor sets it to 1000, so a tooltip is due one second after ToolTipStartTime.
  unsigned int ToolTipDelay;
  // Holds a reference besides the tree's. It must be null before OnPostRender will create another
  // tooltip.
  IGUIStaticText* ToolTipElement;
  // The order is the order in which addGUIElement asks them.
  core::vector<IGUIElementFactory*> Factories;
  core::vector<SFont> Fonts;
  core::vector<STTFont> TTFonts;
  core::vector<STTFace> TTFaces;
  core::vector<SSpriteBank> Banks;
  // Counted, and may be null: drawAll then skips the resize and screenRect is empty.
  video::IVideoDriver* Driver;
  // Counted except when it is the root, so each release has to compare it with this first.
  IGUIElement* Hovered;
  // Counted whenever it is set. The root is stored as null here, so no reference to the
  // environment itself is held.
  IGUIElement* Focus;
  // Updated by each mouse event, even without a change of hover, so a tooltip opens where the
  // mouse came to rest.
  core::position2d<int> LastHoveredMousePos;
  IGUISkin* CurrentSkin;
  // The constructor receives a smart pointer but keeps a raw one, with a grab there and a matching
  // drop in the destructor.
  io::IFileSystem* FileSystem;
  // The one outside object here that is not counted.
  IEventReceiver* UserReceiver;
  IOSOperator* Operator;
};

}  // namespace gui
}  // namespace strova
