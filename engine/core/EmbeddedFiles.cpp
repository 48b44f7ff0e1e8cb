#include "engine/core/EmbeddedFiles.h"

// The executable that embeds files defines this table (a generated source); the weak default
// stands for "nothing built in".
extern "C" __attribute__((weak)) const quiver::EmbeddedFile* quiver_embedded_files(unsigned long* count) {
  *count = 0;
  return nullptr;
}

namespace quiver {

const EmbeddedFile* FindEmbeddedFile(std::string_view name) {
  unsigned long count = 0;
  const EmbeddedFile* files = quiver_embedded_files(&count);
  for (unsigned long i = 0; i < count; ++i) {
    if (name == files[i].Name) return &files[i];
  }
  return nullptr;
}

}  // namespace quiver
