#pragma once
// The bytes of the interface's two font faces (DejaVu Sans and DejaVu Sans Bold).
//
//   desktop  read from $QUIVER_FONT_DIR, else /usr/share/fonts/truetype/dejavu (fonts-dejavu-core)
//   web      read from the page's preloaded files: the build must pass
//              --preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf
//              --preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf
//            (or --embed-file with the same mapping)
// A missing file logs an error naming the path and the fix and gives empty bytes; the interface
// then draws without text.

#include <cstdint>
#include <string>
#include <vector>

namespace quiver {

enum class FontFace { Regular, Bold };

[[nodiscard]] const char* FontFileName(FontFace face);
// The folder the faces are read from on this platform.
[[nodiscard]] std::string FontDirectory();
[[nodiscard]] std::vector<uint8_t> LoadFontBytes(FontFace face);
// Reads a whole file with <cstdio>; empty when it cannot be read.
[[nodiscard]] std::vector<uint8_t> ReadFileBytes(const std::string& path);

}  // namespace quiver
