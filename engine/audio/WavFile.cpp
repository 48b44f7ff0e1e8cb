/*
 * Converts samples to the bytes of a WAV file and back. EncodeWav16 writes a fixed 44-byte header
 * and then the data, and WriteWav16 puts those bytes on disk. DecodeWav16 walks the chunks instead
 * of assuming that layout, skips the ones it does not know and reports a problem through Error.
 * Numbers are put together byte by byte, lowest first, so the host's byte order does not matter.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace quiver {
namespace {

void Put16(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFFu));
  out.push_back(static_cast<unsigned char>((v >> 8) & 0xFFu));
}
void Put32(std::vector<unsigned char>& out, uint32_t v) {
  Put16(out, v & 0xFFFFu);
  Put16(out, v >> 16);
}
void PutTag(std::vector<unsigned char>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(tag[i]));
}

// Does no bounds check, unlike TagAt: the caller must know that four bytes are there. Each byte is
// widened to unsigned before the shift, since a byte of 0x80 or more moved up 24 bits would reach
// the sign bit of an int.
uint32_t Get32(const std::vector<unsigned char>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
         static_cast<uint32_t>(b[at + 3]) << 24;
}
uint32_t Get16(const std::vector<unsigned char>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}
bool TagAt(const std::vector<unsigned char>& b, size_t at, const char* tag) {
  return at + 4 <= b.size() && std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::vector<unsigned char> EncodeWav16(const std::vector<float>& samples, int sampleRate) {
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  const auto rate = static_cast<uint32_t>(sampleRate);
  std::vector<unsigned char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts everything after this field: 100 samples are 200 data bytes, so 236 here and 244 for
  // the whole file.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  Put32(out, rate * 2);  // bytes a second
  Put16(out, 2);         // bytes a frame
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    // Clamping first keeps the result within 16 bits. The scale is 32767 because 32768 would not
    // fit: 1 gives 32767, and -1 gives -32767, stored as 0x8001.
    const auto v = static_cast<int32_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put16(out, static_cast<uint32_t>(v) & 0xFFFFu);
  }
  return out;
}

bool WriteWav16(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  const std::vector<unsigned char> bytes = EncodeWav16(samples, sampleRate);
  // Binary mode matters on Windows, where text mode would expand each newline byte in the samples.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

WavData DecodeWav16(const std::vector<unsigned char>& b) {
  WavData wav;
  if (b.size() < 12 || !TagAt(b, 0, "RIFF") || !TagAt(b, 8, "WAVE")) {
    wav.Error = "not a RIFF/WAVE file";
    return wav;
  }
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = Get32(b, at + 4);
    const size_t body = at + 8;
    // The loop condition ensures body is within the buffer, so this subtraction cannot wrap;
    // adding a huge size to body could where size_t is 32 bits.
    if (size > b.size() - body) {
      wav.Error = "a chunk runs past the end of the file";
      return wav;
    }
    if (TagAt(b, at, "fmt ")) {
      // The size is tested first, so the reads after it stay inside the chunk.
      if (size < 16 || Get16(b, body) != 1 || Get16(b, body + 2) != 1 || Get16(b, body + 14) != 16) {
        wav.Error = "not 16-bit mono PCM";
        return wav;
      }
      wav.SampleRate = static_cast<int>(Get32(b, body + 4));
      format = true;
    } else if (TagAt(b, at, "data")) {
      if (!format) {
        wav.Error = "the data chunk comes before the format";
        return wav;
      }
      wav.Samples.reserve(size / 2);
      for (size_t i = 0; i + 1 < size; i += 2) {
        // Going through 16 bits restores the sign: 0x8001 becomes -32767, which reads back as -1.
        const auto v = static_cast<int16_t>(static_cast<uint16_t>(Get16(b, body + i)));
        wav.Samples.push_back(static_cast<float>(v) / 32767.0f);
      }
      return wav;
    }
    // Chunks are padded to an even length: a body of 5 bytes at offset 20 puts the next chunk at
    // 26.
    at = body + size + (size & 1u);
  }
  wav.Error = "no data chunk";
  return wav;
}

}  // namespace quiver
