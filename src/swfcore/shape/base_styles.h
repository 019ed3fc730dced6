// The abstract styles a mesh or a line strip hands to the render handler when it is drawn:
// shapes, morph shapes, canvases and glyphs keep their own kinds of style behind them.
#pragma once

namespace swfcore {

class base_fill_style {
 public:
  virtual ~base_fill_style() {}
  // Sets the render handler's fill for the given side; ratio is a morph's position.
  virtual void apply(int fill_side, float ratio) const = 0;
};

class base_line_style {
 public:
  virtual ~base_line_style() {}
  // Sets the render handler's line colour and width.
  virtual void apply(float ratio) const = 0;
};

}  // namespace swfcore
