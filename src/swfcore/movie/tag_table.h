// Which SWF tag numbers the player understands, and which loader reads each: one table of
// the 57 numbers. Loaders of definitions that other layers make (fonts, texts,
// ActionScript 3 code) are filled in by those layers; until then their entries hold
// no loader, are not registered, and the tag walkers skip such tags with a line.
#pragma once

#include "swfcore/tag_loaders.h"

namespace swfcore {

struct tag_table_entry {
  int tag_type;
  loader_function loader;  // null: not built in this player yet
};

// The table, in tag order; count receives its length (57).
const tag_table_entry* get_tag_table(int* count);

// Fills the registry unless it already holds a loader.
void ensure_loaders_registered();

void end_loader(stream* in, int tag_type, movie_definition_sub* m);
void null_loader(stream* in, int tag_type, movie_definition_sub* m);

void set_verbose_dlist(bool on);
bool get_verbose_dlist();
bool get_verbose_debug();

}  // namespace swfcore
