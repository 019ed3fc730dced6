// The shape behind a movie clip's drawing methods (beginFill, lineStyle, moveTo, lineTo,
// curveTo, endFill): its styles and paths are built call by call instead of being read
// from a tag, and it is drawn, hit-tested and tessellated like any shape. Coordinates and
// widths are in twips. Every change of the paths drops the cached meshes, so the next
// display tessellates the drawing once at the scale it is drawn at; the bound follows the
// paths (start points, anchors and the extremes of curves) after every change.
//
//   canvas* c = clip->get_canvas();
//   c->begin_fill(rgba(255, 0, 0, 255));
//   c->line_to(2000, 0);  c->line_to(2000, 2000);
//   c->end_fill();        // closes the outline back to (0, 0)
#pragma once

#include <cstdint>

#include "swfcore/rgba.h"
#include "swfcore/shape/shape_character_def.h"

namespace swfcore {

class canvas : public shape_character_def {
 public:
  static constexpr int class_id = AS_CANVAS;

  explicit canvas(player* owner);
  ~canvas() override;

  bool is(int id) const override { return id == AS_CANVAS || shape_character_def::is(id); }

  // A solid fill style of that colour becomes current and starts a new layer.
  void begin_fill(const rgba& color);
  // Closes the open path when a fill is current; no fill afterwards.
  void end_fill();
  // A plain line style of that width and colour becomes current.
  void set_line_style(uint16_t width, const rgba& color);
  // A new path at (x, y), unless the pen is already there.
  void move_to(float x, float y);
  void line_to(float x, float y);
  void curve_to(float control_x, float control_y, float anchor_x, float anchor_y);
  // Starts a new path at the pen with the current styles.
  void add_path(bool new_shape);
  // A straight edge back to the current path's start when it does not end there.
  void close_path();
  // This canvas becomes a copy of another: its shape and its drawing state.
  void copy_drawing(const canvas& other);

  float m_pen_x;
  float m_pen_y;
  int m_current_fill;
  int m_current_line;
  int m_current_path;

 private:
  void append_edge(const edge& e);
  // Folds a point into the bound; the first point of the drawing sets it.
  void include_point(float x, float y);
};

}  // namespace swfcore
