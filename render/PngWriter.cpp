// The one translation unit that holds stb_image_write's implementation. Files are written with our
// own stdio code, so stb's file functions stay out (and out of the web download).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstdio>

#include "engine/core/Log.h"
#include "render/Image.h"

namespace quiver {
namespace {

void AppendBytes(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
  std::vector<uint8_t> out;
  if (image.Empty()) return out;
  stbi_write_png_to_func(AppendBytes, &out, image.Width, image.Height, 4, image.Pixels.data(), image.Width * 4);
  return out;
}

bool WritePng(const Image& image, const std::string& path) {
  const std::vector<uint8_t> bytes = EncodePng(image);
  if (bytes.empty()) {
    Log::Error("WritePng: nothing to write to ", path, " (the picture is empty; was a GL context available?)");
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Log::Error("WritePng: cannot open ", path, " for writing; check that its folder exists and is writable");
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !ok) {
    Log::Error("WritePng: writing ", path, " failed (disk full?)");
    return false;
  }
  return true;
}

}  // namespace quiver
