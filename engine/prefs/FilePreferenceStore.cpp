#include "engine/prefs/FilePreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PreferenceFile.h"

namespace quiver {

namespace {

// Gives up looking for a free "<file>.damaged-N" name after this many.
constexpr int MAX_ASIDE_COPIES = 1000;

// FailWritesForTests: what a write's data meets instead of the disk (0: the disk).
int g_writeFault = 0;

// Writes all of content to file; false with errno set when it does not all go.
bool WriteAll(std::FILE* file, const std::string& content) {
  if (g_writeFault != 0) {
    errno = g_writeFault;
    return false;
  }
  return std::fwrite(content.data(), 1, content.size(), file) == content.size();
}

std::string Reason(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0 || errno != ENOENT; }

// Reads the whole file; false with errno's reason when it cannot.
bool ReadWhole(const std::string& path, std::string& content, int& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = errno;
    return false;
  }
  content.clear();
  char buffer[4096];
  size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, count);
  const bool failed = std::ferror(file) != 0;
  error = failed ? (errno != 0 ? errno : EIO) : 0;
  std::fclose(file);
  return !failed;
}

enum class NewFile { Written, NameTaken, Failed };

// Writes content to a new file that must not exist yet, synced to disk; a half-written copy is
// removed again.
NewFile WriteNew(const std::string& path, const std::string& content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? NewFile::NameTaken : NewFile::Failed;
  std::FILE* file = ::fdopen(fd, "wb");
  bool ok = file != nullptr;
  if (ok) {
    ok = WriteAll(file, content);
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
  } else {
    ::close(fd);
  }
  if (!ok) std::remove(path.c_str());
  return ok ? NewFile::Written : NewFile::Failed;
}

std::string DescribeLines(const std::vector<int>& lines) {
  std::string text = lines.size() == 1 ? "line " : "lines ";
  constexpr size_t MAX_LISTED = 10;
  for (size_t i = 0; i < lines.size() && i < MAX_LISTED; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(lines[i]);
  }
  if (lines.size() > MAX_LISTED) text += ", ...";
  return text;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::string path) : _path(std::move(path)) { Load(); }

void FilePreferenceStore::FailWritesForTests(int error) { g_writeFault = error; }

void FilePreferenceStore::SetInt(std::string_view key, int32_t value) {
  if (_values.Put(key, value)) Save();
}

void FilePreferenceStore::SetString(std::string_view key, std::string_view value) {
  if (_values.Put(key, std::string(value))) Save();
}

void FilePreferenceStore::DeleteKey(std::string_view key) {
  if (_values.Erase(key)) Save();
}

void FilePreferenceStore::DeleteAll() {
  _values.DeleteAll();
  Save();
}

void FilePreferenceStore::Load() {
  std::string content;
  int error = 0;
  if (!ReadWhole(_path, content, error)) {
    // First run: nothing stored yet (ENOTDIR: a folder on the way is missing, or is a file; the
    // write will report that).
    if (error == ENOENT || error == ENOTDIR) return;
    const std::string aside = MoveAside();
    if (aside.empty()) {
      _persistent = false;
      Log::Error("Preferences file ", _path, " could not be read (", Reason(error),
                 ") nor moved aside; starting with default settings, and changes will not be saved "
                 "until the file is readable or removed");
    } else {
      Log::Error("Preferences file ", _path, " could not be read (", Reason(error), "); moved it to ", aside,
                 " and starting with default settings");
    }
    return;
  }
  PreferenceFileContent read = PreferenceFile::Decode(content);
  for (auto& [key, value] : read.Entries) _values.Put(key, std::move(value));
  if (!read.Damaged()) return;
  const std::string aside = CopyAside(content);
  if (aside.empty()) {
    _persistent = false;
    Log::Error("Preferences file ", _path, " is damaged (", DescribeLines(read.DamagedLines),
               " unreadable) and a copy could not be kept aside; using the ", _values.All().size(),
               " values that could be read, and changes will not be saved until the file is repaired or removed");
    return;
  }
  Log::Warning("Preferences file ", _path, " is damaged (", DescribeLines(read.DamagedLines),
               " unreadable); kept a copy as ", aside, " and kept the ", _values.All().size(),
               " values that could be read");
  Save();  // the clean file replaces the damaged one, so the next start does not report it again
}

std::string FilePreferenceStore::CopyAside(const std::string& content) {
  for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
    std::string aside = _path + ".damaged-" + std::to_string(n);
    if (Exists(aside)) continue;
    const NewFile result = WriteNew(aside, content);
    if (result == NewFile::Written) return aside;
    if (result == NewFile::Failed) return {};
  }
  return {};
}

std::string FilePreferenceStore::MoveAside() {
  for (int n = 1; n <= MAX_ASIDE_COPIES; ++n) {
    std::string aside = _path + ".damaged-" + std::to_string(n);
    if (Exists(aside)) continue;
    // Not atomic against another process taking the name in between; one store per file.
    if (std::rename(_path.c_str(), aside.c_str()) == 0) return aside;
    return {};
  }
  return {};
}

void FilePreferenceStore::Save() {
  if (!_persistent) return;
  std::string failure;
  if (WriteAtomically(PreferenceFile::Encode(_values.All()), failure)) {
    if (_writeFailing) Log::Info("Preferences file ", _path, " is being saved again");
    _writeFailing = false;
    return;
  }
  // Once per run of failures, not once per change: a full disk would otherwise flood the log.
  if (!_writeFailing) {
    Log::Error("Preferences file ", _path, " could not be saved (", failure,
               "); the change is kept for this session and the next change tries again");
  }
  _writeFailing = true;
}

bool FilePreferenceStore::WriteAtomically(const std::string& content, std::string& failure) {
  const std::string folder = FolderOf(_path);
  if (!EnsureDirectory(folder)) {
    failure = "cannot create folder " + folder + ": " + Reason(errno);
    return false;
  }
  const std::string temporary = _path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    failure = "cannot create " + temporary + ": " + Reason(errno);
    return false;
  }
  bool ok = WriteAll(file, content);
  const int dataError = errno;
  ok = std::fflush(file) == 0 && ok;
  // The data must be on disk before the rename makes it the file, or a power cut could leave an
  // empty file under the real name.
  ok = ::fsync(::fileno(file)) == 0 && ok;
  const int writeError = g_writeFault != 0 ? dataError : errno;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    failure = "cannot write " + temporary + ": " + Reason(writeError);
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), _path.c_str()) != 0) {
    failure = "cannot rename " + temporary + ": " + Reason(errno);
    std::remove(temporary.c_str());
    return false;
  }
  // Sync the folder so that the rename itself survives a power cut; where folders cannot be synced
  // the rename is still atomic against a crash of the game.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}

}  // namespace quiver
