// Creates GUI elements by type or type name; the environment asks its factories in turn.
#pragma once

#include "IReferenceCounted.h"
#include "gui/EGUIElementTypes.h"

namespace strova {
namespace gui {

class IGUIElement;

class IGUIElementFactory : public virtual IReferenceCounted {
 public:
  ~IGUIElementFactory() override {}
  virtual IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent = nullptr) = 0;
  virtual IGUIElement* addGUIElement(const char* typeName, IGUIElement* parent = nullptr) = 0;
  virtual int getCreatableGUIElementTypeCount() const = 0;
  virtual EGUI_ELEMENT_TYPE getCreateableGUIElementType(int index) const = 0;
  virtual const char* getCreateableGUIElementTypeName(int index) const = 0;
  virtual const char* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const = 0;
};

}  // namespace gui
}  // namespace strova
