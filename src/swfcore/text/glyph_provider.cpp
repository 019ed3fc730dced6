/*
 * Finds font files, opens them as FreeType faces and turns characters into images with placement
 * and advance. A lookup goes from name and style to a face, then from code and size to a glyph
 * entity stored in that face, so each combination is measured once while the face lives. With a
 * glyph cache, only metrics are computed here and the shared texture is returned; without one,
 * each glyph gets its own texture. The provider owns the library and its references to the faces,
 * and faces must go before the library. The outline callbacks replay FreeType outlines onto a
 * canvas.
 */
#include "swfcore/text/glyph_provider.h"

#include <cstdio>
#include <cstring>

#include "base/bx_assert.h"
#include "base/bx_file.h"
#include "base/bx_log.h"
#include "base/image.h"
#include "base/membuf.h"
#include "swfcore/shape/canvas.h"
#include "swfcore/render.h"
#include "swfcore/text/font_file.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/texture_cache.h"

namespace swfcore {

namespace {

const char kAssertFile[] = "src/swfcore/swfcore_freetype";

// FreeType reads a file-backed face through the player's file callbacks.
unsigned long read_stream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  bx_file* file = static_cast<bx_file*>(stream->descriptor.pointer);
  // FreeType calls with a count of 0 just to seek and takes a non-zero answer as failure. For a
  // real read the answer is the number of bytes, so 0 is the failure. That is why both error exits
  // depend on count.
  if (!file || offset > 0x7FFFFFFFul) return count == 0 ? 1 : 0;
  if (file->set_position(static_cast<int>(offset)) != 0 || file->get_position() != static_cast<int>(offset))
    return count == 0 ? 1 : 0;
  if (count == 0) return 0;
  unsigned long done = 0;
  // The file interface takes int sizes, so large requests are split into chunks. A short read ends
  // the loop, and the smaller total tells FreeType that data is missing.
  while (done < count) {
    const unsigned long chunk = count - done > 0x10000000ul ? 0x10000000ul : count - done;
    const int got = file->read_bytes(buffer + done, static_cast<int>(chunk));
    if (got <= 0) break;
    done += static_cast<unsigned long>(got);
  }
  return done;
}

// The entity closes its file itself, after the face.
void close_stream(FT_Stream) {}

// Leaves the file at its start, which the whole-file read in open_memory_face relies on.
int file_size(bx_file* file) {
  file->go_to_end();
  const int size = file->get_position();
  file->set_position(0);
  return size;
}

}  // namespace

// Takes ownership of the face, the file data, the file and the stream record. Either the data or
// the file and stream pair is set, depending on how the face was opened.
face_entity::face_entity(const bx_string& name, FT_Face face, membuf* file_data, bx_file* file, FT_Stream stream)
    : m_name(name), m_file_data(file_data), m_face(face), m_file(file), m_stream(stream),
      m_serial(next_glyph_source_serial()) {}

face_entity::~face_entity() {
  // The face goes first because it may still use the memory buffer or the stream, which are
  // released below.
  if (m_face) FT_Done_Face(m_face);
  m_face = nullptr;
  for (auto it = m_glyph_entities.begin(); !it.at_end(); ++it) delete it->second;
  m_glyph_entities.clear();
  delete m_file_data;
  m_file_data = nullptr;
  delete m_file;
  m_file = nullptr;
  if (m_stream) free_internal(m_stream, sizeof(FT_StreamRec));
  m_stream = nullptr;
}

glyph_provider::glyph_provider(int width, int height, bool keep_in_memory, float scale)
    : m_lib(nullptr), m_scale(scale), m_keep_in_memory(keep_in_memory), m_glyph_cache(nullptr) {
  const FT_Error error = FT_Init_FreeType(&m_lib);
  if (error) {
    // The player goes on without device fonts rather than ending the process.
    log_error("can't init FreeType!  error = %d\n", error);
    m_lib = nullptr;
  }
  // Without a positive width and height there is no shared texture, and m_glyph_cache stays null.
  // The other methods use that null to choose between the two ways of storing glyphs.
  if (width > 0 && height > 0) m_glyph_cache = new (swf::MEMHINT_DEFAULT) glyph_texture_cache(width, height, this);
}

glyph_provider::~glyph_provider() {
  // Faces are released before FT_Done_FreeType, which destroys every face still open; an entity
  // freed after it would finish its face a second time.
  m_face_entities.clear();
  if (m_glyph_cache) {
    m_glyph_cache->reset();
    delete m_glyph_cache;
    m_glyph_cache = nullptr;
  }
  if (m_lib) {
    const FT_Error error = FT_Done_FreeType(m_lib);
    if (error) std::fprintf(stderr, "can't close FreeType!  error = %d\n", error);
    m_lib = nullptr;
  }
  m_canvas = nullptr;
}

// Also forgets the names that had no file, so they are looked up again. Plain face pointers handed
// out earlier may dangle after this call.
void glyph_provider::clear_fonts() {
  m_face_entities.clear();
  if (m_glyph_cache) m_glyph_cache->reset();
}

bool get_fontfile(const char* name, bx_string* path, bool bold, bool italic) {
  if (!name) return false;
  char buffer[FONTFILE_PATH_SIZE];
  if (ask_game_fontfile(name, bold, italic, buffer)) {
    *path = buffer;
    return true;
  }
  // Without an answer from the game, only names containing this text get a file. The style adds a
  // suffix: bold and italic together end in timesbi.ttf.
  if (!std::strstr(name, "Times New Roman")) return false;
  *path = "/usr/share/fonts/truetype/times";
  if (bold && italic)
    *path += "bi";
  else if (bold)
    *path += "b";
  else if (italic)
    *path += "i";
  *path += ".ttf";
  return true;
}

face_entity* glyph_provider::get_face_entity(const bx_string& name, bool bold, bool italic) {
  if (!m_lib) return nullptr;
  // The style is part of the key, so a name Foo in bold italic is stored as FooBI.
  m_face_key = name;
  if (bold) m_face_key += "B";
  if (italic) m_face_key += "I";
  smart_ptr<face_entity> found;
  // A hit can be null: that is a remembered miss.
  if (m_face_entities.get(m_face_key, &found)) return found.get_ptr();
  bx_string path;
  if (!get_fontfile(name.c_str(), &path, bold, italic)) {
    log_error("can't find font file '%s'\n", name.c_str());
    // Storing the miss keeps later calls from asking for the file and logging again. A file that
    // was found but fails to open is not stored, so each call tries it again.
    m_face_entities.set(m_face_key, smart_ptr<face_entity>());
    return nullptr;
  }
  for (auto it = m_face_entities.begin(); !it.at_end(); ++it) {
    // An entity's m_name holds the file path, not the font name. Names or styles that lead to the
    // same file share one face and its measured glyphs.
    if (it->second && it->second->m_name == path) {
      face_entity* shared = it->second.get_ptr();
      m_face_entities.set(m_face_key, shared);
      return shared;
    }
  }
  face_entity* opened = open_face(path);
  if (!opened) {
    log_error("some error opening font '%s'\n", path.c_str());
    return nullptr;
  }
  // The new face has no owner until this line, where the table's counted reference takes it.
  m_face_entities.set(m_face_key, opened);
  return opened;
}

face_entity* glyph_provider::open_face(const bx_string& path) {
  return m_keep_in_memory ? open_memory_face(path) : open_stream_face(path);
}

face_entity* glyph_provider::open_memory_face(const bx_string& path) {
  bx_file file(path.c_str(), "rb");
  if (!file.is_open()) return nullptr;
  const int size = file_size(&file);
  if (size <= 0) return nullptr;
  membuf* bytes = new (swf::MEMHINT_DEFAULT) membuf();
  FT_Face face = nullptr;
  // The checks run in this order, so FreeType sees the buffer only once it is completely filled.
  // It does not copy the bytes, so on success the entity must keep them as long as the face.
  if (!bytes->resize(size) || file.read_fully(bytes, size) != size ||
      FT_New_Memory_Face(m_lib, static_cast<const FT_Byte*>(bytes->data()), size, 0, &face) != 0) {
    delete bytes;
    file.close();
    return nullptr;
  }
  file.close();
  return new (swf::MEMHINT_DEFAULT) face_entity(path, face, bytes, nullptr, nullptr);
}

face_entity* glyph_provider::open_stream_face(const bx_string& path) {
  bx_file* file = new (swf::MEMHINT_DEFAULT) bx_file(path.c_str(), "rb");
  const int size = file->is_open() ? file_size(file) : 0;
  if (size <= 0) {
    delete file;
    return nullptr;
  }
  FT_Stream stream = static_cast<FT_Stream>(malloc_internal(sizeof(FT_StreamRec), swf::MEMHINT_DEFAULT));
  if (!stream) {
    delete file;
    return nullptr;
  }
  // FreeType looks at fields not set here, such as the memory base, which must be null for it to
  // use the read callback.
  std::memset(stream, 0, sizeof(*stream));
  stream->size = static_cast<unsigned long>(size);
  stream->descriptor.pointer = file;
  stream->read = read_stream;
  stream->close = close_stream;
  FT_Open_Args args;
  std::memset(&args, 0, sizeof(args));
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  FT_Face face = nullptr;
  if (FT_Open_Face(m_lib, &args, 0, &face) != 0) {
    // The close callback frees nothing, so even if FreeType closes the stream on failure, the
    // record and the file are released just once, here.
    free_internal(stream, sizeof(FT_StreamRec));
    delete file;
    return nullptr;
  }
  return new (swf::MEMHINT_DEFAULT) face_entity(path, face, nullptr, file, stream);
}

// Compares addresses only and does not look into the given pointer, so it can be asked about a
// face that no longer exists.
face_entity* glyph_provider::find_face_entity(const void* entity) const {
  if (!entity) return nullptr;
  for (auto it = m_face_entities.begin(); !it.at_end(); ++it)
    if (it->second.get_ptr() == entity) return it->second.get_ptr();
  return nullptr;
}

int glyph_provider::render_size(int size) const {
  // The upper limit keeps the size within the 16 bits that the glyph key reserves for it.
  if (size <= 0 || size > 0xFFFF) return 0;
  const float scaled = static_cast<float>(size) * m_scale;
  // Written as a negated comparison so that NaN is refused too. Size 24 at scale 1.5 gives 36;
  // size 1 at scale 0.5 gives 0, meaning nothing to draw.
  if (!(scaled >= 1.0f) || scaled > 65535.0f) return 0;
  return static_cast<int>(scaled);
}

bitmap_info* glyph_provider::get_char_image(uint16_t code, const bx_string& name, bool bold, bool italic, int size,
                                            rect* bounds, float* advance) {
  // A size that renders no pixels has no glyph (and no advance to divide by).
  if (render_size(size) == 0) return nullptr;
  face_entity* entity = get_face_entity(name, bold, italic);
  if (!entity) return nullptr;
  // The key uses the requested size, not the scaled one.
  const int key = glyph_entity_key(code, size);
  glyph_entity* placed = nullptr;
  if (!entity->m_glyph_entities.get(key, &placed) || !placed) {
    FT_Face face = entity->m_face;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(render_size(size))) != 0) return nullptr;
    // With the shared cache only the metrics are needed at this point, so the glyph is loaded
    // without rendering. Otherwise it is rendered now, because its bitmap is copied below. A
    // failure stores nothing, so the next call tries again.
    if (FT_Load_Char(face, code, m_glyph_cache ? FT_LOAD_DEFAULT : FT_LOAD_RENDER) != 0) return nullptr;
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    const long W = m.width, H = m.height;
    placed = new (swf::MEMHINT_DEFAULT) glyph_entity();
    rect& b = placed->m_bounds;
    if (m_glyph_cache) {
      // Metrics come in 1/64 pixel: a width of 700 is 10 whole pixels, and the 1 added covers the
      // remainder.
      int w = static_cast<int>(W / 64 + 1), h = static_cast<int>(H / 64 + 1);
      texture_cache::get_region_size_requirement(w, h);
      // The bounds are fractions of the region size left in w and h by the call above. Ten pixels
      // in a region 16 wide give 0.625.
      b.m_x_max = static_cast<float>(W / 64) / static_cast<float>(w);
      b.m_y_max = static_cast<float>(H / 64) / static_cast<float>(h);
    } else {
      image_alpha* image = draw_bitmap(face->glyph->bitmap);
      placed->m_bitmap = render::create_bitmap_info_alpha(image->m_width, image->m_height, image->m_data);
      delete image;
      const int tw = placed->m_bitmap->get_width(), th = placed->m_bitmap->get_height();
      // The texture is padded beyond the glyph, so the fraction tells how much of it the glyph
      // really covers.
      b.m_x_max = tw > 0 ? static_cast<float>(face->glyph->bitmap.width) / static_cast<float>(tw) : 0.0f;
      b.m_y_max = th > 0 ? static_cast<float>(face->glyph->bitmap.rows) / static_cast<float>(th) : 0.0f;
    }
    const float x_min = W > 0 ? static_cast<float>(m.horiBearingX) / static_cast<float>(W) : 0.0f;
    const float y_min = H > 0 ? static_cast<float>(m.horiBearingY) / static_cast<float>(H) : 0.0f;
    // The bearing is first a fraction of the glyph, then of the cell. A bearing of 64 on a width
    // of 640 is 0.1; times 0.625 it gives -0.0625, one pixel of 16 to the left.
    b.m_x_min = -(x_min * b.m_x_max);
    b.m_y_min = y_min * b.m_y_max;
    // Gives the advance in 1024ths of the requested size. At size 16, an advance of 10 pixels
    // arrives as 640 and stays 640, which is 10/16 of 1024.
    placed->m_advance = (16.0f / static_cast<float>(size)) * static_cast<float>(m.horiAdvance);
    // From here the face entity owns the record and deletes it in its destructor.
    entity->m_glyph_entities.set(key, placed);
  }
  if (bounds) *bounds = placed->m_bounds;
  if (advance) *advance = placed->m_advance;
  return m_glyph_cache ? m_glyph_cache->get_bitmap() : placed->m_bitmap.get_ptr();
}

// Copies a FreeType bitmap into the top left of a zeroed image whose sides are powers of two, at
// least 4 by 1. A pitch of 13 with 9 rows gives 16 by 16. The caller deletes the image, which has
// no data when its allocation failed.
image_alpha* glyph_provider::draw_bitmap(const FT_Bitmap& bitmap) {
  const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  const int rows = static_cast<int>(bitmap.rows);
  int width = 4, height = 1;
  while (width < pitch) width *= 2;
  while (height < rows) height *= 2;
  image_alpha* image = create_alpha(width, height);
  if (!image->m_data) return image;
  std::memset(image->m_data, 0, static_cast<size_t>(image->m_pitch) * height);
  const int bytes = static_cast<int>(bitmap.width) < pitch ? static_cast<int>(bitmap.width) : pitch;
  for (int y = 0; y < rows && bitmap.buffer; ++y) {
    // A negative pitch means that the rows are stored bottom-up, so the top output row is taken
    // from the last stored one.
    const unsigned char* from = bitmap.pitch < 0 ? bitmap.buffer + static_cast<size_t>(rows - 1 - y) * pitch
                                                 : bitmap.buffer + static_cast<size_t>(y) * pitch;
    std::memcpy(image->m_data + static_cast<size_t>(y) * image->m_pitch, from, static_cast<size_t>(bytes));
  }
  return image;
}

shape_character_def* glyph_provider::get_char_def(uint16_t, const char*, bool, bool, int, rect*, float*) {
  assert_failed(kAssertFile, "get_char_def", 472);
  return nullptr;
}

namespace {

// Font outlines have y pointing up and the canvas has it pointing down, hence the sign change on
// y.
void outline_point(const glyph_provider* provider, const FT_Vector* p, float* x, float* y) {
  *x = static_cast<float>(p->x) * provider->m_scale;
  *y = -static_cast<float>(p->y) * provider->m_scale;
}

canvas* outline_canvas(glyph_provider* provider) { return provider->m_canvas.operator->(); }

}  // namespace

// The user pointer must be the provider itself. The four callbacks answer 0 so that FreeType goes
// on with the outline; without a canvas the segment is simply dropped.
int glyph_provider::move_to_callback(const FT_Vector* to, void* user) {
  glyph_provider* provider = static_cast<glyph_provider*>(user);
  float x, y;
  outline_point(provider, to, &x, &y);
  if (canvas* c = outline_canvas(provider)) c->move_to(x, y);
  return 0;
}

int glyph_provider::line_to_callback(const FT_Vector* to, void* user) {
  glyph_provider* provider = static_cast<glyph_provider*>(user);
  float x, y;
  outline_point(provider, to, &x, &y);
  if (canvas* c = outline_canvas(provider)) c->line_to(x, y);
  return 0;
}

int glyph_provider::conic_to_callback(const FT_Vector* control, const FT_Vector* to, void* user) {
  glyph_provider* provider = static_cast<glyph_provider*>(user);
  float cx, cy, x, y;
  outline_point(provider, control, &cx, &cy);
  outline_point(provider, to, &x, &y);
  if (canvas* c = outline_canvas(provider)) c->curve_to(cx, cy, x, y);
  return 0;
}

int glyph_provider::cubic_to_callback(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to,
                                      void* user) {
  glyph_provider* provider = static_cast<glyph_provider*>(user);
  // One quadratic through the midpoint of the two controls.
  const double mx = (static_cast<double>(control1->x) + control2->x) / 2.0;
  // Controls (0, 100) and (50, 200) merge into (25, 150), which becomes (25, -150) on the canvas
  // at scale 1. The end point stays exact, so neighbouring segments still join, while the curve
  // between is an approximation.
  const double my = (static_cast<double>(control1->y) + control2->y) / 2.0;
  float cx = static_cast<float>(mx * provider->m_scale), cy = static_cast<float>(-my * provider->m_scale);
  float x, y;
  outline_point(provider, to, &x, &y);
  if (canvas* c = outline_canvas(provider)) c->curve_to(cx, cy, x, y);
  return 0;
}

}  // namespace swfcore
