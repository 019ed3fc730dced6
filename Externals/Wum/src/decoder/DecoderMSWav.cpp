/*
 * Scans the chunks of a RIFF file into a header held by the decoder, then hands decoding to a
 * sub-decoder chosen by format tag. The first cursor's constructor runs ParseFile, and
 * m_needsParse keeps later cursors from repeating it. Cursors and their sub-decoders point into
 * the decoder's header, so the decoder must outlive them. Each cursor owns its sub-decoder and
 * forwards Decode, Seek, HasData and SetLoop to it.
 */
#include "decoder/DecoderMSWav.h"

#include <cstring>

#include "system/Console.h"

namespace wum {

namespace {

// Built byte by byte, so the result depends neither on the host's byte order nor on alignment. The
// bytes 10 00 00 00 (hex) give 16.
uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Bytes of the stream left after the cursor's position.
uint32_t bytesLeft(StreamCursorInterface* s) {
  int size = s->GetStream() ? s->GetStream()->Size() : 0;
  int at = s->Tell();
  return at >= 0 && size > at ? static_cast<uint32_t>(size - at) : 0u;
}

// Skips n bytes, or to the end when fewer are left.
void skip(StreamCursorInterface* s, uint32_t n) {
  uint32_t left = bytesLeft(s);
  if (n > left) n = left;
  if (n > 0) s->Seek(static_cast<int>(n), 1);
}

}  // namespace

void DataNode::DropNodes() {
  DataNode* node = next;
  next = nullptr;
  while (node) {
    // The link must be read before the node holding it is deleted.
    DataNode* following = node->next;
    delete node;
    node = following;
  }
}

DecoderMSWav::~DecoderMSWav() {
  if (m_header.firstData) {
    // DropNodes frees what follows the first node, so the first is deleted separately.
    m_header.firstData->DropNodes();
    delete m_header.firstData;
    m_header.firstData = nullptr;
  }
  m_needsParse = true;
}

DecoderCursorInterface* DecoderMSWav::CreateNewCursor(StreamCursorInterface* stream) {
  return new DecoderMSWavCursor(this, stream);
}

DecoderInterface* DecoderMSWavFactory(void*) { return new DecoderMSWav(); }

// True means that the scan ran, not that the file is a usable WAVE; the constructor checks the ids
// afterwards. The stream position is put back at the end of the scan.
bool DecoderMSWavCursor::ParseFile() {
  StreamCursorInterface* s = m_streamCursor;
  if (!s) return false;
  WaveChunk& h = *m_header;
  int remembered = s->Tell();
  s->Seek(0, 0);
  bool riffSeen = false;
  bool first = true;
  DataNode* last = nullptr;
  while (!s->EndOfStream()) {
    int at = s->Tell();
    if (at < 0) break;
    // A 5-byte payload starting at 44 ends at 49, so the next header is at 50.
    if (at & 1) skip(s, 1);  // chunks are word aligned
    unsigned char chunk[8];
    if (s->Read(chunk, 8) < 8) break;
    uint32_t size = le32(chunk + 4);
    if (std::memcmp(chunk, "RIFF", 4) == 0) {
      std::memcpy(h.riffId, chunk, 4);
      h.riffSize = size;
      // The RIFF size is not skipped: the other chunks lie inside this one, so the loop continues
      // right after the form type.
      if (s->Read(reinterpret_cast<unsigned char*>(h.formType), 4) < 4) break;
      riffSeen = true;
    } else if (std::memcmp(chunk, "fmt ", 4) == 0) {
      std::memcpy(h.fmtId, chunk, 4);
      h.fmtSize = size;
      // Zeroed so that fields missing from a short chunk read as 0.
      unsigned char fmt[16] = {0};
      uint32_t want = size < 16 ? size : 16;
      s->Read(fmt, static_cast<int>(want));
      h.formatTag = le16(fmt);
      h.channels = le16(fmt + 2);
      h.sampleRate = le32(fmt + 4);
      h.byteRate = le32(fmt + 8);
      h.blockAlign = le16(fmt + 12);
      h.bitsPerSample = le16(fmt + 14);
      // A 20-byte chunk has 4 bytes of extra format data, which are passed over here.
      if (size > 16) skip(s, size - 16);
    } else if (std::memcmp(chunk, "fact", 4) == 0) {
      std::memcpy(h.factId, chunk, 4);
      h.factSize = size;
      unsigned char count[4] = {0};
      s->Read(count, size < 4 ? static_cast<int>(size) : 4);
      h.factSampleCount = static_cast<int32_t>(le32(count));
      if (size > 4) skip(s, size - 4);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      std::memcpy(h.dataId, chunk, 4);
      // A data chunk longer than the file counts only the bytes present.
      uint32_t present = bytesLeft(s);
      if (size > present) size = present;
      // The limit keeps the size within the node's int.
      if (size > 0x7FFFFFFFu) size = 0x7FFFFFFFu;
      h.dataSize = size;
      DataNode* node = new DataNode();
      // Without a first node the parse fails and m_needsParse stays set, so the next cursor tries
      // again. Without a later one, the chunks listed so far are kept.
      if (!node) {
        if (!h.firstData) return false;
        break;
      }
      // Points back at the chunk's header; GoToNextDataChunk adds the 8 again to reach the
      // payload.
      node->offset = s->Tell() - 8;
      node->size = static_cast<int>(size);
      if (last) last->next = node;
      else h.firstData = node;
      last = node;
      skip(s, size);
    } else {
      skip(s, size);
    }
    // A file that does not open with RIFF is given up after one chunk. Its ids stay zero, so the
    // constructor finds it invalid.
    if (first && !riffSeen) break;
    first = false;
  }
  if (remembered >= 0) s->Seek(remembered, 0);
  return true;
}

DecoderMSWavCursor::DecoderMSWavCursor(DecoderMSWav* decoder, StreamCursorInterface* stream)
    : DecoderCursorInterface(decoder, stream), m_header(&decoder->m_header) {
  if (decoder->m_needsParse) {
    if (!ParseFile()) return;
    decoder->m_needsParse = false;
  }
  bool valid = std::memcmp(m_header->riffId, "RIFF", 4) == 0 && std::memcmp(m_header->formType, "WAVE", 4) == 0;
  if (valid && m_header->formatTag == 1) m_sub = new WumMSWavSubDecoderPCM(stream, m_header);
  else if (valid && m_header->formatTag == 17) m_sub = new WumMSWavSubDecoderIMAADPCM(stream, m_header);
  // Reached for bad ids as well as for other format tags; m_params stay 0, which marks the cursor
  // as unusable.
  if (!m_sub) {
    WUM_ASSERT_REPORT("Could not initialize MSWav subdecoder\n");
    return;
  }
  m_params = TrackParams{m_sub->GetChannels(), m_sub->GetSampleRate(), m_sub->GetBitsPerSample(), m_sub->GetFrames()};
}

DecoderMSWavCursor::~DecoderMSWavCursor() { delete m_sub; }

int DecoderMSWavCursor::Decode(void* buffer, int bytes) {
  if (!m_sub) {
    WUM_ASSERT_REPORT("Not MSWav subdecoder, cannot decode\n\n");
    return 0;
  }
  return m_sub->Decode(buffer, bytes);
}

bool DecoderMSWavCursor::HasData() { return m_sub && m_sub->HasData(); }

int DecoderMSWavCursor::Seek(unsigned int frame) {
  if (!m_sub) {
    WUM_ASSERT_REPORT("Not MSWav subdecoder, cannot Seek\n\n");
    return -1;
  }
  return m_sub->Seek(frame);
}

void DecoderMSWavCursor::SetLoop(bool loop) {
  m_loop = loop;
  if (!m_sub) {
    WUM_ASSERT_REPORT("Not MSWav subdecoder, cannot SetLoop\n\n");
    return;
  }
  // The sub-decoder has its own loop flag, so setting the cursor's alone would not reach it.
  m_sub->SetLoop(loop);
}

}  // namespace wum
