/*
 * Reads a file in chunks into one string and reports failure through the result, whose Error()
 * gives a phrase to follow the file's name.
 */
#include "engine/core/FileRead.h"

#ifndef __EMSCRIPTEN__
#include <cerrno>
#include <cstdio>
#include <cstring>
#endif

namespace quiver {

std::string FileReadResult::Error() const {
  switch (Failure) {
    case FileReadFailure::None:
      return {};
    case FileReadFailure::CannotOpen:
      return "cannot be opened at " + Path + " (" + Reason + ")";
    case FileReadFailure::CannotReadInFull:
      return "could not be read in full at " + Path;
    case FileReadFailure::NotBuiltIn:
      return "is not built into this page (" + Path + "; the page reads only the files built into it)";
  }
  return {};
}

FileReadResult ReadWholeFile(const std::string& path) {
  FileReadResult result;
  result.Path = path;
#ifdef __EMSCRIPTEN__
  // Linked without a file system: any stdio file call would throw inside the page's runtime.
  result.Failure = FileReadFailure::NotBuiltIn;
  result.Reason = "not built into this page";
#else
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    result.Failure = FileReadFailure::CannotOpen;
    // errno is read at once, before another library call can overwrite it.
    result.Reason = std::strerror(errno);
    return result;
  }
  // A 40000-byte file arrives as 16384, 16384 and 7232 bytes, then a read of 0 ends the loop.
  char buffer[16384];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) result.Bytes.append(buffer, got);
  // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it needs
  // the file still open.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    result.Bytes.clear();
    result.Failure = FileReadFailure::CannotReadInFull;
  }
#endif
  return result;
}

}  // namespace quiver
