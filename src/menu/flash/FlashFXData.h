// The value a movie passes with a "setGameData" or "getGameData" title: normally an object
// whose members are named after the Flash data base's labels. An item binds a member name
// to the data; assigning to it sets that member when the data holds an object:
//
//   swfcore::FlashFXData data;  data.value = fn.arg(1);
//   data["sound_master_lvl"] = swfcore::as_value(70);
//   swfcore::as_value click = data.Get("buttonClick");     // undefined without an object
#pragma once

#include "swfcore/as/as_object.h"
#include "swfcore/as/as_value.h"

namespace swfcore {

struct FlashFXData {
  as_value value;

  class Item {
   public:
    Item(FlashFXData& data, const bx_stringi& name) : m_data(data), m_name(name) {}
    Item& operator=(const as_value& v) {
      if (as_object* object = m_data.value.to_object()) object->set_member(m_name, v);
      return *this;
    }

   private:
    FlashFXData& m_data;
    const bx_stringi& m_name;
  };

  Item operator[](const bx_stringi& name) { return Item(*this, name); }
  // The member of that name, undefined when the data holds no object or lacks it.
  as_value Get(const bx_stringi& name) const {
    as_value member;
    if (as_object* object = value.to_object()) object->get_member(name, &member);
    return member;
  }
};

}  // namespace swfcore
