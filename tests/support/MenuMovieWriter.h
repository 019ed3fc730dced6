// Authors the game's menu movies for tests and the sample data: a tree of named sprites
// (placed by PlaceObject2 with their instance names), frame labels, frame scripts and init
// scripts, exported bitmaps, filled rectangles as hit areas, a coloured "page_tag" clip
// with one frame per controller state, and text fields (device font "Bitstream Vera
// Sans") bound to variables. Scripts are ActionScript text compiled by ScriptCompiler.
//
// Every function the game calls on a movie records its call: it appends "name(a,b)"
// ("path.name(a,b)" below the root) to the array _root.calls before its own body runs.
// A button is a sprite whose name holds "btn": a hit rectangle, the frames "focus_in",
// "focus_out", "pressed", "released", "clicked" (three frames, then stop), "activated" and
// "disabled", and the handler onRelease, which reports the click once with
// setGameData("buttonClick", {buttonClick: this._name}).
//
//   MenuMovieWriter movie(256, 256, 30);
//   movie.controller("main_menu_movie_controller", {0, 1, 2});
//   movie.button("btnCareer", 10, 10, 100, 30);
//   movie.rootFunction("onResetFocus", {});
//   std::vector<unsigned char> swf = movie.write(true);   // empty when a script fails
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SwfWriter.h"

namespace kestrtest {

class MenuMovieWriter {
 public:
  MenuMovieWriter(int width, int height, int frameRate);
  ~MenuMovieWriter();
  MenuMovieWriter(MenuMovieWriter&&);

  // A named sprite at (x, y) pixels in its parent ("a.b.c": the parent is "a.b", the
  // root when the path has no dot). With w and h above 0 it shows a filled rectangle of
  // that colour (0xRRGGBB), which is also its hit area. Parents are made on the way.
  void clip(const std::string& path, int x, int y, int w = 0, int h = 0, uint32_t rgb = 0x404040);
  // The clip at path (a button too) filled with another colour, its place and size kept.
  void recolour(const std::string& path, uint32_t rgb);
  // A button at that path (the last name must hold "btn"); extra runs in its handler
  // after the click is reported.
  void button(const std::string& path, int x, int y, int w, int h, const std::string& extra = "");
  // A function of the root ("name") or of a clip ("path.name") that records its call and
  // then runs body.
  void function(const std::string& qualifiedName, const std::vector<std::string>& params,
                const std::string& body = "");
  // The page tag's side on the 800 x 480 screen, where a movie is stretched over the whole
  // screen: a square at the top left corner that ends above and left of the launcher's
  // statistics line at (10, 10). In the movie's own pixels it is kPageTagOnScreen * width
  // / 800 wide and kPageTagOnScreen * height / 480 high.
  static constexpr int kPageTagOnScreen = 8;
  // The controller clip at that path: its useState(state) records the call and shows the
  // page_tag frame of that state; each state gets its own tag colour. onState runs after,
  // with the state in s.
  void controller(const std::string& path, const std::vector<int>& states, const std::string& onState = "");
  // A page tag of one colour (a movie without a controller, as the loading screen).
  void pageTag(uint32_t rgb);
  // A text field named name inside the clip at parentPath ("" the root), bound to the
  // variable of that name, the parent's variable set from getString(key) on the first
  // frame (no key: left empty).
  void text(const std::string& parentPath, const std::string& name, const std::string& variable,
            const std::string& key = "", bool html = false);
  // The same text field placed at (x, y) in its parent and w x h pixels; its font is 3/4 of
  // h high.
  void text(const std::string& parentPath, const std::string& name, const std::string& variable,
            const std::string& key, int x, int y, int w, int h);
  // Places the text field at path ("parent.name" as text() made it) at (x, y) in its
  // parent, w x h pixels; its font is fontHeight pixels high, by default (0) three quarters
  // of h: one line. A field of several lines gives its font.
  void textBox(const std::string& path, int x, int y, int w, int h, int fontHeight = 0);
  // The sprite or text field at path is on its parent's timeline only on that frame (from
  // 1): placed there and removed on the next, so that a parent's frames can differ.
  void onlyOnFrame(const std::string& path, int frame);
  // Labels and scripts of the clip's own timeline (path "" the root); frames count from 1
  // and the timeline grows to hold them.
  void frameLabel(const std::string& path, int frame, const std::string& label);
  void frameScript(const std::string& path, int frame, const std::string& script);
  // A DoInitAction for the clip's definition, run once before its first placement.
  void initScript(const std::string& path, const std::string& script);
  // A solid bitmap exported under that name.
  void exportBitmap(const std::string& name, int w, int h, uint32_t rgb);
  // A clip that turns: steps frames, each a further rotation of a bar by 360/steps degrees.
  void spinner(const std::string& path, int x, int y, int size, int steps);

  // The movie, "CWS" when compressed; empty with error() set when a script does not compile.
  std::vector<unsigned char> write(bool compressed);
  const std::string& error() const { return m_error; }

  // What the movie holds: every instance path (dotted, text fields included), every frame
  // label (as "path:label", the root's as ":label"), every export name, in writing order.
  std::vector<std::string> instancePaths() const;
  std::vector<std::string> labels() const;
  std::vector<std::string> exports() const;
  // Every text field as "path=variable", in writing order.
  std::vector<std::string> textFields() const;
  // The recording functions (qualified name, parameter count) and the buttons' paths.
  const std::vector<std::pair<std::string, int>>& functions() const { return m_functions; }
  const std::vector<std::string>& buttons() const { return m_buttons; }
  // The rectangle of the clip at path in stage pixels (its parents' offsets added): x, y,
  // w, h; false when the movie has no clip there.
  bool clipRect(const std::string& path, int rect[4]) const;
  // The font height in pixels of the text field at path, 0 when the movie has no text there.
  double fontHeight(const std::string& path) const;
  // The getString keys ("TABLE:LABEL") the movie's texts ask for.
  const std::vector<std::string>& stringKeys() const { return m_keys; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  int frameRate() const { return m_frameRate; }

  struct Node;

 private:
  Node& node(const std::string& path);
  bool emit(Node& node, std::vector<SwfTag>& out, int& nextId);
  bool compileInto(const std::string& source, std::vector<unsigned char>& code);

  int m_width, m_height, m_frameRate;
  std::unique_ptr<Node> m_root;
  struct Bitmap {
    std::string name;
    int w, h;
    uint32_t rgb;
  };
  std::vector<Bitmap> m_bitmaps;
  std::vector<std::string> m_keys;
  std::vector<std::pair<std::string, int>> m_functions;
  std::vector<std::string> m_buttons;
  bool m_usesFont = false;
  std::string m_error;
};

}  // namespace kestrtest
