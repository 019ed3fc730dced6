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

// The names by their case-insensitive hash, open addressing over 128 slots: the lookup of
// every member read on a display object, so it walks a flat table of cached hashes.
struct code_table {
  static const int kSlots = 128;
  bx_stringi names[AS_STANDARD_MEMBER_COUNT];
  int hashes[kSlots];
  int codes[kSlots];  // -1: empty

  code_table() {
    for (int i = 0; i < kSlots; ++i) codes[i] = -1;
    for (int code = 0; code < AS_STANDARD_MEMBER_COUNT; ++code) {
      names[code] = kNames[code];
      const int h = names[code].get_hashi();
      int slot = h & (kSlots - 1);
      while (codes[slot] >= 0) slot = (slot + 1) & (kSlots - 1);
      hashes[slot] = h;
      codes[slot] = code;
    }
  }
};

const code_table& codes() {
  static const code_table table;
  return table;
}

}  // namespace

stringi_hash<int>* get_standard_property_map() {
  if (!s_map) s_map = new (swf::MEMHINT_DEFAULT) stringi_hash<int>;
  if (s_map->size() == 0) {
    s_map->set_raw_capacity(69);
    for (int i = 0; i < AS_STANDARD_MEMBER_COUNT; ++i) s_map->add(bx_stringi(kNames[i]), i);
  }
  return s_map;
}

// The table's search for a name without a tag yet; it tags the name with the answer.
as_standard_member find_standard_member(const bx_stringi& name) {
  static_assert(AS_STANDARD_MEMBER_COUNT + 2 <= 127, "a code fits the tag");
  const int tag = name.lookup_tag();
  if (tag > 0) return tag == 1 ? M_INVALID_MEMBER : static_cast<as_standard_member>(tag - 2);
  const code_table& table = codes();
  const int h = name.get_hashi();
  for (int slot = h & (code_table::kSlots - 1); table.codes[slot] >= 0; slot = (slot + 1) & (code_table::kSlots - 1)) {
    const int code = table.codes[slot];
    if (table.hashes[slot] == h && bx_string::equal_ignoring_case(name, table.names[code])) {
      name.set_lookup_tag(code + 2);
      return static_cast<as_standard_member>(code);
    }
  }
  name.set_lookup_tag(1);
  return M_INVALID_MEMBER;
}

void clear_standard_property_map() {
  delete s_map;
  s_map = nullptr;
}

}  // namespace swfcore
