// A Date: the whole seconds of the clock when it was made, read back through ten getters
// in the local time zone in force at each call. No setters, no parsing, no arguments.
//
//   var d = new Date();  d.getHours();   // follows a zone change between two calls
//   d.getTime()                          // the stored seconds times 1000
#pragma once

#include <cstdint>

#include "swfcore/as/as_object.h"

namespace swfcore {

class as_date : public as_object {
 public:
  static constexpr int class_id = AS_DATE;

  // Reads the clock and installs the ten getters as the object's own hidden members;
  // constructor arguments are reported and ignored.
  explicit as_date(const fn_call& fn);

  bool is(int id) const override { return id == AS_DATE || id == AS_OBJECT; }
  uint64_t get_time() const { return m_time; }

 private:
  uint64_t m_time;
};

void as_date_getdate(const fn_call& fn);
void as_date_getday(const fn_call& fn);
void as_date_getfullyear(const fn_call& fn);
void as_date_gethours(const fn_call& fn);
void as_date_getmilli(const fn_call& fn);
void as_date_getminutes(const fn_call& fn);
void as_date_getmonth(const fn_call& fn);
void as_date_getseconds(const fn_call& fn);
void as_date_gettime(const fn_call& fn);
void as_date_getyear(const fn_call& fn);

}  // namespace swfcore
