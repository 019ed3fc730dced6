// The script's TextFormat: a plain bundle of text-format values kept as ordinary members.
// Text fields make one in getTextFormat and accept only this class in setTextFormat.
//
//   var f = new TextFormat("Bitstream Vera Sans", 12);   // f.font, f.size; f.color undefined
#pragma once

#include "swfcore/as/as_object.h"

namespace swfcore {

class as_textformat : public as_object {
 public:
  static constexpr int class_id = AS_TEXTFORMAT;
  explicit as_textformat(player* owner) : as_object(owner) {}
  ~as_textformat() override {}
  bool is(int id) const override { return id == AS_TEXTFORMAT || id == AS_OBJECT; }
};

// The constructor's positional parameter names, in their order.
constexpr int kTextFormatParamCount = 13;
extern const char* const as_global_textformat_ctor_paramnames[kTextFormatParamCount];

}  // namespace swfcore
