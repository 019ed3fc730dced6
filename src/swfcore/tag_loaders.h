// The process-wide registry from SWF tag type to the function that loads it. It is filled
// once before the first movie is read (ensure_loaders_registered), only read afterwards, and
// emptied when the Flash player shuts down.
#pragma once

namespace swfcore {

class movie_definition_sub;
class stream;

// Reads the body of the open tag into the definition.
typedef void (*loader_function)(stream* in, int tag_type, movie_definition_sub* m);

// A second registration of a type or a null loader is a fault, logged; the pair is added
// anyway and lookups find the newest.
void register_tag_loader(int tag_type, loader_function loader);
bool get_tag_loader(int tag_type, loader_function* out);
// Sizes the registry for the loaders and answers whether it holds any.
bool is_tag_loaders_initialized();
// Empties the registry and frees its table.
void clears_tag_loaders();

}  // namespace swfcore
