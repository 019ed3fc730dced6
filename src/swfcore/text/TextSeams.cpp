/*
 * Keeps the installed maker as a borrowed pointer and answers with a neutral static one while that
 * pointer is null.
 */
#include "swfcore/text/TextSeams.h"

namespace seam {

namespace {
TextFieldMaker* s_text_fields = nullptr;
}  // namespace

TextFieldMaker& TextFields() {
  static TextFieldMaker neutral;
  return s_text_fields ? *s_text_fields : neutral;
}

void SetTextFields(TextFieldMaker* maker) { s_text_fields = maker; }

}  // namespace seam
