// What a player must be able to read on a sample movie, checked on its layout as the
// builder placed it: every text lies on the stage and is at least 9 pixels high on the
// device's screen, no two texts overlap, a text lies over a button only as its label
// (wholly inside it), and no text or button lies under the movie's page tag or, on a movie
// drawn over the whole screen, under the launcher's statistics line; the tag and the line
// stand apart themselves.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/MenuMovieWriter.h"

namespace layoutcheck {

// A text or a button where it stands on the stage (x, y, w, h), a text with its font height.
struct Item {
  std::string path;
  double r[4];
  double font;
  bool text;
};

// How a movie reaches the screen: the height on the 800 x 480 screen of one of its pixels,
// whether it is stretched over the whole screen (so the statistics line lies over it), and
// the least height its texts must reach there.
struct Display {
  double scale;
  bool fullScreen;
  double smallest = 9;
};

// The launcher's statistics line ("FPS: 60 | DrawCalls3D: 123 | Tris: 12345", drawn at
// (10, 10) in the GUI's default font) on the 800 x 480 screen, with room for longer counts.
constexpr double kOverlay[4] = {10, 10, 290, 16};
constexpr double kScreen[2] = {800, 480};
// The page tag on the 800 x 480 screen, as the movie writer sizes it for every movie.
constexpr double kPageTag[4] = {0, 0, kestrtest::MenuMovieWriter::kPageTagOnScreen,
                                kestrtest::MenuMovieWriter::kPageTagOnScreen};

// Edges that meet are apart: scaled edges meet within rounding.
constexpr bool apart(const double a[4], const double b[4]) {
  return a[0] + a[2] <= b[0] + 1e-6 || b[0] + b[2] <= a[0] + 1e-6 || a[1] + a[3] <= b[1] + 1e-6 ||
         b[1] + b[3] <= a[1] + 1e-6;
}

// The tag and the statistics line stand apart on the screen, whichever movie is up.
static_assert(apart(kPageTag, kOverlay), "the page tag lies under the statistics line");

inline std::vector<Item> items(const kestrtest::MenuMovieWriter& movie) {
  std::vector<Item> out;
  auto add = [&](const std::string& path, bool text) {
    int r[4] = {};
    if (!movie.clipRect(path, r)) return;
    out.push_back(
        {path, {double(r[0]), double(r[1]), double(r[2]), double(r[3])}, text ? movie.fontHeight(path) : 0, text});
  };
  for (const std::string& field : movie.textFields()) add(field.substr(0, field.find('=')), true);
  for (const std::string& button : movie.buttons()) add(button, false);
  return out;
}

inline bool inside(const double a[4], const double b[4]) {
  return a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] && a[1] + a[3] <= b[1] + b[3];
}

inline std::string rect(const double r[4]) {
  char s[96];
  std::snprintf(s, sizeof s, "(%.1f, %.1f, %.1f x %.1f)", r[0], r[1], r[2], r[3]);
  return s;
}

// takeTurns(a, b): the two never show at once (pages shown in turn), so they may share a
// place.
inline void expectReadable(const std::vector<Item>& all, double width, double height, const Display& display,
                           bool pageTag, const std::function<bool(const std::string&, const std::string&)>& takeTurns) {
  // The statistics line and the page tag in the movie's pixels (the tag is sized for the
  // screen on every movie, drawn over the whole screen or not).
  double overlay[4] = {}, tag[4] = {};
  for (int i = 0; i < 4; ++i) {
    const double toMovie = i % 2 ? height / kScreen[1] : width / kScreen[0];
    if (display.fullScreen) overlay[i] = kOverlay[i] * toMovie;
    tag[i] = kPageTag[i] * toMovie;
  }
  for (size_t i = 0; i < all.size(); ++i) {
    const Item& a = all[i];
    if (a.text) {
      EXPECT_TRUE(a.r[0] >= 0 && a.r[1] >= 0 && a.r[0] + a.r[2] <= width && a.r[1] + a.r[3] <= height)
          << a.path << " " << rect(a.r) << " runs off the stage";
      EXPECT_GE(a.font * display.scale, display.smallest) << a.path << " is " << a.font * display.scale << " px high";
    }
    // A button over the whole stage (the title's "touch to start") is a tap anywhere.
    const bool wholeStage = !a.text && a.r[2] >= width && a.r[3] >= height;
    if (pageTag && !wholeStage) {
      EXPECT_TRUE(apart(a.r, tag)) << a.path << " " << rect(a.r) << " under the page tag";
    }
    if (display.fullScreen && !wholeStage) {
      EXPECT_TRUE(apart(a.r, overlay)) << a.path << " " << rect(a.r) << " under the statistics line";
    }
    for (size_t j = 0; j < all.size(); ++j) {
      const Item& b = all[j];
      if (j == i || !a.text || (b.text && j < i) || takeTurns(a.path, b.path)) continue;
      if (b.text)
        EXPECT_TRUE(apart(a.r, b.r)) << a.path << " " << rect(a.r) << " over " << b.path << " " << rect(b.r);
      else
        EXPECT_TRUE(apart(a.r, b.r) || inside(a.r, b.r))
            << a.path << " " << rect(a.r) << " across the button " << b.path << " " << rect(b.r);
    }
  }
}

}  // namespace layoutcheck
