// The methods every script object answers, found through the Object built-ins (kind 0)
// before an object's own members, so no member of the same name replaces them. Names are
// the argument's own text for a string argument and "" for any other value.
//
//   o.addProperty("x", getter, setter);   o.watch("x", callback, data);   o.unwatch("x");
//   o.hasOwnProperty("X");                 Object.registerClass("exported", Ctor);
#pragma once

#include "swfcore/as/as_environment.h"

namespace swfcore {

// Exactly 3 arguments: name, getter, setter; stores a property without enumeration.
void as_object_addproperty(const fn_call& fn);
// At least 2: name, callback, optional user data; the object's own watch answers.
void as_object_watch(const fn_call& fn);
// Exactly 1: name.
void as_object_unwatch(const fn_call& fn);
// Exactly 1: name, looked up in the own member table only, ignoring case.
void as_object_hasownproperty(const fn_call& fn);
// Exactly 2: export name, constructor function of the exported definition's instances.
void as_object_registerclass(const fn_call& fn);
// Registers no listener and leaves the result as it was.
void as_object_add_event_listener(const fn_call& fn);
// Lists the this object (registered in no table).
void as_object_dump(const fn_call& fn);

}  // namespace swfcore
