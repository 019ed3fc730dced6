/*
 * Decodes 4-bit ADPCM blocks from a wave stream into interleaved 16-bit samples. DecodeBlock
 * unpacks one block into m_decoded, Decode copies frames from there to the caller and asks for the
 * next block when that one is used up, and Seek re-enters the stream at a block boundary.
 * m_readCount tracks the compressed bytes taken from the chunk, m_blockPosition the place inside
 * the decoded block, and m_framesDelivered the place in the whole sound; the three must move
 * together.
 */
#include <cstring>

#include "system/Console.h"
#include "decoder/DecoderInterface.h"
#include "decoder/WumMSWavSubDecoder.h"

namespace wum {

WumMSWavSubDecoderIMAADPCM::WumMSWavSubDecoderIMAADPCM(StreamCursorInterface* stream, WaveChunk* header)
    : WumMSWavSubDecoder(stream, header) {
  GoToNextDataChunk();
  m_payloadOffset = stream ? stream->Tell() : 0;
  int channels = header->channels;
  m_blockAlign = header->blockAlign;
  if (channels <= 0 || channels > 8) {
    makeUnusable("IMA ADPCM channel count");
    return;
  }
  // The headers alone take 4 bytes per channel; a smaller block has no samples and
  // would give a samples-per-block of 0 or less, by which a seek divides.
  if (m_blockAlign < 4 * channels) {
    makeUnusable("IMA ADPCM block align below 4 bytes per channel");
    return;
  }
  // Two samples per byte after the headers, plus the one sample each header holds. With 2 channels
  // and a block of 1024 bytes: (1024 - 8) * 2 / 2 + 1 = 1017 frames.
  m_samplesPerBlock = ((m_blockAlign - 4 * channels) * 2) / channels + 1;
  if (m_samplesPerBlock <= 0) {
    makeUnusable("IMA ADPCM samples per block");
    return;
  }
  // Four output bytes per input byte is enough: 1017 stereo frames take 4068 bytes, and the buffer
  // has 4096.
  m_decoded = static_cast<int16_t*>(MemAlloc(static_cast<size_t>(m_blockAlign) * 4));
  m_raw = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(m_blockAlign)));
  if (!m_decoded || !m_raw) {
    MemFree(m_decoded);
    MemFree(m_raw);
    // Cleared so that the destructor does not free the same blocks a second time.
    m_decoded = nullptr;
    m_raw = nullptr;
    makeUnusable("IMA ADPCM block buffers");
    return;
  }
  if (((m_blockAlign - 4 * channels) * 2) % channels != 0) {
    Console* console = Console::GetInstance();
    if (console) console->Print(3, "Block size of adpcm is not compatible with %d channels, may cause seek issues\n", channels);
  }
  m_channels = channels;
  m_sampleRate = static_cast<int>(header->sampleRate & 0x7FFFFFFF);
  m_bitsPerSample = 16;
  m_frames = header->factSampleCount > 0 ? header->factSampleCount : 0;
}

WumMSWavSubDecoderIMAADPCM::~WumMSWavSubDecoderIMAADPCM() {
  MemFree(m_decoded);
  MemFree(m_raw);
}

int WumMSWavSubDecoderIMAADPCM::DecodeBlock() {
  int left = m_currentSize - m_readCount;
  int want = m_blockAlign < left ? m_blockAlign : left;
  int n = want > 0 ? m_stream->Read(m_raw, want) : 0;
  if (n <= 0) {
    m_readCount = m_currentSize;  // the stream has nothing more: the chunk is done
    m_blockFrames = 0;
    return 0;
  }
  m_readCount += n;
  // Padding at the end of the last block is cut here. With 2000 frames in the sound and 1017 per
  // block, the second block yields 983. This relies on m_framesDelivered being the block's first
  // frame when DecodeBlock is called.
  int owed = m_frames - m_framesDelivered;
  // The decoded buffer holds samples-per-block frames; a block never yields more.
  int room = m_samplesPerBlock < owed ? m_samplesPerBlock : owed;
  m_blockFrames = AdpcmDecoder::DecodeBlock(m_raw, n, m_channels, m_states, m_decoded, room);
  return m_blockFrames;
}

int WumMSWavSubDecoderIMAADPCM::Decode(void* buffer, int bytes) {
  if (!m_stream || !buffer || m_channels <= 0) return 0;
  int wanted = bytes / (m_channels * 2);
  if (wanted <= 0) return 0;
  int16_t* out = static_cast<int16_t*>(buffer);
  int written = 0;
  bool progressSinceLoop = false;
  while (written < wanted) {
    bool atEnd = m_framesDelivered >= m_frames;
    if (!atEnd) {
      if (m_blockPosition >= m_blockFrames) {
        m_blockPosition = 0;
        m_blockFrames = 0;
        if (dataLeft()) DecodeBlock();
      }
      int available = m_blockFrames - m_blockPosition;
      int n = available < wanted - written ? available : wanted - written;
      if (n > 0) {
        std::memcpy(out + written * m_channels, m_decoded + m_blockPosition * m_channels,
                    static_cast<size_t>(n) * m_channels * sizeof(int16_t));
        m_blockPosition += n;
        written += n;
        m_framesDelivered += n;
        progressSinceLoop = true;
      }
      if (m_framesDelivered < m_frames) {
        // A block that gave no frames is not the end while the chunk has bytes left. Once both run
        // out, the sound ends early, whatever m_frames promised.
        if (dataLeft() || m_blockPosition < m_blockFrames) continue;
        Console* console = Console::GetInstance();
        if (console) console->Print(4, "Reached end of file but still waiting for samples, missing : %d\n", m_frames - m_framesDelivered);
      }
    }
    // The end of the sound.
    if (!m_loop || written >= wanted) break;
    // A pass that delivered nothing would rewind for ever, so it ends the call.
    if (!progressSinceLoop || Seek(0) != 0) break;
    progressSinceLoop = false;
  }
  return written * m_channels * 2;
}

int WumMSWavSubDecoderIMAADPCM::Seek(unsigned int frame) {
  if (!m_stream || m_channels <= 0) return -1;
  if (frame > static_cast<unsigned>(m_frames)) {
    LogSeekOutside();
    return -1;
  }
  // The end itself is no valid target here, and is refused without a log entry.
  if (frame == static_cast<unsigned>(m_frames)) return -1;
  int block = static_cast<int>(frame) / m_samplesPerBlock;
  long long readCount = static_cast<long long>(block) * m_blockAlign;
  if (readCount > m_currentSize) readCount = m_currentSize;
  m_readCount = static_cast<int>(readCount);
  if (m_stream->Seek(m_payloadOffset + m_readCount, 0) != 0) return -1;
  // Set to the block's first frame before DecodeBlock, which works out from it how many frames are
  // owed, and to the exact frame afterwards. For frame 2500 with 1017 per block: block 2 starts at
  // 2034, so m_blockPosition becomes 466.
  m_framesDelivered = block * m_samplesPerBlock;
  m_blockFrames = 0;
  DecodeBlock();
  m_blockPosition = static_cast<int>(frame) - block * m_samplesPerBlock;
  m_framesDelivered = static_cast<int>(frame);
  return 0;
}

bool WumMSWavSubDecoderIMAADPCM::HasData() {
  if (!m_stream || m_channels <= 0) return false;
  auto remains = [this] { return m_framesDelivered < m_frames && (dataLeft() || m_blockPosition < m_blockFrames); };
  if (remains()) return true;
  if (!m_loop) return false;
  // Asking a finished looping sound for data rewinds it, so this query can move the stream.
  Seek(0);
  return remains();
}

}  // namespace wum
