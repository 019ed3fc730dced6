// Loaders of the tags that export and import symbols, name scenes and classes, and carry
// movie information (file attributes, metadata, debugger, debug id, tab order, video, stream
// sound headers and blocks).
#pragma once

namespace swfcore {

class movie_definition_sub;
class stream;

void export_loader(stream* in, int tag_type, movie_definition_sub* m);
void import_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_scene_loader(stream* in, int tag_type, movie_definition_sub* m);
void symbol_class_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_file_attribute_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_metadata_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_enable_debugger_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_debug_id_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_csm_textsetting_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_tabindex_loader(stream* in, int tag_type, movie_definition_sub* m);
void define_video_loader(stream* in, int tag_type, movie_definition_sub* m);
void video_loader(stream* in, int tag_type, movie_definition_sub* m);
void sound_stream_head_loader(stream* in, int tag_type, movie_definition_sub* m);
void sound_stream_block_loader(stream* in, int tag_type, movie_definition_sub* m);

// Whether an import may open the URL: relative, and never above the data folder.
bool is_safe_import_url(const char* url);
// Whether a segment of the path (between '/' or '\\' separators) is "..".
bool has_parent_segment(const char* path);

}  // namespace swfcore
