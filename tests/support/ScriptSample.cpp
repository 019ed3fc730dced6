/*
 * Holds the sample script's text in twelve sections and turns it into small SWF movies.
 * scriptSampleSource joins the sections into one script, which writeScriptSampleSwf compiles and
 * wraps in a header and three tags; writeScriptLoadedSwf does the same for the one-line movie that
 * the last section loads. The sections run as one script in one frame and share their variables,
 * so a section may depend on what an earlier one left behind.
 */
#include "ScriptSample.h"

#include "ScriptCompiler.h"
#include "SwfWriter.h"

namespace kestrtest {

namespace {

// Flag 1 hides a property from for-in and flag 4 makes it read-only, so the loop names only b and
// the write of 5 leaves o.b at 2. parseInt('42', 16) reads 4 * 16 + 2 = 66.
const char* kGlobals = R"(
trace('-- globals');
trace(getVersion());
trace(getActiveController());
trace(parseInt('42') + ' ' + parseInt('42', 16) + ' ' + parseInt(' -7') + ' ' + parseInt('12px') + ' ' + parseInt(42));
trace(parseFloat('3.5e2') + ' ' + parseFloat('1,5') + ' ' + parseFloat());
trace(isNaN() + ' ' + isNaN('abc') + ' ' + isNaN('12'));
var o = {}; o.a = 1; o.b = 2;
ASSetPropFlags(o, {n: 'a'}, 1);
var names = ''; for (k in o) { names = names + k; } trace(names);
ASSetPropFlags(o, null, 4); o.b = 5; trace(o.b);
)";

// Radix 37 lies outside ActionScript's range of 2 to 36; the angle brackets make even an empty
// result visible.
const char* kBooleanNumber = R"(
trace('-- Boolean and Number');
trace(Boolean() + ' ' + Boolean('0') + ' ' + Boolean('') + ' ' + Boolean(0/0));
trace(Number() + ' ' + Number('12') + ' ' + Number('x'));
trace((true).toString() + ' ' + (false).toString() + ' ' + (true).valueOf());
trace((255).toString(16) + ' ' + (35).toString(36) + ' ' + (-255).toString(16) + ' ' + (0).toString(2) + ' <' + (5).toString(37) + '>');
trace((1/3).toString() + ' ' + (0).valueOf());
)";

// Each call works on what the one before left in a, so the lines can't be reordered: after unshift
// a is p,q,b,c, slice(1, -1) copies q,b, and splice(1, 2, 'z') takes out q,b and leaves p,z,c.
const char* kArray = R"(
trace('-- Array');
trace(Array.CASEINSENSITIVE + ' ' + Array.DESCENDING + ' ' + Array.UNIQUESORT + ' ' + Array.RETURNINDEXEDARRAY + ' ' + Array.NUMERIC);
var a = new Array('a', 'b');
trace(a.toString() + ' ' + a.length);
trace(a.push('c', 'd') + ' ' + a.join('-'));
trace(a.pop() + ' ' + a.join());
trace(a.concat(['x'], 'y').join() + ' ' + a.join());
a.reverse(); trace(a.join());
trace(a.sort().join() + ' ' + (a.sort() == a));
trace(a.shift() + ' ' + a.join());
trace(a.unshift('p', 'q') + ' ' + a.join());
trace(a.slice(1, -1).join() + ' ' + a.slice(-2).join());
trace(a.splice(1, 2, 'z').join() + ' ' + a.join());
trace(['b', 'B', 'a'].sort(Array.CASEINSENSITIVE).join() + ' ' + ['b', 'B', 'a'].sort().join());
var n = [10, 9, 1]; n.sort(Array.NUMERIC | Array.DESCENDING); trace(n[0] + ' ' + n[1] + ' ' + n[2]);
function up(x, y) { if (x > y) { return 1; } return -1; }
var m = [3, 1, 2]; m.sort(up); trace(m[0] + ' ' + m[1] + ' ' + m[2]);
trace(new Array(3).length + ' ' + [1, 2, 3].toString());
)";

// The é takes two bytes in UTF-8, so its length and the charAt(1) after it show whether strings
// are counted in characters or in bytes. substring(4, 2) swaps its ends and yields cd.
const char* kString = R"(
trace('-- String');
var s = 'abcabc';
trace(s.length + ' ' + 'é'.length + ' ' + s.toString());
trace(''.fromCharCode(72, 105) + ' ' + 'éa'.charCodeAt(0) + ' ' + 'éa'.charAt(1));
trace('ab'.concat(1, true, undefined));
trace(s.indexOf('c') + ' ' + s.indexOf('c', 3) + ' ' + s.lastIndexOf('c') + ' ' + s.lastIndexOf('a', 1));
trace('abcdef'.slice(-2) + ' ' + 'abcdef'.substring(4, 2) + ' ' + 'abcdef'.substr(2, 3));
trace('a,b,,c'.split(',').length + ' ' + 'a,b,'.split(',').join('|') + ' ' + 'abc'.split('').join('|') + ' ' + 'a,b,c'.split(',', 2).join('|'));
trace('abcé'.toUpperCase() + ' ' + 'ABC'.toLowerCase());
trace(String() + '|' + String(12) + '|' + String(undefined));
)";

// Halves round upwards, so 2.5 gives 3 and -2.5 gives -2. The random number is traced only through
// two range tests, which keeps the output the same from run to run.
const char* kMath = R"(
trace('-- Math');
trace(Math.E + ' ' + Math.LN2 + ' ' + Math.LOG2E + ' ' + Math.LN10);
trace(Math.LOG10E + ' ' + Math.PI + ' ' + Math.SQRT1_2 + ' ' + Math.SQRT2);
trace(Math.abs(-3) + ' ' + Math.acos(1) + ' ' + Math.asin(0) + ' ' + Math.atan(0) + ' ' + Math.ceil(1.2) + ' ' + Math.cos(0));
trace(Math.exp(0) + ' ' + Math.floor(-1.5) + ' ' + Math.log(1) + ' ' + Math.round(2.5) + ' ' + Math.round(-2.5));
trace(Math.sin(0) + ' ' + Math.sqrt(16) + ' ' + Math.tan(0) + ' ' + Math.atan2(0, 1) + ' ' + Math.pow(2, 10));
trace(Math.max(0/0, 1) + ' ' + Math.max(1, 0/0) + ' ' + Math.min(1, 2, 0));
var r = Math.random(); trace((r < 0) + ' ' + (r > 1));
)";

const char* kDate = R"(
trace('-- Date');
var d = new Date();
trace(d.getFullYear() + ' ' + d.getYear() + ' ' + d.getMonth() + ' ' + d.getDate() + ' ' + d.getDay());
trace(d.getHours() + ' ' + d.getMinutes() + ' ' + d.getSeconds() + ' ' + d.getMilliseconds() + ' ' + d.getTime());
)";

const char* kNet = R"(
trace('-- NetConnection and NetStream');
var nc = new NetConnection();
trace(nc.connect(null) + ' ' + nc.connect() + ' ' + nc.connect('rtmp://host/app'));
trace(new NetStream(nc));
)";

// The box is 40 by 30 at (10, 20), so its bounds in _root are 10 20 50 50, and (15, 25) hits while
// (5, 5) misses. The clip holder must outlive this section, because kLoader loads into it.
const char* kMovieClip = R"(
trace('-- MovieClip');
_root.stop();
var holder = _root.createEmptyMovieClip('holder', 0);
trace(holder.getDepth() + ' ' + holder.getNextHighestDepth() + ' ' + holder._totalframes);
holder.createEmptyMovieClip('kid', 5);
trace(holder.getNextHighestDepth() + ' ' + holder.getInstanceAtDepth(5)._name + ' ' + holder.getInstanceAtDepth());
var box = _root.createEmptyMovieClip('box', 1); box._x = 10; box._y = 20;
box.beginFill(0xFF0000, 50); box.moveTo(0, 0); box.lineTo(40, 0); box.lineTo(40, 30); box.lineTo(0, 30); box.endFill();
var b = box.getBounds(_root); trace(b.xMin + ' ' + b.yMin + ' ' + b.xMax + ' ' + b.yMax);
var pt = {x: 5, y: 5}; box.localToGlobal(pt); trace(pt.x + ' ' + pt.y);
box.globalToLocal(pt); trace(pt.x + ' ' + pt.y);
trace(box.hitTest(15, 25) + ' ' + box.hitTest(5, 5) + ' ' + box.hitTest('10', '20'));
box.swapDepths(7); trace(box.getDepth() + ' ' + _root.getInstanceAtDepth(1));
var copy = box.duplicateMovieClip('copy', 8, {tag: 'c'}); trace(copy._name + ' ' + copy.tag + ' ' + copy.getDepth());
copy.removeMovieClip(); trace(_root.copy);
box.gotoAndStop(1); box.nextFrame(); trace(box._currentframe + ' ' + new MovieClip()._totalframes);
)";

// The a == 1 test ends the recursion: the outer note sends a second one, whose trace comes before
// 'after nested'.
const char* kBroadcaster = R"(
trace('-- AsBroadcaster');
var src = {}; AsBroadcaster.initialize(src);
var ears = {};
ears.onNote = function (a, b) { trace('note ' + a + ' ' + b); if (a == 1) { src.broadcastMessage('onNote', 2, 'nested'); trace('after nested'); } };
src.addListener(ears); src.addListener(ears);
src.broadcastMessage('onNote', 1, 'outer');
trace(src._listeners.length + ' ' + (src._listeners[0] == ears));
)";

// The callback reads timer only when it fires, after the assignment has stored the id; the second
// tick clears it.
const char* kInterval = R"(
trace('-- setInterval');
var ticks = 0;
var timer;
timer = setInterval(function (w) { ticks = ticks + 1; trace('tick ' + ticks + ' ' + w); if (ticks == 2) { clearInterval(timer); } }, 10, 'w');
trace((setInterval() == null) + ' ' + (timer == null));
)";

const char* kLoader = R"(
trace('-- MovieClipLoader');
var loader = new MovieClipLoader();
var watch = {};
watch.onLoadStart = function (c) { trace('start ' + c); };
watch.onLoadError = function (c, e) { trace('error ' + e); };
watch.onLoadInit = function (c) { trace('init ' + c._name + ' ' + c.getDepth()); };
watch.onLoadProgress = function (c, a, b) { trace('progress ' + (a == b)); };
watch.onLoadComplete = function (c, a, b) { trace('complete ' + a + ' ' + b); };
trace(loader.addListener(watch));
trace(loader.loadClip('script_loaded.swf', holder));
trace(loader.loadClip('no_such_file.swf', holder));
)";

// The matrix doubles and then shifts, taking (3, 4) to (16, 28); its inverse brings the point back
// and has a = 0.5.
const char* kFlash = R"(
trace('-- flash.geom and Color');
var gp = new flash.geom.Point(3, 4); trace(gp.x + ' ' + gp.y + ' ' + gp.length);
var gm = new flash.geom.Matrix(2, 0, 0, 2, 10, 20); var gq = gm.transformPoint(gp); trace(gq.x + ' ' + gq.y);
gm.invert(); var gr = gm.transformPoint(gq); trace(gr.x + ' ' + gr.y + ' ' + gm.a);
var gc = new Color(this); gc.setRGB(0x336699); trace(gc.getRGB() + ' ' + gc.getTransform().rb + ' ' + gc.getTransform().gb);
var gt = new flash.geom.ColorTransform(); gt.rgb = 0xFF0000; trace(gt.redOffset + ' ' + gt.redMultiplier + ' ' + gt.alphaOffset);
trace(flash.Events.MouseEvent.CLICK + ' ' + Math.round(this.transform.colorTransform.blueMultiplier * 255));
gc.setRGB(0xFFFFFF);
)";

}  // namespace

std::string scriptSampleSource() {
  // The first section is wrapped in std::string because two char pointers can't be added. Each
  // section ends in a newline, so statements of neighbouring sections stay apart.
  return std::string(kGlobals) + kBooleanNumber + kArray + kString + kMath + kDate + kNet + kMovieClip + kFlash + kBroadcaster +
         kInterval + kLoader;
}

std::vector<unsigned char> writeScriptLoadedSwf() {
  ScriptCompiler compiler;
  std::vector<unsigned char> code = compiler.compile("trace('script_loaded.swf runs its first frame'); stop();");
  // Compiled code ends in a 0x00 byte, so an empty vector can only mean an error.
  if (code.empty()) return {};
  SwfHeader header;
  // SWF measures the frame in twips, 20 to a pixel, as left, right, top, bottom: 480 by 320
  // pixels.
  header.frame = {0, 480 * 20, 0, 320 * 20};
  // The rate is 8.8 fixed point: 30 << 8 = 7680 means 30.0 frames a second.
  header.frameRate = 30 << 8;
  return writeSwfFile(header, {{12, code}, {1, {}}, {0, {}}}, false);
}

std::vector<unsigned char> writeScriptSampleSwf() {
  ScriptCompiler compiler;
  std::vector<unsigned char> code = compiler.compile(scriptSampleSource());
  if (code.empty()) return {};
  SwfHeader header;
  header.frame = {0, 480 * 20, 0, 320 * 20};
  header.frameRate = 30 << 8;
  // DoAction (12) has to precede the ShowFrame (1) of its frame, and End (0) closes the tag list.
  return writeSwfFile(header, {{12, code}, {1, {}}, {0, {}}}, false);
}

}  // namespace kestrtest
