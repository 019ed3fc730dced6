/*
 * Builds a menu movie as a tree of named clips, buttons and text fields, and writes it out as an
 * SWF file. Calls such as clip, text, frameScript and function find or create a node by its dotted
 * path and record geometry, labels and script source on it; nothing is compiled or encoded until
 * write. write walks the tree through emit, which defines a node's children before the timeline
 * that places them, with one running counter for character ids. The first script that does not
 * compile ends the write with an empty result and its message in m_error.
 */
#include "MenuMovieWriter.h"

#include <algorithm>
#include <cmath>

#include "ClipMovieWriter.h"
#include "ScriptCompiler.h"
#include "SwfShapeWriter.h"

namespace kestrtest {

// One clip or text field of the movie. path is the full dotted path from the root and name its
// last part; x and y are pixels relative to the parent. A w or h of 0 means the clip draws no
// rectangle of its own. Frames count from 1, and frames grows as labels, scripts or a child's
// onlyFrame reach further. id is assigned afresh by emit on each write.
struct MenuMovieWriter::Node {
  std::string name, path;
  int x = 0, y = 0, w = 0, h = 0;
  uint32_t rgb = 0;
  bool isText = false, html = false;
  int fontHeight = 0;  // a text's font in pixels; 0: three quarters of h
  std::string variable;
  int frames = 1;
  std::map<int, std::string> labels, scripts;
  std::string init;
  int spinSteps = 0;
  int onlyFrame = 0;  // 0: placed on the first frame and kept
  std::vector<std::pair<int, uint32_t>> tagStates;  // page tag: state, colour per frame
  std::vector<std::unique_ptr<Node>> children;
  int id = 0;
};

namespace {

const int kFontId = 1;
const char* kDeviceFont = "Bitstream Vera Sans";

// "menu_9.btn_start" gives "menu_9"; a path without a dot gives "", which node() takes as the
// root.
std::string parentOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? "" : path.substr(0, dot);
}

std::string leafOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

// Splits 0xRRGGBB: 0x2060C0 gives r 0x20, g 0x60, b 0xC0. The narrowing casts drop the higher
// bits.
SwfColor colorOf(uint32_t rgb) {
  SwfColor c;
  c.r = static_cast<uint8_t>(rgb >> 16);
  c.g = static_cast<uint8_t>(rgb >> 8);
  c.b = static_cast<uint8_t>(rgb);
  return c;
}

// A DefineShape3 of one filled rectangle from (x0, y0) to (x1, y1) pixels.
// A filled rectangle from (x0, y0) to (x1, y1) in twips.
SwfTag rectangleTwipsTag(int id, int x0, int y0, int x1, int y1, uint32_t rgb) {
  SwfShape shape;
  shape.tagType = 32;
  // SWF rectangles list both x limits before both y limits, unlike this function's parameters.
  shape.bounds = {x0, x1, y0, y1};
  SwfFillStyle fill;
  fill.color = colorOf(rgb);
  shape.fills = {fill};
  // Fill styles count from 1, so 1 is the single colour above. The outline returns to its start,
  // as the fill needs a closed path.
  shape.moveTo(x0, y0).fill0(1);
  shape.lineTo(x1, y0).lineTo(x1, y1).lineTo(x0, y1).lineTo(x0, y0);
  return {32, shape.tagBody(static_cast<uint16_t>(id))};
}

// SWF coordinates are twips, 20 to the pixel.
SwfTag rectangleTag(int id, int x0, int y0, int x1, int y1, uint32_t rgb) {
  return rectangleTwipsTag(id, x0 * 20, y0 * 20, x1 * 20, y1 * 20, rgb);
}

// Puts a character on an empty depth, with x and y in pixels. A null name leaves the instance
// unnamed, as the clips' own background shapes are.
SwfTag placeTag(int id, int depth, const char* name, int x, int y) {
  SwfPlacement placement;
  placement.characterId = id;
  placement.depth = depth;
  placement.name = name;
  placement.hasMatrix = true;
  placement.matrix.translateX = x * 20;
  placement.matrix.translateY = y * 20;
  return {26, writePlacement(placement)};
}

// Moves the character at depth 1 to a rotation of angle radians about its origin.
SwfTag turnTag(double angle) {
  SwfPlacement placement;
  placement.move = true;
  placement.depth = 1;
  placement.hasMatrix = true;
  placement.matrix.hasScale = true;
  // Matrix factors are 16.16 fixed point, so 65536 is 1.0. A quarter turn gives scales of 0 and
  // skews of 65536 and -65536.
  placement.matrix.scaleX = placement.matrix.scaleY = static_cast<int32_t>(std::lround(std::cos(angle) * 65536));
  placement.matrix.hasRotate = true;
  placement.matrix.rotateSkew0 = static_cast<int32_t>(std::lround(std::sin(angle) * 65536));
  placement.matrix.rotateSkew1 = -placement.matrix.rotateSkew0;
  return {26, writePlacement(placement)};
}

SwfTag removeTag(int depth) {
  SwfBitWriter body;
  body.u16(static_cast<uint16_t>(depth));
  return {28, body.data()};
}

// A device font: the name and no glyphs, so text draws with the system's font of it.
SwfTag deviceFontTag() {
  SwfBitWriter body;
  body.u16(kFontId);
  body.u8(0);  // no layout, no flags
  body.u8(0);  // language
  body.u8(static_cast<uint8_t>(std::string(kDeviceFont).size()));
  for (const char* c = kDeviceFont; *c; ++c) body.u8(static_cast<uint8_t>(*c));
  body.u16(0);  // glyphs
  return {48, body.data()};
}

// A DefineEditText of w x h pixels in the device font (fontHeight pixels high, 0: three
// quarters of h), bound to the variable, read-only.
SwfTag editTextTag(int id, int w, int h, int fontHeight, const std::string& variable, bool html) {
  SwfBitWriter body;
  body.u16(static_cast<uint16_t>(id));
  writeRect(body, {0, w * 20, 0, h * 20});
  body.u8(0x01 | 0x04 | 0x08);  // font, text colour, read-only
  body.u8(static_cast<uint8_t>(0x20 | 0x10 | (html ? 0x02 : 0)));  // layout, no select, HTML
  body.u16(kFontId);
  // Height in twips: with fontHeight 0, h = 30 gives 30 * 20 * 3 / 4 = 450, which is 22.5 pixels,
  // as fontHeight() reports.
  body.u16(static_cast<uint16_t>(fontHeight > 0 ? fontHeight * 20 : h * 20 * 3 / 4));
  body.u8(255);
  body.u8(255);
  body.u8(255);
  body.u8(255);
  body.u8(0);     // align left
  body.u16(0);    // left margin
  body.u16(0);    // right margin
  body.u16(0);    // indent
  body.u16(40);   // leading
  body.text(variable.c_str());
  return {37, body.data()};
}

// Lists a parent before its children, and siblings in the order they were created.
void collectPaths(const MenuMovieWriter::Node& node, std::vector<std::string>& out) {
  for (const auto& child : node.children) {
    out.push_back(child->path);
    collectPaths(*child, out);
  }
}

void collectTexts(const MenuMovieWriter::Node& node, std::vector<std::string>& out) {
  for (const auto& child : node.children) {
    if (child->isText) out.push_back(child->path + "=" + child->variable);
    collectTexts(*child, out);
  }
}

// Gives "path:label" in frame order, since the labels' map is sorted by frame. The root's own
// labels start with the colon, its path being empty.
void collectLabels(const MenuMovieWriter::Node& node, std::vector<std::string>& out) {
  for (const auto& label : node.labels) out.push_back(node.path + ":" + label.second);
  for (const auto& child : node.children) collectLabels(*child, out);
}

}  // namespace

MenuMovieWriter::MenuMovieWriter(int width, int height, int frameRate)
    : m_width(width), m_height(height), m_frameRate(frameRate), m_root(new Node) {}

// The destructor and move constructor are defined here because Node is complete only in this file.
// A writer that was moved from has lost its root and must not be added to or written.
MenuMovieWriter::~MenuMovieWriter() {}
MenuMovieWriter::MenuMovieWriter(MenuMovieWriter&&) = default;

// Finds the node at the path or creates it, along with any missing parents, which start as empty
// one-frame clips. Creation order is also stacking order: emit gives later siblings higher depths,
// so they draw on top. References stay valid as siblings are added, because each node is held by
// its own pointer.
MenuMovieWriter::Node& MenuMovieWriter::node(const std::string& path) {
  if (path.empty()) return *m_root;
  Node& parent = node(parentOf(path));
  for (auto& child : parent.children)
    if (child->path == path) return *child;
  parent.children.emplace_back(new Node);
  Node& made = *parent.children.back();
  made.path = path;
  made.name = leafOf(path);
  return made;
}

// Gives the node's position on the whole movie by adding the offsets along its path; a clip at 10,
// 20 inside one at 300, 56 gives 310, 76. Width and height are the node's own, without its
// children. Unlike node(), it creates nothing: an unknown or empty path returns false and leaves
// rect untouched.
bool MenuMovieWriter::clipRect(const std::string& path, int rect[4]) const {
  const Node* at = m_root.get();
  int x = 0, y = 0;
  // Each turn looks up a longer prefix: for "menu_9.btn_start" first "menu_9", then the whole
  // path.
  for (size_t from = 0; at && from <= path.size();) {
    const size_t dot = std::min(path.find('.', from), path.size());
    const std::string prefix = path.substr(0, dot);
    const Node* next = nullptr;
    for (const auto& child : at->children)
      if (child->path == prefix) next = child.get();
    at = next;
    if (at) x += at->x, y += at->y;
    from = dot + 1;
  }
  if (!at) return false;
  rect[0] = x;
  rect[1] = y;
  rect[2] = at->w;
  rect[3] = at->h;
  return true;
}

// Overwrites the geometry and colour of an existing node but keeps its children, labels and
// scripts.
void MenuMovieWriter::clip(const std::string& path, int x, int y, int w, int h, uint32_t rgb) {
  Node& n = node(path);
  n.x = x;
  n.y = y;
  n.w = w;
  n.h = h;
  n.rgb = rgb;
}

// Lays out ten frames: 1 at rest, 2 to 5 focus_in, focus_out, pressed and released, 6 to 8
// clicked, 9 activated and 10 disabled. extra is script run on release, after the button's name
// has been reported to the game.
void MenuMovieWriter::button(const std::string& path, int x, int y, int w, int h, const std::string& extra) {
  clip(path, x, y, w, h, 0x2060C0);
  m_buttons.push_back(path);
  static const char* const kFrames[] = {"focus_in", "focus_out", "pressed", "released", "clicked"};
  int frame = 2;
  for (const char* label : kFrames) {
    frameLabel(path, frame, label);
    if (std::string(label) != "clicked") frameScript(path, frame++, "stop();");
  }
  // "clicked" plays three frames, then stops.
  frame += 2;
  frameScript(path, frame++, "stop();");
  frameLabel(path, frame, "activated");
  frameScript(path, frame++, "stop();");
  frameLabel(path, frame, "disabled");
  frameScript(path, frame, "stop();");
  const std::string handler =
      "function () { setGameData('buttonClick', {buttonClick: this._name}); " + extra + " }";
  // One handler only: a release raises both the release and the clicked event, and a
  // button that answered both would report one tap twice. The game itself presses a
  // button by calling its onRelease.
  frameScript(path, 1, "stop(); this.onRelease = " + handler + ";");
}

// Defines a script function on the clip named before the last dot, or on the root. Before its body
// runs, each call is appended to _root.calls as text, so a call pushMenu('menu_9') leaves
// "pushMenu(menu_9)". The array is made on first use, and the local c holds it while the body
// runs.
void MenuMovieWriter::function(const std::string& qualifiedName, const std::vector<std::string>& params,
                               const std::string& body) {
  m_functions.emplace_back(qualifiedName, static_cast<int>(params.size()));
  std::string record = "'" + qualifiedName + "('";
  // With parameters a and b the record becomes 'f(' + a + ',' + b + ')', an expression the movie
  // evaluates at the call.
  for (size_t i = 0; i < params.size(); ++i) record += (i ? " + ',' + " : " + ") + params[i];
  record += " + ')'";
  std::string list;
  for (size_t i = 0; i < params.size(); ++i) list += (i ? ", " : "") + params[i];
  frameScript(parentOf(qualifiedName), 1,
              "function " + leafOf(qualifiedName) + "(" + list +
                  ") { var c = _root.calls; if (!c) { c = []; _root.calls = c; } c.push(" + record + "); " + body +
                  " }");
}

// Gives the page tag one coloured frame per state and the clip at path a useState function that
// jumps to it. States {3, 7} make frame 1 "state_3" and frame 2 "state_7", so useState(7) shows
// frame 2. Colours repeat after eight states.
void MenuMovieWriter::controller(const std::string& path, const std::vector<int>& states,
                                 const std::string& onState) {
  static const uint32_t kColors[] = {0xC03030, 0x30C030, 0x3030C0, 0xC0C030, 0xC030C0, 0x30C0C0, 0x808080, 0xF08000};
  Node& tag = node("page_tag");
  tag.x = 0;
  tag.y = 0;
  tag.tagStates.clear();
  for (size_t i = 0; i < states.size(); ++i) {
    tag.tagStates.emplace_back(states[i], kColors[i % 8]);
    frameLabel("page_tag", static_cast<int>(i) + 1, "state_" + std::to_string(states[i]));
  }
  frameScript("page_tag", 1, "stop();");
  // This sets the clip's position to 0, 0, replacing one given earlier.
  if (path != "_root" && !path.empty()) clip(path, 0, 0);
  const std::string owner = path == "_root" ? "" : path + ".";
  function(owner + "useState", {"s"}, "_root.page_tag.gotoAndStop('state_' + s);" + (onState.empty() ? "" : " " + onState));
}

// clip, button and spinner set a colour themselves, so a recolour has to follow them.
void MenuMovieWriter::recolour(const std::string& path, uint32_t rgb) { node(path).rgb = rgb; }

// A tag of one fixed colour, for a movie whose page does not change.
void MenuMovieWriter::pageTag(uint32_t rgb) {
  Node& tag = node("page_tag");
  tag.x = 0;
  tag.y = 0;
  tag.tagStates = {{0, rgb}};
}

void MenuMovieWriter::text(const std::string& parentPath, const std::string& name, const std::string& variable,
                           const std::string& key, bool html) {
  Node& n = node(parentPath.empty() ? name : parentPath + "." + name);
  n.isText = true;
  n.html = html;
  n.variable = variable;
  n.w = 200;
  n.h = 24;
  m_usesFont = true;
  if (!key.empty()) m_keys.push_back(key);
  if (!key.empty()) frameScript(parentPath, 1, variable + " = getString('" + key + "');");
}

void MenuMovieWriter::text(const std::string& parentPath, const std::string& name, const std::string& variable,
                           const std::string& key, int x, int y, int w, int h) {
  text(parentPath, name, variable, key);
  textBox(parentPath.empty() ? name : parentPath + "." + name, x, y, w, h);
}

void MenuMovieWriter::textBox(const std::string& path, int x, int y, int w, int h, int fontHeight) {
  Node& n = node(path);
  n.x = x;
  n.y = y;
  n.w = w;
  n.h = h;
  n.fontHeight = fontHeight;
}

// The font height in pixels, or 0 when the path is unknown or is not a text field.
double MenuMovieWriter::fontHeight(const std::string& path) const {
  const Node* at = m_root.get();
  for (size_t from = 0; at && from <= path.size();) {
    const size_t dot = std::min(path.find('.', from), path.size());
    const Node* next = nullptr;
    for (const auto& child : at->children)
      if (child->path == path.substr(0, dot)) next = child.get();
    at = next;
    from = dot + 1;
  }
  if (!at || !at->isText) return 0;
  return at->fontHeight > 0 ? at->fontHeight : at->h * 0.75;
}

// The parent is lengthened to reach the frame. The child is taken away on the following frame, if
// the parent has one.
void MenuMovieWriter::onlyOnFrame(const std::string& path, int frame) {
  node(path).onlyFrame = frame;
  Node& parent = node(parentOf(path));
  if (frame > parent.frames) parent.frames = frame;
}

// A frame holds one label, so a second call for the same frame replaces the first.
void MenuMovieWriter::frameLabel(const std::string& path, int frame, const std::string& label) {
  Node& n = node(path);
  n.labels[frame] = label;
  if (frame > n.frames) n.frames = frame;
}

// Scripts for the same frame are joined and run in the order they were added. That lets text,
// function and button share a clip's first frame.
void MenuMovieWriter::frameScript(const std::string& path, int frame, const std::string& script) {
  Node& n = node(path);
  n.scripts[frame] += script + "\n";
  if (frame > n.frames) n.frames = frame;
}

void MenuMovieWriter::initScript(const std::string& path, const std::string& script) { node(path).init += script + "\n"; }

void MenuMovieWriter::exportBitmap(const std::string& name, int w, int h, uint32_t rgb) {
  m_bitmaps.push_back({name, w, h, rgb});
}

// A bar a quarter as high as it is long, turned a step per frame: with 8 steps, frame 3 stands at
// a quarter turn. x and y are its centre, not its corner.
void MenuMovieWriter::spinner(const std::string& path, int x, int y, int size, int steps) {
  clip(path, x, y, size, size / 4, 0xE0E0E0);
  Node& n = node(path);
  n.spinSteps = steps;
  if (steps > n.frames) n.frames = steps;
}

// Empty code counts as failure; the message keeps the source, since scripts are pieced together
// from many calls.
bool MenuMovieWriter::compileInto(const std::string& source, std::vector<unsigned char>& code) {
  ScriptCompiler compiler;
  code = compiler.compile(source);
  if (code.empty()) m_error = compiler.error() + " in: " + source;
  return !code.empty();
}

// The definitions of the node's children and then the node's own timeline; the root's
// timeline goes straight into out, a sprite's into its DefineSprite.
bool MenuMovieWriter::emit(Node& n, std::vector<SwfTag>& out, int& nextId) {
  // Definitions go straight to out while placements wait here, because a sprite may not contain
  // definitions and a character must be defined before it is placed.
  std::vector<SwfTag> timeline;
  for (auto& child : n.children) {
    if (child->isText) {
      child->id = nextId++;
      out.push_back(editTextTag(child->id, child->w, child->h, child->fontHeight, child->variable, child->html));
    } else if (!emit(*child, out, nextId)) {
      return false;
    }
  }
  std::vector<int> shapes;
  if (!n.tagStates.empty()) {
    // kPageTagOnScreen pixels of the 800 x 480 screen each way, in the movie's twips.
    const int w = m_width * 20 * kPageTagOnScreen / 800, h = m_height * 20 * kPageTagOnScreen / 480;
    // One shape per state, so shapes[frame - 1] is the colour of that frame.
    for (const auto& state : n.tagStates) {
      shapes.push_back(nextId++);
      out.push_back(rectangleTwipsTag(shapes.back(), 0, 0, w, h, state.second));
    }
  } else if (n.w > 0 && n.h > 0) {
    shapes.push_back(nextId++);
    // A spinner's rectangle is centred on the origin, the point turnTag rotates about; others
    // start at their top left corner.
    if (n.spinSteps > 0)
      out.push_back(rectangleTag(shapes.back(), -n.w / 2, -n.h / 2, n.w / 2, n.h / 2, n.rgb));
    else
      out.push_back(rectangleTag(shapes.back(), 0, 0, n.w, n.h, n.rgb));
  }
  for (int frame = 1; frame <= n.frames; ++frame) {
    if (frame == 1) {
      if (!shapes.empty()) timeline.push_back(placeTag(shapes[0], 1, nullptr, 0, 0));
      // Depth 1 is the clip's own shape and children start at 2. The count goes on for children
      // not placed yet, so each keeps one depth on every frame.
      int depth = 2;
      for (auto& child : n.children) {
        if (child->onlyFrame <= 1)
          timeline.push_back(placeTag(child->id, depth, child->name.c_str(), child->x, child->y));
        ++depth;
      }
    } else if (!n.tagStates.empty() && frame <= static_cast<int>(shapes.size())) {
      // The depth has to be emptied before another character can be placed on it.
      timeline.push_back(removeTag(1));
      timeline.push_back(placeTag(shapes[frame - 1], 1, nullptr, 0, 0));
    } else if (n.spinSteps > 0 && frame <= n.spinSteps) {
      timeline.push_back(turnTag(6.283185307179586 * (frame - 1) / n.spinSteps));
    }
    int depth = 2;
    for (auto& child : n.children) {
      // Frame 1 was handled above. A child with onlyFrame 3 is placed on frame 3 and removed on
      // frame 4.
      if (frame > 1 && child->onlyFrame == frame - 1) timeline.push_back(removeTag(depth));
      if (frame > 1 && child->onlyFrame == frame)
        timeline.push_back(placeTag(child->id, depth, child->name.c_str(), child->x, child->y));
      ++depth;
    }
    auto label = n.labels.find(frame);
    if (label != n.labels.end()) timeline.push_back(frameLabelTag(label->second));
    auto script = n.scripts.find(frame);
    if (script != n.scripts.end()) {
      std::vector<unsigned char> code;
      if (!compileInto(script->second, code)) return false;
      timeline.push_back({12, code});
    }
    // Ends the frame; its placements, label and script must all come before this tag.
    timeline.push_back({1, {}});
  }
  // The root has no sprite of its own: its timeline is the movie's, and follows all the
  // definitions.
  if (&n == m_root.get()) {
    out.insert(out.end(), timeline.begin(), timeline.end());
    return true;
  }
  n.id = nextId++;
  out.push_back(spriteTag(n.id, n.frames, timeline));
  // An init script names its sprite by id, so it is written after the sprite's definition. It runs
  // once, ahead of the sprite's own frame scripts.
  if (!n.init.empty()) {
    std::vector<unsigned char> code;
    if (!compileInto(n.init, code)) return false;
    SwfBitWriter body;
    body.u16(static_cast<uint16_t>(n.id));
    body.bytes(code);
    out.push_back({59, body.data()});
  }
  return true;
}

// Returns the file's bytes, or an empty vector when a script does not compile. The tree's content
// is not used up, so more can be added and the movie written again.
std::vector<unsigned char> MenuMovieWriter::write(bool compressed) {
  m_error.clear();
  std::vector<SwfTag> tags;
  tags.push_back({9, {0x10, 0x10, 0x18}});  // background
  // Id 1 is kept for the font, whether or not a text uses it.
  int nextId = kFontId + 1;
  if (m_usesFont) tags.push_back(deviceFontTag());
  for (const Bitmap& bitmap : m_bitmaps) {
    SwfLosslessBitmap image;
    image.id = nextId++;
    image.width = bitmap.w;
    image.height = bitmap.h;
    for (int i = 0; i < bitmap.w * bitmap.h; ++i) {
      // Four bytes a pixel, alpha first and fully opaque.
      image.data.push_back(255);
      image.data.push_back(static_cast<unsigned char>(bitmap.rgb >> 16));
      image.data.push_back(static_cast<unsigned char>(bitmap.rgb >> 8));
      image.data.push_back(static_cast<unsigned char>(bitmap.rgb));
    }
    tags.push_back({36, writeLosslessBitmap(image), true});
    tags.push_back(exportTag(image.id, bitmap.name));
  }
  if (!emit(*m_root, tags, nextId)) return {};
  tags.push_back({0, {}});
  SwfHeader header;
  header.version = 8;
  header.frame = {0, m_width * 20, 0, m_height * 20};
  // The rate is 8.8 fixed point: 25 frames a second is stored as 6400.
  header.frameRate = static_cast<uint16_t>(m_frameRate << 8);
  header.frameCount = static_cast<uint16_t>(m_root->frames);
  return writeSwfFile(header, tags, compressed);
}

std::vector<std::string> MenuMovieWriter::instancePaths() const {
  std::vector<std::string> out;
  collectPaths(*m_root, out);
  return out;
}

std::vector<std::string> MenuMovieWriter::labels() const {
  std::vector<std::string> out;
  collectLabels(*m_root, out);
  return out;
}

std::vector<std::string> MenuMovieWriter::textFields() const {
  std::vector<std::string> out;
  collectTexts(*m_root, out);
  return out;
}

std::vector<std::string> MenuMovieWriter::exports() const {
  std::vector<std::string> out;
  for (const Bitmap& bitmap : m_bitmaps) out.push_back(bitmap.name);
  return out;
}

}  // namespace kestrtest
