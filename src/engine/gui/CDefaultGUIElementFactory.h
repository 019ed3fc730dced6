// The environment's first element factory: the element types of this GUI by value and
// by name, each created through the environment's add operation.
#pragma once

#include "gui/IGUIElementFactory.h"

namespace strova {
namespace gui {

class IGUIEnvironment;

class CDefaultGUIElementFactory : public IGUIElementFactory {
 public:
  explicit CDefaultGUIElementFactory(IGUIEnvironment* environment);

  IGUIElement* addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent = nullptr) override;
  IGUIElement* addGUIElement(const char* typeName, IGUIElement* parent = nullptr) override;
  int getCreatableGUIElementTypeCount() const override { return EGUIET_COUNT; }
  EGUI_ELEMENT_TYPE getCreateableGUIElementType(int index) const override;
  const char* getCreateableGUIElementTypeName(int index) const override;
  const char* getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const override;

  // The type of an exact (case-sensitive) name; EGUIET_ELEMENT for none.
  static EGUI_ELEMENT_TYPE getTypeFromName(const char* name);

 private:
  IGUIEnvironment* Environment;  // not counted: the environment holds the factory
};

}  // namespace gui
}  // namespace strova
