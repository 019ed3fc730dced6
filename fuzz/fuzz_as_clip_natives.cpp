// The movie-clip natives, AsBroadcaster, the interval timers and MovieClipLoader called
// with this values and arguments from outside on a generated movie with nested clips,
// advanced a few frames between calls; see AsClipNativesInput.h for the layout.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "AsClipNativesInput.h"
#include "FuzzInputReader.h"
#include "SwfFuzzPlayer.h"
#include "support/ClipMovieWriter.h"
#include "support/ScriptCompiler.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/player.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/movie_def_impl.h"
#include "base/bx_file.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;

namespace {

// Stands in for a script callback and answers with the number of arguments it was given.
void recorder(const fn_call& fn) { fn.result->set_double(fn.nargs); }

// The movie's bytes: "mc" (three labelled frames, exported) and "other" on the root, and
// a clip nested in "mc" made by the frame script.
const std::vector<unsigned char>& movie_bytes() {
  static const std::vector<unsigned char> s_bytes = [] {
    kestrtest::ScriptCompiler compiler;
    std::vector<kestrtest::SwfTag> tags =
        kestrtest::clipMovieTags(compiler.compile("mc.createEmptyMovieClip('inner', 3)._x = 7;"));
    // Tag code 0 is the End tag that closes the movie's tag list.
    tags.push_back({0, {}});
    kestrtest::SwfHeader header;
    header.frameCount = 2;
    return kestrtest::writeSwfFile(header, tags, false);
  }();
  return s_bytes;
}

// Owns what one input works on. Whatever leaves this struct early can still be picked as a this
// value or an argument, so the stage and the loader must stay set for as long as calls are made.
struct Scene {
  smart_ptr<movie_def_impl> movie;
  smart_ptr<root> stage;
  // The last member holds the latest call result that was a character, even after that clip has
  // left the stage.
  smart_ptr<as_object> plain, equipped, loader, last;
};

// Returns a borrowed pointer or null. The named clips are looked up afresh each time, because an
// earlier call may have removed or replaced them, and a missing one then simply gives null.
as_object* subject(Scene& s, int index) {
  sprite_instance* movie = cast_to<sprite_instance>(s.stage->get_root_movie());
  switch (index % clipfuzz::kSubjectCount) {
    case 0: return movie;
    case 1: return movie ? movie->get_display_list().get_character_by_name(bx_string("mc")) : nullptr;
    case 2: return movie ? movie->get_display_list().get_character_by_name(bx_string("other")) : nullptr;
    case 3: return s.last.get_ptr();
    case 4: return s.plain.get_ptr();
    case 5: return s.equipped.get_ptr();
    case 6: return s.loader.get_ptr();
    default: return nullptr;
  }
}

// Shares the input with the call loop, so the number of bytes taken here decides where the next
// field of the call starts.
as_value read_value(FuzzInputReader* in, Scene& s, player* p) {
  switch (in->byte() % clipfuzz::kKindCount) {
    case clipfuzz::kUndefined: return as_value();
    case clipfuzz::kNull: return as_value(static_cast<as_object*>(nullptr));
    case clipfuzz::kTrue: return as_value(true);
    case clipfuzz::kNumber: return as_value(in->number());
    case clipfuzz::kSpecial: return as_value(clipfuzz::kSpecials[in->byte() % clipfuzz::kSpecialCount]);
    case clipfuzz::kText: {
      const int n = in->byte();
      std::string text;
      // Up to 255 bytes, fewer if the input ends first. A zero byte cuts the text short, since it
      // is passed on as a C string.
      for (int i = 0; i < n && in->more(); ++i) text += static_cast<char>(in->byte());
      return as_value(text.c_str());
    }
    case clipfuzz::kSubject: return as_value(subject(s, in->byte()));
    case clipfuzz::kFunction: {
      as_value f;
      f.set_as_c_function(&recorder);
      return f;
    }
    default: {
      // An object with x and y has the shape of the points that natives such as localToGlobal
      // take.
      as_object* o = new (swf::MEMHINT_DEFAULT) as_object(p);
      o->set_member(bx_stringi("x"), as_value(in->number()));
      o->set_member(bx_stringi("y"), as_value(3));
      return as_value(o);
    }
  }
}

// The value stays undefined when the lookup finds nothing, and the caller then makes the call with
// that.
as_value find_native(Scene& s, player* p, const clipfuzz::NativeName& n) {
  as_value v;
  const std::string where = n.where;
  if (where == "clip") {
    get_builtin(BUILTIN_SPRITE_METHOD, bx_stringi(n.name), &v);
  } else if (where == "global") {
    p->get_global()->get_member(bx_stringi(n.name), &v);
  } else if (where == "broadcaster") {
    as_value b;
    // The initialize native sits on AsBroadcaster itself; the others are looked up on the object
    // that initialize has already been applied to.
    if (std::string(n.name) == "initialize") {
      if (p->get_global()->get_member(bx_stringi("AsBroadcaster"), &b) && b.to_object())
        b.to_object()->get_member(bx_stringi(n.name), &v);
    } else {
      s.equipped->get_member(bx_stringi(n.name), &v);
    }
  } else {
    s.loader->get_member(bx_stringi(n.name), &v);
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2048) return 0;
  static player* s_player = [] {
    standard_method_map_init();
    ensure_loaders_registered();
    return fuzz_player();
  }();
  player* p = s_player;
  Scene s;
  const std::vector<unsigned char>& bytes = movie_bytes();
  // The movie and its stage are new for each input, while the player and its global object are
  // shared by all of them.
  s.movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p, 0, 1);
  s.movie->read(new (swf::MEMHINT_DEFAULT)
                    bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), const_cast<unsigned char*>(bytes.data())));
  s.stage = s.movie->create_instance();
  if (!s.stage) return 0;
  // One step is played before the natives are called, so they meet a movie that has started.
  s.stage->advance(1.0f / 30, false);
  as_environment env(p);
  s.plain = new (swf::MEMHINT_DEFAULT) as_object(p);
  s.equipped = new (swf::MEMHINT_DEFAULT) as_object(p);
  {
    as_value init, b;
    // Calls AsBroadcaster.initialize with the equipped object as its one argument. If the lookup
    // fails, that object stays a plain one and the run goes on.
    if (p->get_global()->get_member(bx_stringi("AsBroadcaster"), &b) && b.to_object() &&
        b.to_object()->get_member(bx_stringi("initialize"), &init)) {
      env.push(as_value(s.equipped.get_ptr()));
      call_method(init, &env, b, 1, env.get_top_index(), "initialize");
      env.m_stack.resize(0);
    }
    as_value ctor, made;
    if (p->get_global()->get_member(bx_stringi("MovieClipLoader"), &ctor)) {
      // The constructor is called like a function, with an undefined this value and no arguments,
      // and the loader is taken from its result.
      made = call_method(ctor, &env, as_value(), 0, env.get_top_index(), "MovieClipLoader");
      s.loader = made.to_object();
    }
  }
  // find_native dereferences the loader without a check, so a plain object takes its place when
  // the constructor gave none.
  if (!s.loader) s.loader = new (swf::MEMHINT_DEFAULT) as_object(p);
  FuzzInputReader in(data, size);
  // A call takes its bytes in this order: native, this value, argument count, arguments, frame
  // count, frame step. The limit of 24 bounds the time one input can use.
  for (int calls = 0; calls < 24 && in.more(); ++calls) {
    const clipfuzz::NativeName& name = clipfuzz::kClipNatives[in.byte() % clipfuzz::kNativeCount];
    const as_value native = find_native(s, p, name);
    const as_value this_value(subject(s, in.byte()));
    const int nargs = in.byte() % 7;
    std::vector<as_value> args;
    for (int i = 0; i < nargs; ++i) args.push_back(read_value(&in, s, p));
    for (int i = nargs - 1; i >= 0; --i) env.push(args[static_cast<size_t>(i)]);
    // Set again before each call, so that no call starts on a target left by the one before.
    env.set_target(cast_to<character>(s.stage->get_root_movie()));
    const as_value result = call_method(native, &env, this_value, nargs, env.get_top_index(), name.name);
    env.m_stack.resize(0);
    // A clip returned by one call can so become the this value or an argument of a later one.
    // Other results leave the previous clip in place.
    if (cast_to<character>(result.to_object())) s.last = result.to_object();
    const int frames = in.byte() % 4;
    // Gives 0 to 0.255 seconds, so a byte of 33 is about one frame at 30 per second. It is read
    // even when no frame is played, which keeps the layout the same.
    const float step = in.byte() / 1000.0f;
    for (int f = 0; f < frames; ++f) s.stage->advance(step, false);
  }
  if (s.stage->get_root_movie()) s.stage->get_root_movie()->clear_display_objects();
  // An empty listener list replaces the stage's own, dropping the entries that the calls left
  // there.
  s.stage->m_listener = listener();
  // The scene lets go of its objects before the collection, which could otherwise not free what is
  // still held here.
  s = Scene();
  p->set_as_garbage();
  p->clear_garbage();
  return 0;
}
