// quiver-icons: the home-screen icons of the web page, cut from a picture of the game.
//
//   quiver-sim --levels 1 --bot straight --screenshot shot.png --at 3 --size 1080x1920
//   quiver-icons shot.png build-web/dist/icons
//
// The picture is level 1 three seconds into a ride: the swarm below its first pair of gates. The
// icons are the square around them, clear of the level bar above and the banner below:
//   icon-192.png, icon-512.png   with round corners, for launchers that show the icon as it is;
//   icon-maskable-512.png        full bleed and a wider cut, for launchers that lay their own mask
//                                over it (the swarm and the gates stay inside the middle circle).
// Exit status: 0 when all three were written, 1 otherwise.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "render/Image.h"

namespace {

// A square of the picture, in fractions of its width (side, left) and height (top).
struct Cut {
  float Side, Left, Top;
};

// Around the gates and the swarm; the maskable one leaves room for the launcher's mask.
constexpr Cut TIGHT{0.9f, 0.05f, 0.284f};
constexpr Cut WIDE{1.0f, 0.0f, 0.256f};

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  unsigned char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(file);
  return !bytes.empty();
}

// The cut scaled down to size x size: each icon pixel is the mean of a grid of samples over the
// picture pixels it covers, so the thin arrows do not shimmer away.
quiver::Image CutOut(const quiver::Image& picture, Cut cut, int size) {
  quiver::Image icon{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  const float side = cut.Side * static_cast<float>(picture.Width);
  const float left = cut.Left * static_cast<float>(picture.Width);
  const float top = cut.Top * static_cast<float>(picture.Height);
  const float scale = side / static_cast<float>(size);
  const int samples = std::max(1, static_cast<int>(std::ceil(scale)) + 1);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          const float px =
              left + (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / static_cast<float>(samples)) * scale;
          const float py =
              top + (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / static_cast<float>(samples)) * scale;
          const int ix = std::clamp(static_cast<int>(px), 0, picture.Width - 1);
          const int iy = std::clamp(static_cast<int>(py), 0, picture.Height - 1);
          const quiver::Rgba c = picture.At(ix, iy);
          sum[0] += c.R;
          sum[1] += c.G;
          sum[2] += c.B;
          sum[3] += c.A;
        }
      }
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
      for (int k = 0; k < 4; ++k) {
        icon.Pixels[i + static_cast<size_t>(k)] =
            static_cast<uint8_t>(std::lround(sum[k] / static_cast<float>(samples * samples)));
      }
    }
  }
  return icon;
}

// Clears the corners outside a rounded square, with a one-pixel soft edge.
void RoundCorners(quiver::Image& icon, float radiusShare) {
  const float half = static_cast<float>(icon.Width) * 0.5f;
  const float radius = radiusShare * static_cast<float>(icon.Width);
  for (int y = 0; y < icon.Height; ++y) {
    for (int x = 0; x < icon.Width; ++x) {
      const float qx = std::abs(static_cast<float>(x) + 0.5f - half) - half + radius;
      const float qy = std::abs(static_cast<float>(y) + 0.5f - half) - half + radius;
      const float outside =
          std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
      const float cover = std::clamp(0.5f - outside, 0.0f, 1.0f);
      uint8_t& alpha =
          icon.Pixels[(static_cast<size_t>(y) * static_cast<size_t>(icon.Width) + static_cast<size_t>(x)) * 4 + 3];
      alpha = static_cast<uint8_t>(std::lround(static_cast<float>(alpha) * cover));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: quiver-icons SHOT.png OUT_DIR   (SHOT: quiver-sim --screenshot of level 1, portrait)\n", stderr);
    return 2;
  }
  const std::string shotPath = argv[1];
  const std::string outDir = argv[2];
  std::vector<unsigned char> bytes;
  if (!ReadFile(shotPath, bytes)) {
    std::fprintf(stderr, "quiver-icons: cannot read %s (make it with quiver-sim --screenshot)\n", shotPath.c_str());
    return 1;
  }
  int width = 0, height = 0, channels = 0;
  unsigned char* pixels =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) {
    std::fprintf(stderr, "quiver-icons: %s is not a PNG picture (%s)\n", shotPath.c_str(), stbi_failure_reason());
    return 1;
  }
  quiver::Image picture{width, height, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width) * height * 4)};
  stbi_image_free(pixels);
  if (height < width) {
    std::fprintf(stderr, "quiver-icons: %s is %d x %d; the cuts are made for a portrait picture of the game\n",
                 shotPath.c_str(), width, height);
    return 1;
  }

  bool ok = true;
  for (const int size : {192, 512}) {
    quiver::Image icon = CutOut(picture, TIGHT, size);
    RoundCorners(icon, 0.18f);
    ok = quiver::WritePng(icon, outDir + "/icon-" + std::to_string(size) + ".png") && ok;
  }
  ok = quiver::WritePng(CutOut(picture, WIDE, 512), outDir + "/icon-maskable-512.png") && ok;
  return ok ? 0 : 1;
}
