#pragma once
// Files built into the executable (cmake/EmbedFiles.cmake), found by name. The web build carries
// its fonts and level files this way; elsewhere the table is empty and files come from disk.

#include <cstddef>
#include <string_view>

namespace quiver {

struct EmbeddedFile {
  const char* Name;
  const unsigned char* Data;
  unsigned long Size;
};

// nullptr when no file of that name was built in.
[[nodiscard]] const EmbeddedFile* FindEmbeddedFile(std::string_view name);

}  // namespace quiver
