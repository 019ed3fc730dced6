/*
 * Samples the clock once when a Date is made and answers every getter from that stored number.
 * Each getter native is a thin wrapper that hands a bx_timer conversion function to one of two
 * helpers, which check this, apply the function to the stored time and return the answer as a
 * double. Nothing is cached between calls.
 */
#include "swfcore/as/classes/as_date.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "base/bx_timer.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/global_ctors.h"

namespace swfcore {

namespace {

// A getter on a this that is not a Date asserts and leaves the result undefined.
void read_date(const fn_call& fn, uint64_t (*field)(uint64_t)) {
  as_date* date = cast_to<as_date>(fn.this_ptr);
  BX_ASSERT(date);
  if (date) fn.result->set_double(static_cast<double>(field(date->get_time())));
}

// The counterpart of read_date for conversion functions that return int; the two function pointer
// types differ, so one helper can't take both.
void read_int_field(const fn_call& fn, int (*field)(uint64_t)) {
  as_date* date = cast_to<as_date>(fn.this_ptr);
  BX_ASSERT(date);
  if (date) fn.result->set_double(field(date->get_time()));
}

}  // namespace

// The time is taken in the initializer list, before any argument is looked at, so arguments have
// no influence on it.
as_date::as_date(const fn_call& fn) : as_object(fn.get_player()), m_time(bx_timer::get_systime()) {
  if (fn.nargs > 0) log_error("Additional parameters are not supported yet\n");
  builtin_native(this, "getDate", &as_date_getdate);
  builtin_native(this, "getDay", &as_date_getday);
  builtin_native(this, "getFullYear", &as_date_getfullyear);
  builtin_native(this, "getHours", &as_date_gethours);
  builtin_native(this, "getMilliseconds", &as_date_getmilli);
  builtin_native(this, "getMinutes", &as_date_getminutes);
  builtin_native(this, "getMonth", &as_date_getmonth);
  builtin_native(this, "getSeconds", &as_date_getseconds);
  builtin_native(this, "getTime", &as_date_gettime);
  builtin_native(this, "getYear", &as_date_getyear);
}

void as_global_date_ctor(const fn_call& fn) {
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_date(fn));
}

void as_date_getdate(const fn_call& fn) { read_int_field(fn, &bx_timer::get_date); }
void as_date_getday(const fn_call& fn) { read_int_field(fn, &bx_timer::get_day); }
void as_date_getfullyear(const fn_call& fn) { read_int_field(fn, &bx_timer::get_fullyear); }
void as_date_gethours(const fn_call& fn) { read_int_field(fn, &bx_timer::get_hours); }
void as_date_getminutes(const fn_call& fn) { read_int_field(fn, &bx_timer::get_minutes); }
void as_date_getmonth(const fn_call& fn) { read_int_field(fn, &bx_timer::get_month); }
void as_date_getseconds(const fn_call& fn) { read_int_field(fn, &bx_timer::get_seconds); }
void as_date_getyear(const fn_call& fn) { read_int_field(fn, &bx_timer::get_year); }
void as_date_getmilli(const fn_call& fn) { read_date(fn, &bx_timer::get_milli); }
// Needs the 64-bit helper: 1,700,000,000 seconds become 1,700,000,000,000, too large for 32 bits
// but still exact in a double.
void as_date_gettime(const fn_call& fn) { read_date(fn, &bx_timer::get_time); }

}  // namespace swfcore
