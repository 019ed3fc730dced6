// The global constructors that values and objects compare against in instance tests.
// Object's is built here; Boolean, Number and String come with their classes.
#pragma once

#include "swfcore/as/as_value.h"

namespace swfcore {

class as_object;
class player;

// "Object": a new plain object of the call's player.
void as_global_object_ctor(const fn_call& fn);

// "Array" called or constructed: always a new array of the call's player. With argument
// count -1 and first-argument index -1 (an array literal) the element count and then the
// elements are popped from the stack, the first popped becoming element 0; one argument n
// gives n undefined elements; any other count makes the arguments the elements.
void as_global_array_ctor(const fn_call& fn);

// "trace" (as_global_trace, declared among the globals below and defined beside the Object
// constructor): logs the converted text of argument 0 and a line feed; no result.

// The global functions, the Boolean, Number, String, Date, NetConnection and NetStream
// constructors and the Array and Math objects: built with their classes, always present.
void as_global_string_ctor(const fn_call& fn);
void as_global_number_ctor(const fn_call& fn);
void as_global_boolean_ctor(const fn_call& fn);
void as_global_date_ctor(const fn_call& fn);
void as_global_assetpropflags(const fn_call& fn);
void as_global_netstream_ctor(const fn_call& fn);
void as_global_netconnection_ctor(const fn_call& fn);
void as_global_get_version(const fn_call& fn);
void as_global_parse_float(const fn_call& fn);
void as_global_parse_int(const fn_call& fn);
void as_global_isnan(const fn_call& fn);
void as_global_get_active_controller(const fn_call& fn);
as_object* array_init(player* p);
as_object* math_init(player* p);
// "MovieClip": an empty frameless clip of the root movie, in no display list.
void as_global_movieclip_ctor(const fn_call& fn);
// "AsBroadcaster": the object whose initialize equips others with listener lists.
as_object* broadcaster_init(player* p);
// "setInterval" (a function, or an object and its method's name, then the interval in
// milliseconds and the arguments to pass) and "clearInterval" (the timer it returned).
void as_global_setinterval(const fn_call& fn);
void as_global_clearinterval(const fn_call& fn);
// "MovieClipLoader": a new loader with its five methods.
void as_global_mcloader_ctor(const fn_call& fn);

// The methods of movie clips, numbers, booleans, strings and arrays (built-in kinds 1, 2,
// 3, 4 and 7), added by standard_method_map_init.
void sprite_methods_init();
void number_methods_init();
void string_methods_init();
void array_methods_init();

// The Sound, TextField and TextFormat constructors and the Key and Selection objects.
void as_global_sound_ctor(const fn_call& fn);
void as_global_textfield_ctor(const fn_call& fn);
void as_global_textformat_ctor(const fn_call& fn);
as_object* selection_init(player* p);
as_object* key_init(player* p);

// The other global natives and class initialisers that the player's global object lists.
// Each is defined by the subsystem that builds it; until then its address is null and the
// global object has no such member.
void as_global_trace(const fn_call& fn) __attribute__((weak));
void as_global_color_ctor(const fn_call& fn) __attribute__((weak));
as_object* flash_init(player* p) __attribute__((weak));
// The text-field entries of the built-in method tables ("setTextFormat", "getTextFormat").
void edit_text_methods_init();

}  // namespace swfcore
