// The nine game natives of every movie. Each finds the wrapper that owns the calling
// player and hands its arguments, converted by the player's own rules, to one of the
// wrapper's operations; a player without a FlashFX owner answers undefined.
#include "menu/flash/FlashFX.h"

#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/player.h"
#include "swfcore/class_id.h"
#include "swfcore/number_to_int.h"

namespace swfcore {

namespace {

// The player's user pointer is read as a VivozuVE first, then tested for being a FlashFX. Null, or
// a wrapper of another kind, gives null, which each native checks before it does anything.
FlashFX* Caller(const fn_call& fn) {
  player* owner = fn.get_player();
  VivozuVE* wrapper = owner ? static_cast<VivozuVE*>(owner->m_userdata) : nullptr;
  return dynamic_cast<FlashFX*>(wrapper);
}

void NativePlaySound(const fn_call& fn) {
  FlashFX* fx = Caller(fn);
  if (!fx) return;
  // Arguments the script leaves out keep the defaults of the structure: a call with a name alone
  // plays it with number 1 and no loop.
  FlashFX::SoundEvent sound;
  sound.name = fn.nargs > 0 ? fn.arg(0).to_string() : nullptr;
  if (fn.nargs > 1) sound.number = static_cast<float>(fn.arg(1).to_number());
  if (fn.nargs > 2) sound.loop = fn.arg(2).to_bool();
  *fn.result = as_value(fx->StartSound(sound));
}

void NativeStopSound(const fn_call& fn) {
  FlashFX* fx = Caller(fn);
  if (!fx) return;
  FlashFX::SoundEvent sound;
  // Without an argument the name stays null, which FlashFXHandler takes as a request to stop all
  // sounds.
  sound.name = fn.nargs > 0 ? fn.arg(0).to_string() : nullptr;
  *fn.result = as_value(fx->StopSound(sound));
}

void NativeGetString(const fn_call& fn) {
  FlashFX* fx = Caller(fn);
  if (!fx) return;
  const char* first = nullptr;
  const char* second = nullptr;
  // A single argument is the second text, the one FlashFXHandler looks up. Any count other than 1
  // or 2 leaves both null.
  if (fn.nargs == 1) {
    second = fn.arg(0).to_string();
  } else if (fn.nargs == 2) {
    first = fn.arg(0).to_string();
    second = fn.arg(1).to_string();
  }
  const char* text = fx->GetString(first, second);
  *fn.result = as_value(text ? text : "");
}

void NativeSetLanguage(const fn_call& fn) {
  FlashFX* fx = Caller(fn);
  if (!fx) return;
  // The language is changed first, so an "onChangeLanguage" handler that calls getString already
  // gets texts of the new one. A wrapper that refuses, as a plain FlashFX does, ends here with
  // false and no sprite is told.
  if (fn.nargs != 1 || !fx->SetLanguage(fn.arg(0).to_string())) {
    *fn.result = as_value(false);
    return;
  }
  // The scripts the calls run may search the movie again: hold what was found.
  array<smart_ptr<character> > sprites;
  fx->FindCharactersHeld(fx->GetFlashRoot(), nullptr, 0, &sprites);
  as_value code = fn.arg(0);
  for (int i = 0; i < sprites.size(); ++i) {
    // The search is not limited to sprites by name or type here, so the type is tested before the
    // callback.
    if (sprites[i] && sprites[i]->is(AS_SPRITE)) fx->InvokeASCallback(sprites[i].get_ptr(), "onChangeLanguage", &code, 1);
  }
  *fn.result = as_value(true);
}

void NativePreloadGlyphs(const fn_call& fn) {
  FlashFX* fx = Caller(fn);
  if (!fx) return;
  as_object* object = fn.nargs == 1 ? fn.arg(0).to_object() : nullptr;
  // The cast is made only after the type test. A wrong argument count, or a value that is no
  // character, hands null to PreloadGlyphs, and the script still gets true.
  character* ch = object && object->is(AS_CHARACTER) ? static_cast<character*>(object) : nullptr;
  fx->PreloadGlyphs(ch);
  *fn.result = as_value(true);
}

void NativeGetKeyState(const fn_call& fn) {
  FlashFX* fx = Caller(fn);
  if (!fx) return;
  // The pressed field stays 0: the script's arguments fill only the first two.
  FlashFX::KeyState key = {0, 0, 0};
  if (fn.nargs > 0) key.first = to_int32(fn.arg(0).to_number());
  if (fn.nargs > 1) key.keyCode = to_int32(fn.arg(1).to_number());
  *fn.result = as_value(static_cast<double>(fx->GetKeyState(key)));
}

void NativeGetCursorState(const fn_call& fn) {
  FlashFX* fx = Caller(fn);
  if (!fx) return;
  // Any argument count other than one asks for controller 0. A number outside 0 to 3 yields no
  // object, and the result is then left as it was.
  const int controller = fn.nargs == 1 ? to_int32(fn.arg(0).to_number()) : 0;
  if (as_object* cursor = fx->GetCursorState(controller)) *fn.result = as_value(cursor);
}

// Serves both directions, which differ only in the operation called. With a title alone the data
// stays undefined. The script gets back just a boolean; values an operation assigns through the
// data's items land in the object the script passed as second argument.
void GameData(const fn_call& fn, bool set) {
  FlashFX* fx = Caller(fn);
  if (!fx) return;
  if (fn.nargs == 0) {
    *fn.result = as_value(false);
    return;
  }
  FlashFX::Data data;
  if (fn.nargs > 1) data.value = fn.arg(1);
  // The operation works on a copy of the title, independent of the argument it came from.
  bx_string title = fn.arg(0).to_string();
  *fn.result = as_value(set ? fx->SetGameData(title.c_str(), data) : fx->GetGameData(title.c_str(), data));
}

void NativeGetGameData(const fn_call& fn) { GameData(fn, false); }
void NativeSetGameData(const fn_call& fn) { GameData(fn, true); }

}  // namespace

// The functions are registered for all movies, not for one wrapper, which is why each has to find
// its own through Caller.
void FlashFX::RegisterNatives() {
  register_as_native_function("playSound", &NativePlaySound);
  register_as_native_function("stopSound", &NativeStopSound);
  register_as_native_function("getString", &NativeGetString);
  register_as_native_function("setLanguage", &NativeSetLanguage);
  register_as_native_function("preloadGlyphs", &NativePreloadGlyphs);
  register_as_native_function("getKeyState", &NativeGetKeyState);
  register_as_native_function("getCursorState", &NativeGetCursorState);
  register_as_native_function("getGameData", &NativeGetGameData);
  register_as_native_function("setGameData", &NativeSetGameData);
}

}  // namespace swfcore
