#pragma once
// The bytes of the interface's two font faces (DejaVu Sans and DejaVu Sans Bold).
//
//   desktop  read from $QUIVER_FONT_DIR, else /usr/share/fonts/truetype/dejavu (fonts-dejavu-core)
//   web      built into the page as "fonts/<file>" (app/CMakeLists.txt embeds a cut-down copy);
//            the page has no files besides, so nothing is ever opened there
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

}  // namespace quiver
