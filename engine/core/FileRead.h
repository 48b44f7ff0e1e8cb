#pragma once
// Reading a whole file into bytes, or an error text that says why not, on every host. The web page
// has no file system at all (it is linked without one): there a read never touches stdio and
// answers that the file is not built into the page; files the page does carry are found with
// FindEmbeddedFile (EmbeddedFiles.h) before anything asks for a path.
//
//   FileReadResult read = ReadWholeFile(path);
//   if (!read.Ok()) Log::Error("Level_6.json: ", read.Error());   // "cannot be opened at ... (No such file or directory)"

#include <string>

namespace quiver {

enum class FileReadFailure {
  None,
  CannotOpen,        // missing, a folder, no permission (Reason: the system's words)
  CannotReadInFull,  // opened, then a read failed part way
  NotBuiltIn,        // a build without files (the web page): only embedded files exist there
};

struct FileReadResult {
  std::string Path;
  std::string Bytes;  // the whole file when Ok()
  FileReadFailure Failure = FileReadFailure::None;
  std::string Reason;  // for CannotOpen: the system's reason, e.g. "No such file or directory"

  [[nodiscard]] bool Ok() const { return Failure == FileReadFailure::None; }
  // What went wrong, naming the path; empty when Ok():
  //   "cannot be opened at levels/Level_6.json (No such file or directory)"
  //   "could not be read in full at levels/Level_6.json"
  //   "is not built into this page (/levels/Level_6.json; the page reads only the files built into it)"
  [[nodiscard]] std::string Error() const;
};

[[nodiscard]] FileReadResult ReadWholeFile(const std::string& path);

}  // namespace quiver
