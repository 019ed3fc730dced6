/*
 * Decodes JPEG data held wholly in memory into R8G8B8 images and compresses images to a file
 * through a 4096-byte buffer. Loading reads the file into one block and points libjpeg's source at
 * it; writing converts one row at a time while libjpeg calls the destination functions to flush.
 * Both directions share the error callbacks, which log and jump back into the function that called
 * setjmp, where the cleanup sits. The pool functions at the end take libjpeg's memory from the
 * engine and keep two shared counters.
 */
#include "video/image/CImageLoaderJPG.h"

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "memory/Memory.h"
#include "os/Printer.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

// The standard error manager followed by the jump back to the adapter.
struct SErrorManager {
  // Must stay the first member: libjpeg keeps a pointer to it in cinfo->err, and error_exit casts
  // that pointer back to the whole struct to reach Jump.
  jpeg_error_mgr Manager;
  jmp_buf Jump;
};

// Data supplied once the file's bytes are used up: an end-of-image marker.
const JOCTET FakeEndOfImage[2] = {0xFF, JPEG_EOI};

const uint32_t DestinationBufferSize = 4096;

// Manager comes first so that cinfo->dest can be cast back to this struct. It is allocated in the
// compressor's permanent pool, so jpeg_destroy_compress frees it, buffer included.
struct SDestination {
  jpeg_destination_mgr Manager;
  io::IWriteFile* File;
  JOCTET Buffer[DestinationBufferSize];
};

void jpeg_init_destination(j_compress_ptr cinfo) {
  SDestination* d = reinterpret_cast<SDestination*>(cinfo->dest);
  d->Manager.next_output_byte = d->Buffer;
  d->Manager.free_in_buffer = DestinationBufferSize;
}

// libjpeg calls this when the buffer is full. The whole 4096 bytes are written without looking at
// free_in_buffer, which libjpeg does not keep current at this point; a short write takes the error
// jump.
boolean jpeg_empty_output_buffer(j_compress_ptr cinfo) {
  SDestination* d = reinterpret_cast<SDestination*>(cinfo->dest);
  if (d->File->write(d->Buffer, DestinationBufferSize) != int(DestinationBufferSize)) ERREXIT(cinfo, JERR_FILE_WRITE);
  d->Manager.next_output_byte = d->Buffer;
  d->Manager.free_in_buffer = DestinationBufferSize;
  return TRUE;
}

// Runs from jpeg_finish_compress and writes only the filled part: with free_in_buffer at 1000,
// held is 3096. A failure here still jumps, so writeImage returns false.
void jpeg_term_destination(j_compress_ptr cinfo) {
  SDestination* d = reinterpret_cast<SDestination*>(cinfo->dest);
  const uint32_t held = DestinationBufferSize - uint32_t(d->Manager.free_in_buffer);
  if (held && d->File->write(d->Buffer, held) != int(held)) ERREXIT(cinfo, JERR_FILE_WRITE);
}

// Blocks the memory backend below has handed out and not yet taken back, and in all.
std::atomic<uint32_t> LiveBackendBlocks(0);
std::atomic<uint32_t> BackendAllocations(0);

}  // namespace

namespace detail {
uint32_t jpegBackendBlockCount() { return LiveBackendBlocks; }
uint32_t jpegBackendAllocationCount() { return BackendAllocations; }
}  // namespace detail

void CImageLoaderJPG::init_source(j_decompress_ptr) {}

int CImageLoaderJPG::fill_input_buffer(j_decompress_ptr cinfo) {
  // Everything was in memory from the start: the file ends early. An end-of-image marker
  // lets libjpeg finish with what it has (it warns about the premature end).
  WARNMS(cinfo, JWRN_JPEG_EOF);
  cinfo->src->next_input_byte = FakeEndOfImage;
  cinfo->src->bytes_in_buffer = 2;
  // FALSE would mean suspension: jpeg_read_scanlines could then return 0 rows and the loop in
  // loadImage would never end.
  return TRUE;
}

// With 10 bytes left, a skip of 4 leaves 6, while a skip of 25 moves to the end and leaves 0. Zero
// and negative counts do nothing.
void CImageLoaderJPG::skip_input_data(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  if (size_t(count) > src->bytes_in_buffer) {
    // Past the end: nothing is left; the next fill supplies the end marker.
    src->next_input_byte += src->bytes_in_buffer;
    src->bytes_in_buffer = 0;
    return;
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= size_t(count);
}

void CImageLoaderJPG::term_source(j_decompress_ptr) {}

void CImageLoaderJPG::output_message(j_common_ptr cinfo) {
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  os::Printer::log("JPEG FATAL ERROR", text, ELOG_ERROR);
}

void CImageLoaderJPG::error_exit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  // libjpeg does not expect error_exit to return. The jump makes setjmp return 1 in the frame that
  // owns the memory.
  longjmp(reinterpret_cast<SErrorManager*>(cinfo->err)->Jump, 1);
}

bool CImageLoaderJPG::isALoadableFileExtension(const char* fileName) const {
  return detail::nameContains(fileName, ".jpg") || detail::nameContains(fileName, ".JPG");
}

bool CImageLoaderJPG::isALoadableFileFormat(io::IReadFile* file) const {
  if (!file || file->getSize() <= 5) return false;
  // In a JFIF file bytes 0 to 5 hold the start marker, the APP0 marker and the segment length, so
  // the identifier begins at offset 6. The file position is not restored.
  unsigned char marker[4];
  if (!file->seek(6) || file->read(marker, 4) != 4) return false;
  return std::memcmp(marker, "JFIF", 4) == 0 || std::memcmp(marker, "FIFJ", 4) == 0;
}

boost::intrusive_ptr<CImage> CImageLoaderJPG::loadImage(io::IReadFile* file) const {
  if (!file) return nullptr;
  const long fileSize = file->getSize();
  if (fileSize <= 0) return nullptr;
  // Memory that outlives a long jump is held in volatile pointers set before it happens.
  unsigned char* volatile input = static_cast<unsigned char*>(strova_malloc(size_t(fileSize)));
  if (!input) return nullptr;
  // Reads from the current position, so the file must stand at its start. A short read is no error
  // here: the source gets the count actually read, and fill_input_buffer covers the rest.
  const int got = file->read(input, uint32_t(fileSize));
  unsigned char* volatile pixels = nullptr;
  JSAMPROW* volatile rows = nullptr;

  jpeg_decompress_struct cinfo;
  SErrorManager error;
  cinfo.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = error_exit;
  error.Manager.output_message = output_message;
  // Releases must match the allocators: strova_free for input and rows, delete[] for pixels.
  if (setjmp(error.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    strova_free(input);
    delete[] pixels;
    strova_free(rows);
    return nullptr;
  }
  // Clears the struct but keeps err, so the error manager has to be set before this call and src
  // after it.
  jpeg_create_decompress(&cinfo);
  jpeg_source_mgr source;
  source.init_source = init_source;
  source.fill_input_buffer = fill_input_buffer;
  source.skip_input_data = skip_input_data;
  source.resync_to_restart = jpeg_resync_to_restart;
  source.term_source = term_source;
  source.next_input_byte = input;
  source.bytes_in_buffer = got > 0 ? size_t(got) : 0;
  cinfo.src = &source;
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  cinfo.out_color_components = 3;
  cinfo.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&cinfo);
  // The output size is final only after jpeg_start_decompress, and it is checked before the pixel
  // block is sized from it. A refusal goes through ERREXIT to share the cleanup above.
  const uint32_t width = cinfo.output_width, height = cinfo.output_height;
  if (!detail::checkImageSize(EPF_R8G8B8, width, height, 1, file->getFileName().c_str()))
    ERREXIT(&cinfo, JERR_IMAGE_TOO_BIG);
  // A row of the full width (wider than 65535 bytes too).
  const size_t rowSize = size_t(width) * 3;
  pixels = new unsigned char[rowSize * height + 1];
  rows = static_cast<JSAMPROW*>(strova_malloc(sizeof(JSAMPROW) * (height ? height : 1)));
  if (!rows) ERREXIT(&cinfo, JERR_OUT_OF_MEMORY);
  for (uint32_t i = 0; i < height; ++i) rows[i] = pixels + i * rowSize;
  // One call may deliver fewer rows than asked for, so the loop resumes at output_scanline.
  while (cinfo.output_scanline < cinfo.output_height)
    jpeg_read_scanlines(&cinfo, &rows[cinfo.output_scanline], cinfo.output_height - cinfo.output_scanline);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  strova_free(input);
  strova_free(rows);
  // The image receives pixels, which is why that block is not freed above with the others.
  return new CImage(EPF_R8G8B8, core::dimension2d<int>(int(width), int(height)), pixels, true, true);
}

bool CImageWriterJPG::isAWriteableFileExtension(const char* fileName) const {
  return detail::nameEndsIn(fileName, ".jpg") || detail::nameEndsIn(fileName, ".jpeg") ||
         detail::nameEndsIn(fileName, ".JPG") || detail::nameEndsIn(fileName, ".JPEG");
}

bool CImageWriterJPG::writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image,
                                 uint32_t quality) const {
  if (!file || !image || !image->getData() || pixel_format::isCompressed(image->getPixelFormat())) return false;
  core::SScopedEnableProcessBufferHeapExcess excess;
  unsigned char* volatile row = nullptr;
  jpeg_compress_struct cinfo;
  SErrorManager error;
  cinfo.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = CImageLoaderJPG::error_exit;
  error.Manager.output_message = CImageLoaderJPG::output_message;
  if (setjmp(error.Jump)) {
    jpeg_destroy_compress(&cinfo);
    core::releaseProcessBuffer(row);
    return false;
  }
  jpeg_create_compress(&cinfo);
  SDestination* dest = static_cast<SDestination*>(
      (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, sizeof(SDestination)));
  dest->Manager.init_destination = jpeg_init_destination;
  dest->Manager.empty_output_buffer = jpeg_empty_output_buffer;
  dest->Manager.term_destination = jpeg_term_destination;
  dest->File = file;
  cinfo.dest = &dest->Manager;
  const uint32_t width = uint32_t(image->getWidth()), height = uint32_t(image->getHeight());
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Needs in_color_space and resets the quality among other settings, so it stands between the
  // fields above and jpeg_set_quality.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality ? int(quality) : 75, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  row = static_cast<unsigned char*>(core::allocProcessBuffer(int(width > 0 ? width * 3 : 1)));
  if (!row) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  const unsigned char* source = static_cast<const unsigned char*>(image->getData());
  // jpeg_write_scanlines advances next_scanline, which also picks the source row: with a pitch of
  // 400, row 3 is read from offset 1200. One row buffer serves the whole image.
  while (cinfo.next_scanline < cinfo.image_height) {
    if (!pixel_format::convert(image->getPixelFormat(), source + size_t(cinfo.next_scanline) * image->getPitch(),
                               image->getPitch(), EPF_R8G8B8, row, width * 3, width, 1, false)) {
      // A row the conversion refuses would be written from whatever the buffer held.
      jpeg_destroy_compress(&cinfo);
      core::releaseProcessBuffer(row);
      return false;
    }
    JSAMPROW rowPointer = row;
    jpeg_write_scanlines(&cinfo, &rowPointer, 1);
  }
  // Flushes the last bytes through jpeg_term_destination, so it must precede the destroy call,
  // which frees the destination.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  core::releaseProcessBuffer(row);
  return true;
}

IImageLoader* createImageLoaderJPG() { return new CImageLoaderJPG(); }
IImageWriter* createImageWriterJPG() { return new CImageWriterJPG(); }

}  // namespace video
}  // namespace strova

// libjpeg's memory backend: every pool block of the library comes from the engine's
// allocation entry points. The library calls these through its symbol table, so the
// engine's definitions take the place of the library's own. Requests past 32 bits, which
// the entry points cannot size, fail (libjpeg then reports its out-of-memory error).
namespace {

void* backendAlloc(size_t size) {
  if (size > 0xFFFFFFFFu) return nullptr;
  // A request for zero still asks for one byte, since libjpeg takes a null result as out of
  // memory.
  void* block = strova_malloc(size ? size : 1);
  if (block) {
    ++strova::video::LiveBackendBlocks;
    ++strova::video::BackendAllocations;
  }
  return block;
}

void backendFree(void* block) {
  if (!block) return;
  --strova::video::LiveBackendBlocks;
  strova_free(block);
}

}  // namespace

extern "C" {
void* jpeg_get_small(j_common_ptr, size_t sizeofobject) { return backendAlloc(sizeofobject); }
void jpeg_free_small(j_common_ptr, void* object, size_t) { backendFree(object); }
void* jpeg_get_large(j_common_ptr, size_t sizeofobject) { return backendAlloc(sizeofobject); }
void jpeg_free_large(j_common_ptr, void* object, size_t) { backendFree(object); }
}
