#include "render/ui/FontFile.h"

#include <cstdlib>

#include "engine/core/EmbeddedFiles.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace quiver {

const char* FontFileName(FontFace face) { return face == FontFace::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"; }

std::string FontDirectory() {
#ifdef __EMSCRIPTEN__
  return "/fonts";
#else
  const char* dir = std::getenv("QUIVER_FONT_DIR");
  return dir && *dir ? std::string(dir) : std::string("/usr/share/fonts/truetype/dejavu");
#endif
}

std::vector<uint8_t> LoadFontBytes(FontFace face) {
  // A build that carries its fonts (the web page, as a subset of the glyphs the game draws)
  // finds them built in; the others read the installed font.
  if (const EmbeddedFile* embedded = FindEmbeddedFile(std::string("fonts/") + FontFileName(face))) {
    return std::vector<uint8_t>(embedded->Data, embedded->Data + embedded->Size);
  }
  const std::string path = FontDirectory() + "/" + FontFileName(face);
  const FileReadResult read = ReadWholeFile(path);
  std::vector<uint8_t> bytes(read.Bytes.begin(), read.Bytes.end());
  if (bytes.empty()) {
    if (read.Failure == FileReadFailure::NotBuiltIn) {
      Log::Error("Font: ", FontFileName(face),
                 " is not built into this page (app/CMakeLists.txt embeds the fonts). "
                 "Labels are drawn without text.");
    } else {
      Log::Error("Font: cannot read ", path,
                 "; install fonts-dejavu-core or point QUIVER_FONT_DIR at a folder holding ", FontFileName(face),
                 ". Labels are drawn without text.");
    }
  }
  return bytes;
}

}  // namespace quiver
