/*
 * Turns a classic property number into its member name and then uses the object's ordinary
 * get_member and set_member, so a numbered access and an access by that name reach the same
 * member.
 */
#include "swfcore/as/property_numbers.h"

#include "base/bx_log.h"
#include "swfcore/as/as_object.h"

namespace swfcore {

namespace {

const bx_stringi s_property_names[PROPERTY_NUMBER_COUNT] = {
    "_x",         "_y",          "_xscale",      "_yscale", "_currentframe", "_totalframes",
    "_alpha",     "_visible",    "_width",       "_height", "_rotation",     "_target",
    "_framesloaded", "_name",    "_droptarget",  "_url",    "_highquality",  "_focusrect",
    "_soundbuftime", "@@ mystery", "_xmouse",    "_ymouse"};

// The unsigned cast folds both bounds into one test: -1 becomes 4294967295, which is not below 22,
// so negative numbers are refused as well.
bool valid(int prop_number) { return static_cast<unsigned>(prop_number) < PROPERTY_NUMBER_COUNT; }

}  // namespace

const bx_stringi* get_property_name(int prop_number) {
  return valid(prop_number) ? &s_property_names[prop_number] : nullptr;
}

as_value get_property(as_object* obj, int prop_number) {
  if (!valid(prop_number)) {
    log_error("error: invalid property query, property number %d\n", prop_number);
    return as_value();
  }
  as_value val;
  if (!obj->get_member(s_property_names[prop_number], &val)) return as_value();
  return val;
}

void set_property(as_object* obj, int prop_number, const as_value& val) {
  if (!valid(prop_number)) {
    log_error("error: invalid set_property, property number %d\n", prop_number);
    return;
  }
  obj->set_member(s_property_names[prop_number], val);
}

}  // namespace swfcore
