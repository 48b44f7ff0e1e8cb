#pragma once
// The desktop preference store: every value in one text file (format in PreferenceFile.h), rewritten
// atomically on every change, so that a crash or a kill at any instant leaves either the old or the
// new content on disk, never a mix.
//
// Each change writes "<file>.tmp" in the same folder, flushes and syncs it, renames it over the file
// and syncs the folder. The folder is created on the first write.
//
// A damaged file (lines that do not parse, a missing header) is reported in the log with its path,
// copied aside to "<file>.damaged-N" and rewritten with the values that could be read. A file that
// cannot be read at all is moved aside the same way and the store starts empty. If the old file can
// not be kept aside, the store never writes over it: changes then live for this session only.
// A failed write is logged and the change is kept in memory; the next change tries again.
//
// One store per file: two stores (or processes) writing one file would overwrite each other.

#include <string>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"

namespace quiver {

class FilePreferenceStore : public PreferenceStore {
 public:
  // Reads the file at path now (a missing file is an empty store).
  explicit FilePreferenceStore(std::string path);

  bool HasKey(std::string_view key) const override { return _values.HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override {
    return _values.GetInt(key, defaultValue);
  }
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override {
    return _values.GetString(key, defaultValue);
  }

  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  const std::string& Path() const { return _path; }
  // False when the old file could not be kept aside, so changes are not written to disk.
  bool Persistent() const { return _persistent; }
  // Whether the most recent write reached the disk.
  bool LastWriteSucceeded() const { return !_writeFailing; }

  // Tests: from now on every store's writes fail with this error number as a full disk fails them
  // (ENOSPC), in every process forked later too; 0 lets them reach the disk again.
  static void FailWritesForTests(int error);

 private:
  void Load();
  // Keeps the unreadable or damaged file under a fresh "<file>.damaged-N" name; returns that name,
  // or an empty text when it could not.
  std::string CopyAside(const std::string& content);
  std::string MoveAside();
  void Save();
  bool WriteAtomically(const std::string& content, std::string& failure);

  std::string _path;
  MemoryPreferenceStore _values;
  bool _persistent = true;
  bool _writeFailing = false;
};

}  // namespace quiver
