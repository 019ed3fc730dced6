#include "swfcore/standard_member.h"

namespace swfcore {

namespace {

const char* const kNames[AS_STANDARD_MEMBER_COUNT] = {
    "_x", "_y", "_xscale", "_yscale", "_currentframe", "_totalframes", "_alpha", "_visible", "_width",
    "_height", "_rotation", "_target", "_framesloaded", "_name", "_droptarget", "_url", "_highquality",
    "_focusrect", "_soundbuftime", "_xmouse", "_ymouse", "_parent", "text", "htmlText", "textWidth",
    "textHeight", "textColor", "border", "multiline", "wordWrap", "type", "backgroundColor", "_this",
    "this", "_root", ".", "..", "_level0", "_global", "Stage", "enabled", "transform", "matrix",
    "concatenatedMatrix", "colorTransform", "concatenatedColorTransform"};

stringi_hash<int>* s_map = nullptr;

}  // namespace

stringi_hash<int>* get_standard_property_map() {
  if (!s_map) s_map = new (swf::MEMHINT_DEFAULT) stringi_hash<int>;
  if (s_map->size() == 0) {
    s_map->set_raw_capacity(69);
    for (int i = 0; i < AS_STANDARD_MEMBER_COUNT; ++i) s_map->add(bx_stringi(kNames[i]), i);
  }
  return s_map;
}

as_standard_member get_standard_member(const bx_stringi& name) {
  int code = M_INVALID_MEMBER;
  if (get_standard_property_map()->get(name, &code)) return static_cast<as_standard_member>(code);
  return M_INVALID_MEMBER;
}

void clear_standard_property_map() {
  delete s_map;
  s_map = nullptr;
}

}  // namespace swfcore
