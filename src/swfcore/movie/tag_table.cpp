/*
 * Binds SWF tag numbers to loader functions and copies that binding into the registry on demand.
 * ensure_loaders_registered walks the constant table once and hands each filled entry to
 * register_tag_loader; nothing here parses a tag. The file also defines the two loaders that do
 * nothing and keeps the display list logging switch.
 */
#include "swfcore/movie/tag_table.h"

#include "swfcore/movie/abc_def.h"
#include "swfcore/movie/bitmap_loaders.h"
#include "swfcore/movie/button_character_def.h"
#include "swfcore/movie/do_action.h"
#include "swfcore/sound_handler.h"
#include "swfcore/shape/morph2_character_def.h"
#include "swfcore/movie/movie_info_loaders.h"
#include "swfcore/movie/place_object_2.h"
#include "swfcore/shape/shape_loaders.h"
#include "swfcore/movie/sprite_definition.h"
#include "swfcore/text/text_loaders.h"

namespace swfcore {

namespace {

bool s_verbose_dlist = false;
// Constant, with no setter: get_verbose_debug answers false until this line is changed.
const bool s_verbose_debug = false;

// Several numbers may share one loader, which receives the tag number as its second argument: 2,
// 22, 32 and 83 all reach define_shape_loader. Registration goes by tag_type, not by position in
// the table.
const tag_table_entry s_tag_table[] = {
    {0, &end_loader},
    {2, &define_shape_loader},
    {4, &place_object_2_loader},
    {5, &remove_object_2_loader},
    {6, &define_bits_jpeg_loader},
    {7, &define_button_loader},
    {8, &jpeg_tables_loader},
    {9, &set_background_color_loader},
    {10, &define_font_loader},
    {11, &define_text_loader},
    {12, &do_action_loader},
    {13, &define_font_info_loader},
    {14, &define_sound_loader},
    {15, &start_sound_loader},
    {17, &define_button_sound_loader},
    {18, &sound_stream_head_loader},
    {19, &sound_stream_block_loader},
    {20, &define_bits_lossless_2_loader},
    {21, &define_bits_jpeg2_loader},
    {22, &define_shape_loader},
    {24, &null_loader},
    {26, &place_object_2_loader},
    {28, &remove_object_2_loader},
    {32, &define_shape_loader},
    {33, &define_text_loader},
    {34, &define_button_loader},
    {35, &define_bits_jpeg3_loader},
    {36, &define_bits_lossless_2_loader},
    {37, &define_edit_text_loader},
    {39, &sprite_loader},
    {43, &frame_label_loader},
    {45, &sound_stream_head_loader},
    {46, &define_shape_morph_loader},
    {48, &define_font_loader},
    {56, &export_loader},
    {57, &import_loader},
    {58, &define_enable_debugger_loader},
    {59, &do_init_action_loader},
    {60, &define_video_loader},
    {61, &video_loader},
    {62, &define_font_info_loader},
    {63, &define_debug_id_loader},
    {64, &define_enable_debugger_loader},
    {66, &define_tabindex_loader},
    {69, &define_file_attribute_loader},
    {70, &place_object_2_loader},
    {73, &define_font_alignzones},
    {74, &define_csm_textsetting_loader},
    {75, &define_font_loader},
    {76, &symbol_class_loader},
    {77, &define_metadata_loader},
    {82, &define_abc_loader},  // DoABC
    {83, &define_shape_loader},
    {84, &define_shape_morph_loader},
    {86, &define_scene_loader},
    {88, nullptr},  // DefineFontName
    {200, &define_native_image_loader},  // native image
};

}  // namespace

const tag_table_entry* get_tag_table(int* count) {
  // The length is computed from the array, so a new row is counted without further change. A
  // caller that needs only the table may pass null.
  if (count) *count = static_cast<int>(sizeof(s_tag_table) / sizeof(s_tag_table[0]));
  return s_tag_table;
}

void ensure_loaders_registered() {
  // All or nothing: once the registry reports itself initialized, no row of the table is
  // registered, so loaders already there are not replaced.
  if (is_tag_loaders_initialized()) return;
  int count = 0;
  const tag_table_entry* table = get_tag_table(&count);
  for (int i = 0; i < count; ++i) {
    // A row without a loader, such as 88, is left out of the registry instead of being stored as
    // null.
    if (table[i].loader) register_tag_loader(table[i].tag_type, table[i].loader);
  }
}

void end_loader(stream*, int, movie_definition_sub*) {}

// Tag 24 is bound to this empty function, so it counts as a known tag whose content is ignored,
// unlike a row with no loader.
void null_loader(stream*, int, movie_definition_sub*) {}

void set_verbose_dlist(bool on) { s_verbose_dlist = on; }
bool get_verbose_dlist() { return s_verbose_dlist; }
bool get_verbose_debug() { return s_verbose_debug; }

}  // namespace swfcore
