#include "render/ui/FontFile.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/EmbeddedFiles.h"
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

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  uint8_t chunk[16384];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  return bytes;
}

std::vector<uint8_t> LoadFontBytes(FontFace face) {
  // A build that carries its fonts (the web page, as a subset of the glyphs the game draws)
  // finds them built in; the others read the installed font.
  if (const EmbeddedFile* embedded = FindEmbeddedFile(std::string("fonts/") + FontFileName(face))) {
    return std::vector<uint8_t>(embedded->Data, embedded->Data + embedded->Size);
  }
  const std::string path = FontDirectory() + "/" + FontFileName(face);
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  if (bytes.empty()) {
#ifdef __EMSCRIPTEN__
    Log::Error("Font: ", FontFileName(face), " is not built into this page (app/CMakeLists.txt embeds the fonts). "
               "Labels are drawn without text.");
#else
    Log::Error("Font: cannot read ", path, "; install fonts-dejavu-core or point QUIVER_FONT_DIR at a folder holding ",
               FontFileName(face), ". Labels are drawn without text.");
#endif
  }
  return bytes;
}

}  // namespace quiver
