#pragma once
// Image: a picture read back from the GPU. RGBA, 8 bits a channel, top row first (as PNG files
// and image viewers expect).

#include <cstdint>
#include <string>
#include <vector>

namespace quiver {

struct Rgba {
  uint8_t R = 0, G = 0, B = 0, A = 0;
};

struct Image {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;  // Width * Height * 4 bytes

  [[nodiscard]] bool Empty() const { return Width <= 0 || Height <= 0 || Pixels.empty(); }
  // x from the left, y from the top.
  [[nodiscard]] Rgba At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4;
    return {Pixels[i], Pixels[i + 1], Pixels[i + 2], Pixels[i + 3]};
  }
};

// The image as a PNG file's bytes (empty when the image is).
[[nodiscard]] std::vector<uint8_t> EncodePng(const Image& image);
// Writes the PNG to path; logs and returns false when it cannot.
bool WritePng(const Image& image, const std::string& path);

}  // namespace quiver
