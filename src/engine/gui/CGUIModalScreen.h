// The modal screen (type "modalScreen"): an invisible layer over its whole parent that
// keeps the focus among its children (a window or dialog) and swallows every event meant
// for what lies under it. A click beside its children makes their borders flash for
// 300 ms. It lives as long as it has children: removing the last one removes it.
#pragma once

#include <cstdint>

#include "gui/IGUIElement.h"

namespace strova {
namespace gui {

class CGUIModalScreen : public IGUIElement {
 public:
  CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, int id);

  bool onEvent(const SEvent& event) override;
  void updateAbsolutePosition() override;
  void addChild(IGUIElement* child) override;
  void removeChild(IGUIElement* child) override;
  void draw() override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  uint32_t getLastRefusedClickTime() const { return MouseDownTime; }
  // Whether the element is this screen or lies below it.
  bool isInside(const IGUIElement* element) const;

  static const uint32_t BlinkDurationMs = 300;
  static const uint32_t BlinkSlotMs = 70;

 private:
  uint32_t MouseDownTime;
};

}  // namespace gui
}  // namespace strova
