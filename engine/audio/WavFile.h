#pragma once
// WavFile: a mono stream as a 16-bit PCM WAV file, and back.
//
//   WriteWav16("level.wav", samples, 22050);
//   WavData wav = ReadWav16("level.wav");      // wav.Ok(), wav.SampleRate, wav.Samples (-1 to 1)
//
// Only what this game writes is read back: RIFF/WAVE, one "fmt " chunk of PCM, 16 bits, mono.

#include <string>
#include <vector>

namespace quiver {

struct WavData {
  int SampleRate = 0;
  std::vector<float> Samples;
  std::string Error;  // empty when read

  [[nodiscard]] bool Ok() const { return Error.empty(); }
};

// The samples (held to -1..1) as 16-bit PCM. False when the file cannot be written.
bool WriteWav16(const std::string& path, const std::vector<float>& samples, int sampleRate);
[[nodiscard]] std::vector<unsigned char> EncodeWav16(const std::vector<float>& samples, int sampleRate);
[[nodiscard]] WavData DecodeWav16(const std::vector<unsigned char>& bytes);

}  // namespace quiver
