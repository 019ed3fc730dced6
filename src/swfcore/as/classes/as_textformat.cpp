#include "swfcore/as/classes/as_textformat.h"

#include "base/bx_assert.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/global_ctors.h"

namespace swfcore {

const char* const as_global_textformat_ctor_paramnames[kTextFormatParamCount] = {
    "font", "size",   "color", "bold",       "italic",      "underline", "url",
    "target", "align", "leftMargin", "rightMargin", "indent", "leading"};

// Each given argument, unconverted, becomes the member its position names; past the
// thirteenth they are ignored.
void as_global_textformat_ctor(const fn_call& fn) {
  as_textformat* format = new (swf::MEMHINT_DEFAULT) as_textformat(fn.get_player());
  BX_ASSERT(fn.nargs <= kTextFormatParamCount);
  const int count = fn.nargs < kTextFormatParamCount ? fn.nargs : kTextFormatParamCount;
  for (int i = 0; i < count; ++i)
    format->set_member(bx_stringi(as_global_textformat_ctor_paramnames[i]), fn.arg(i));
  fn.result->set_as_object(format);
}

}  // namespace swfcore
