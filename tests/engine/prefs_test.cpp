/*
 * Checks preference stores in memory and on disk, and the choice of the folder that holds them.
 * Expectations common to both stores run through one parameterised fixture; the file tests then
 * write through one store and judge the result through a second one or the raw bytes on disk.
 * Failures are provoked with blocked paths, damaged texts and a static write-failure switch, and
 * are judged largely by counting captured log entries. A kill test forks writers that each resume
 * from the file the last one left, so the state found on disk must move strictly forward. The
 * folder tests change environment variables and restore them on scope exit.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/FilePreferenceStore.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceFile.h"

namespace quiver {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  // mkdtemp replaces the X's inside the buffer it is given, so pattern must be writable and holds
  // the real folder name only after the call. EXPECT is used because ASSERT returns from the
  // enclosing function, which a constructor does not allow.
  TempFolder() {
    std::string pattern = ::testing::TempDir() + "quiver-prefs-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    _path = pattern;
  }
  // The overload taking an error_code reports a failed removal through it instead of throwing a
  // filesystem_error, which would end the program if it left a destructor.
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(_path, ignored);
  }
  const std::string& Path() const { return _path; }
  std::string File(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

// Passes on only the bytes, so a caller cannot tell a failed read from the text it gets; the
// comparison that follows has to catch it.
std::string ReadText(const std::string& path) { return ReadWholeFile(path).Bytes; }

// Creates the file or cuts an existing one to nothing first, in binary mode so that the bytes land
// unchanged. ASSERT needs a void function and leaves only this helper on failure, so the calling
// test goes on with the failure recorded.
void WriteText(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

// Tells a replaced file from one written in place: a rename brings in another file with its own
// inode, while writing into the old file keeps the number. Gives 0 when stat fails.
ino_t Inode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// ---------------------------------------------------------------------------------------------
// Behaviour every backend shares.

struct Backend {
  const char* name;
  // Takes the test's folder so that a store with a file can keep it there; a store without one
  // ignores the argument.
  std::function<std::unique_ptr<PreferenceStore>(const TempFolder&)> make;
};

// Each test gets a new instance and thus a new folder and store, so no key carries over from one
// test to the next.
class EveryBackend : public ::testing::TestWithParam<Backend> {
 protected:
  // Must stay declared before _store: members are built in order, so the folder exists when the
  // factory uses it, and are destroyed in reverse, so the store goes before its folder is removed.
  TempFolder _folder;
  std::unique_ptr<PreferenceStore> _store = GetParam().make(_folder);
};

TEST_P(EveryBackend, AbsentKeysReadAsTheCallersDefault) {
  EXPECT_FALSE(_store->HasKey("Level"));
  EXPECT_EQ(_store->GetInt("Level", 1), 1);
  EXPECT_EQ(_store->GetInt("Coins"), 0);
  EXPECT_EQ(_store->GetString("LastUpgradeType", "none"), "none");
  EXPECT_EQ(_store->GetString("Other"), "");
}

TEST_P(EveryBackend, StoredIntsAndTextsReadBack) {
  _store->SetInt("Coins", 250);
  // The two ends of the int32_t range show that no value is lost at the limits or set apart to
  // mean an absent key.
  _store->SetInt("Low", std::numeric_limits<int32_t>::min());
  _store->SetInt("High", std::numeric_limits<int32_t>::max());
  _store->SetString("LastUpgradeType", "arrow");
  EXPECT_TRUE(_store->HasKey("Coins"));
  EXPECT_EQ(_store->GetInt("Coins", 7), 250);
  EXPECT_EQ(_store->GetInt("Low"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(_store->GetInt("High"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(_store->GetString("LastUpgradeType", "none"), "arrow");
  _store->SetInt("Coins", 300);
  EXPECT_EQ(_store->GetInt("Coins"), 300) << "a later write replaces the value";
}

// A key holds one value of one kind. Text is not converted on reading: "12" read as an int gives
// the default 1, not 12, although HasKey still reports the key.
TEST_P(EveryBackend, ReadingTheOtherKindGivesTheDefault) {
  _store->SetString("Level", "12");
  _store->SetInt("LastUpgradeType", 2);
  EXPECT_EQ(_store->GetInt("Level", 1), 1);
  EXPECT_EQ(_store->GetString("LastUpgradeType", "none"), "none");
  EXPECT_TRUE(_store->HasKey("Level"));
  _store->SetInt("Level", 12);
  EXPECT_EQ(_store->GetInt("Level", 1), 12) << "a key switches kind when written with the other one";
  EXPECT_EQ(_store->GetString("Level", "x"), "x");
}

TEST_P(EveryBackend, DeleteKeyRemovesOnlyThatKey) {
  _store->SetInt("Coins", 5);
  _store->SetInt("Level", 3);
  _store->DeleteKey("Coins");
  // Deleting a key that was never set must be harmless and leave the others alone.
  _store->DeleteKey("Missing");
  EXPECT_FALSE(_store->HasKey("Coins"));
  EXPECT_EQ(_store->GetInt("Coins", -1), -1);
  EXPECT_EQ(_store->GetInt("Level"), 3);
}

TEST_P(EveryBackend, DeleteAllRemovesEveryKey) {
  _store->SetInt("Coins", 5);
  _store->SetString("LastUpgradeType", "income");
  _store->DeleteAll();
  EXPECT_FALSE(_store->HasKey("Coins"));
  EXPECT_FALSE(_store->HasKey("LastUpgradeType"));
  _store->SetInt("Level", 2);
  EXPECT_EQ(_store->GetInt("Level"), 2) << "the store keeps working after a clear";
}

// Runs every EveryBackend test once per entry. The last lambda turns the entry's name into the
// test name's suffix, so names must be unique and made of characters gtest accepts there. A new
// store type is covered by adding an entry.
INSTANTIATE_TEST_SUITE_P(
    Backends, EveryBackend,
    ::testing::Values(Backend{"Memory", [](const TempFolder&) { return std::make_unique<MemoryPreferenceStore>(); }},
                      Backend{"File",
                              [](const TempFolder& folder) {
                                return std::make_unique<FilePreferenceStore>(folder.File("prefs.txt"));
                              }}),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The file backend.

class FileStore : public ::testing::Test {
 protected:
  // Declared before _path, whose initialiser asks it for the file name.
  TempFolder _folder;
  std::string _path = _folder.File("prefs.txt");
};

// Tabs separate the fields and newlines end the lines of the file, so keys and texts containing
// them, or the backslash used for escaping, come back intact only if encoding and decoding mirror
// each other.
TEST_F(FileStore, ValuesSurviveReopeningWhateverTheirCharacters) {
  // The strings with a NUL inside give their lengths, 7 and 3, because building a std::string from
  // a plain literal would stop at the NUL and leave "Nul" and "a".
  const std::pair<std::string, std::string> texts[] = {
      {"Plain", "arrow"},
      {"Empty", ""},
      {"Tab\tKey", "a\tb"},
      {"Lines", "one\ntwo\r\nthree"},
      {"Backslashes", "\\t is not a tab, \\\\ \\"},
      {std::string("Nul\0Key", 7), std::string("a\0b", 3)},
      {"Unicode", "Pfeile \xe2\x86\x92 \xf0\x9f\x8e\xaf"},
      {"", "empty key"},
      {"Spaces ", " leading and trailing "},
  };
  {
    FilePreferenceStore store(_path);
    for (const auto& [key, value] : texts) store.SetString(key, value);
    store.SetInt("Coins", -42);
  }
  // Starts before the reopening so that a complaint made while the file is parsed is counted too.
  LogCapture capture;
  FilePreferenceStore reopened(_path);
  for (const auto& [key, value] : texts) EXPECT_EQ(reopened.GetString(key, "?"), value) << key;
  EXPECT_EQ(reopened.GetInt("Coins"), -42);
  EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0);
}

TEST_F(FileStore, DeletionsSurviveReopening) {
  {
    FilePreferenceStore store(_path);
    store.SetInt("Coins", 5);
    store.SetInt("Level", 4);
    store.DeleteKey("Coins");
  }
  {
    FilePreferenceStore store(_path);
    EXPECT_FALSE(store.HasKey("Coins"));
    EXPECT_EQ(store.GetInt("Level"), 4);
    store.DeleteAll();
  }
  FilePreferenceStore store(_path);
  EXPECT_FALSE(store.HasKey("Level"));
  EXPECT_EQ(ReadText(_path), std::string(PreferenceFile::HEADER) + "\n") << "a cleared store leaves a valid empty file";
}

TEST_F(FileStore, MissingFoldersAreCreatedOnTheFirstWrite) {
  const std::string deep = _folder.File("a/b/c/prefs.txt");
  FilePreferenceStore store(deep);
  EXPECT_FALSE(fs::exists(deep)) << "opening alone writes nothing";
  store.SetInt("Level", 2);
  EXPECT_TRUE(fs::exists(deep));
  EXPECT_TRUE(store.LastWriteSucceeded());
}

// Inode numbers show whether a save took place. The new file is complete beside the old one before
// the rename, so both exist at once and the replacement cannot have the old file's number.
TEST_F(FileStore, OnlyRealChangesRewriteTheFile) {
  FilePreferenceStore store(_path);
  store.SetInt("Coins", 10);
  store.SetString("LastUpgradeType", "arrow");
  const ino_t before = Inode(_path);
  store.SetInt("Coins", 10);
  store.SetString("LastUpgradeType", "arrow");
  store.DeleteKey("Missing");
  EXPECT_EQ(Inode(_path), before) << "an unchanged value must not cost a write";
  store.SetInt("Coins", 11);
  EXPECT_NE(Inode(_path), before) << "a change replaces the file through a rename";
  EXPECT_FALSE(fs::exists(_path + ".tmp")) << "the temporary file became the file";
}

TEST_F(FileStore, AFailedWriteIsLoggedOnceAndTheValueKeptForTheSession) {
  // A regular file stands where the path needs a folder, so creating the folder fails whatever the
  // user's permissions are.
  WriteText(_folder.File("blocker"), "a file where a folder should be");
  const std::string path = _folder.File("blocker/prefs.txt");
  LogCapture capture;
  capture.SetQuiet(true);
  FilePreferenceStore store(path);
  store.SetInt("Coins", 1);
  // A second, different value forces another attempt to save; the single Error expected below
  // shows that repeated failures are not reported again.
  store.SetInt("Coins", 2);
  EXPECT_EQ(store.GetInt("Coins"), 2);
  EXPECT_FALSE(store.LastWriteSucceeded());
  ASSERT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.ContainsSubstring(path));
}

TEST_F(FileStore, AFullDiskLeavesTheFileAsItWasUntilAChangeFindsRoomAgain) {
  {
    FilePreferenceStore store(_path);
    store.SetInt("Coins", 250);
  }
  const std::string before = ReadText(_path);
  LogCapture capture;
  capture.SetQuiet(true);
  FilePreferenceStore store(_path);
  // Set only after the store is open, so that loading works normally and just the two saves fail.
  // The switch is static and not tied to this store, so it has to go back to 0 before anything
  // else is expected to write.
  FilePreferenceStore::FailWritesForTests(ENOSPC);
  store.SetInt("Coins", 260);
  store.SetInt("Level", 4);
  FilePreferenceStore::FailWritesForTests(0);
  EXPECT_FALSE(store.LastWriteSucceeded());
  EXPECT_EQ(ReadText(_path), before) << "a failed save leaves the last good file";
  EXPECT_FALSE(fs::exists(_path + ".tmp"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "one report for the run of failures";
  EXPECT_TRUE(capture.ContainsSubstring(std::strerror(ENOSPC)));
  EXPECT_EQ(store.GetInt("Coins"), 260) << "the session keeps the change";
  // Each save writes the whole set of values, not just the changed key. That is how Level, set
  // while writes failed, reaches the disk together with Coins.
  store.SetInt("Coins", 270);
  EXPECT_TRUE(store.LastWriteSucceeded());
  FilePreferenceStore reopened(_path);
  EXPECT_EQ(reopened.GetInt("Coins"), 270);
  EXPECT_EQ(reopened.GetInt("Level"), 4) << "the change made on the full disk is saved with the next one";
}

TEST_F(FileStore, ADamagedFileThatCannotBeCopiedAsideIsNeverWrittenOver) {
  const std::string damaged = std::string(PreferenceFile::HEADER) + "\ni\tCoins\t250\n#~@!garbage\n";
  WriteText(_path, damaged);
  LogCapture capture;
  capture.SetQuiet(true);
  // Here the failure is switched on before the store opens, because the copy of a damaged file is
  // made during opening. With no copy to fall back on, the store gives up saving and works from
  // memory, and the original bytes stay the only record.
  FilePreferenceStore::FailWritesForTests(ENOSPC);
  FilePreferenceStore store(_path);
  store.SetInt("Coins", 300);
  FilePreferenceStore::FailWritesForTests(0);
  EXPECT_FALSE(store.Persistent());
  EXPECT_EQ(store.GetInt("Coins"), 300);
  EXPECT_EQ(ReadText(_path), damaged);
  EXPECT_FALSE(fs::exists(_path + ".damaged-1")) << "a half copy is removed again";
}

// One damaged text and what opening it must yield: the entries that are still readable, with their
// values, and the keys that must be absent afterwards.
struct DamageCase {
  const char* name;
  std::string text;
  std::vector<std::pair<std::string, int32_t>> survivingInts;
  std::vector<std::pair<std::string, std::string>> survivingTexts;
  std::vector<std::string> lost;
};

std::string Header() { return std::string(PreferenceFile::HEADER) + "\n"; }

// A damaged line costs only itself. The cut-off case drops "i\tCoins\t25" although it looks
// complete: without its newline it could be the start of 250, and a wrong value is worse than
// none. 2147483648 is one more than an int32_t can hold and must be rejected, not wrapped or
// clamped. Without the header the file counts as damaged, yet its lines are still read.
std::vector<DamageCase> DamageCases() {
  return {
      {"garbage line", Header() + "i\tCoins\t250\n#~@!garbage\ni\tLevel\t7\n", {{"Coins", 250}, {"Level", 7}}, {}, {}},
      {"cut-off last line", Header() + "i\tLevel\t7\ni\tCoins\t25", {{"Level", 7}}, {}, {"Coins"}},
      {"missing header",
       "i\tLevel\t7\ns\tLastUpgradeType\tarrow\n",
       {{"Level", 7}},
       {{"LastUpgradeType", "arrow"}},
       {}},
      {"unknown escape", Header() + "s\tName\tbad\\qescape\ni\tLevel\t3\n", {{"Level", 3}}, {}, {"Name"}},
      {"int too large", Header() + "i\tCoins\t2147483648\ni\tLevel\t3\n", {{"Level", 3}}, {}, {"Coins"}},
      {"int with junk", Header() + "i\tCoins\t12abc\ni\tLevel\t3\n", {{"Level", 3}}, {}, {"Coins"}},
      {"unknown kind",
       Header() + "f\tSpeed\t1.5\ns\tLastUpgradeType\tincome\n",
       {},
       {{"LastUpgradeType", "income"}},
       {"Speed"}},
      {"binary junk", Header() + std::string("\0\xff\x01\n", 4) + "i\tLevel\t9\n", {{"Level", 9}}, {}, {}},
      {"empty file", "", {}, {}, {"Level"}},
  };
}

TEST_F(FileStore, DamagedFileIsReportedKeptAsideAndItsReadableLinesSurvive) {
  for (const DamageCase& damage : DamageCases()) {
    SCOPED_TRACE(damage.name);
    // A folder per case, because the copies are numbered: in a shared folder the second case would
    // find .damaged-1 taken.
    TempFolder folder;
    const std::string path = folder.File("prefs.txt");
    WriteText(path, damage.text);
    LogCapture capture;
    capture.SetQuiet(true);
    FilePreferenceStore store(path);

    ASSERT_EQ(capture.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.ContainsSubstring("Preferences file " + path + " is damaged"));
    EXPECT_TRUE(capture.ContainsSubstring(path + ".damaged-1"));
    EXPECT_EQ(ReadText(path + ".damaged-1"), damage.text) << "the damaged file is kept byte for byte";
    for (const auto& [key, value] : damage.survivingInts) EXPECT_EQ(store.GetInt(key, -1), value) << key;
    for (const auto& [key, value] : damage.survivingTexts) EXPECT_EQ(store.GetString(key, "?"), value) << key;
    for (const std::string& key : damage.lost) EXPECT_FALSE(store.HasKey(key)) << key;

    // Drops the first opening's warning so that only the second one is counted. Nothing was set in
    // between, so a clean reopening proves that opening alone repaired the file.
    capture.Clear();
    FilePreferenceStore reopened(path);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0) << "the readable values were written back cleanly";
    for (const auto& [key, value] : damage.survivingInts) EXPECT_EQ(reopened.GetInt(key, -1), value) << key;
  }
}

// Neither text has the header, so both openings find damage. The first leaves a repaired file,
// which is then overwritten with the second text; the second opening finds .damaged-1 taken and
// has to move on to .damaged-2.
TEST_F(FileStore, LaterDamageIsKeptUnderANewNameNeverOverAnEarlierCopy) {
  LogCapture capture;
  capture.SetQuiet(true);
  WriteText(_path, "first damage\n");
  { FilePreferenceStore store(_path); }
  WriteText(_path, "second damage\n");
  { FilePreferenceStore store(_path); }
  EXPECT_EQ(ReadText(_path + ".damaged-1"), "first damage\n");
  EXPECT_EQ(ReadText(_path + ".damaged-2"), "second damage\n");
}

TEST_F(FileStore, UnreadableFileIsReportedMovedAsideAndTheStoreStartsEmpty) {
  // A folder in the file's place cannot be read as a file (and, unlike permissions, not even by root).
  ASSERT_TRUE(fs::create_directory(_path));
  LogCapture capture;
  capture.SetQuiet(true);
  FilePreferenceStore store(_path);
  // An Error, where a file that can be read but not fully parsed gives a Warning.
  ASSERT_EQ(capture.Count(LogLevel::Error), 1);
  EXPECT_TRUE(capture.ContainsSubstring("Preferences file " + _path + " could not be read"));
  EXPECT_TRUE(fs::is_directory(_path + ".damaged-1")) << "kept aside, not deleted";
  EXPECT_FALSE(store.HasKey("Level"));
  // Saving works again only because the folder was moved away and the path is free for a file.
  store.SetInt("Level", 3);
  EXPECT_TRUE(store.LastWriteSucceeded());
  EXPECT_EQ(FilePreferenceStore(_path).GetInt("Level"), 3);
}

// ---------------------------------------------------------------------------------------------
// A kill at any instant leaves either the old or the new file.
//
// A writer process sets KEYS keys to one generation number, key by key in order, then a label to
// the same generation, and goes on with the next generation, each change saved by itself. It is
// killed at a random moment after its first save. Whatever was on disk then must parse without
// damage and show exactly a committed state: the first keys at generation g, the rest at g - 1, and
// the label at g - 1 (or g once every key holds g).

constexpr int KEYS = 16;
constexpr int KILLS = 100;
const char* const LABEL = "Label";

std::string KeyName(int index) { return "Key\t" + std::to_string(index); }  // a tab to exercise escaping
// The newline makes the label depend on escaping as well, so a line cut inside it cannot pass for
// a whole one.
std::string LabelText(int32_t generation) { return "generation\n" + std::to_string(generation); }

// The committed state as (generation, keys already at that generation); label included as one step
// more. Fails the test when the content is not a state the writer could have committed.
struct WriterState {
  int32_t generation = 0;
  int step = 0;  // 0..KEYS keys at `generation`, KEYS + 1 once the label holds it too

  // Orders states as the writer reaches them: generation first, then step. With 16 keys,
  // generation 3 with its label written (step 17) comes before generation 4 with one key written
  // (step 1).
  bool operator<(const WriterState& other) const {
    return generation != other.generation ? generation < other.generation : step < other.step;
  }
};

// Key 0 is the first written in a round, so its value names the current generation. If keys 0 to 4
// hold 7, the step is 5, the other eleven keys must hold 6 and the label must be that of 6. With
// all 16 at 7, the step is 16 while the label is still at 6, and 17 once it is at 7. No entries at
// all gives the default state; on a mismatch the result is empty and problem says why.
std::optional<WriterState> ReadCommittedState(const MemoryPreferenceStore::Entries& entries, std::string& problem) {
  MemoryPreferenceStore store;
  // Copying the entries into a memory store gives access to the typed getters, so a value of the
  // wrong kind reads as the default and shows up as a mismatch.
  for (const auto& [key, value] : entries) store.Put(key, value);
  if (!store.HasKey(KeyName(0))) {
    if (!entries.empty()) problem = "values present before the first key";
    return entries.empty() ? std::optional<WriterState>(WriterState{}) : std::nullopt;
  }
  WriterState state;
  state.generation = store.GetInt(KeyName(0), -1);
  int index = 0;
  while (index < KEYS && store.GetInt(KeyName(index), -1) == state.generation) ++index;
  state.step = index;
  for (; index < KEYS; ++index) {
    // In generation 1 no earlier round exists, so keys not yet written are absent. From generation
    // 2 on, an absent key reads as -1, which matches no generation, and is reported.
    const bool firstRound = state.generation == 1 && !store.HasKey(KeyName(index));
    if (!firstRound && store.GetInt(KeyName(index), -1) != state.generation - 1) {
      problem =
          KeyName(index) + " holds neither generation " + std::to_string(state.generation) + " nor the one before";
      return std::nullopt;
    }
  }
  const std::string label = store.GetString(LABEL, "absent");
  if (state.step == KEYS && label == LabelText(state.generation)) {
    state.step = KEYS + 1;
  } else if (label != LabelText(state.generation - 1) && !(state.generation == 1 && label == "absent")) {
    problem = "label \"" + label + "\" does not match generation " + std::to_string(state.generation);
    return std::nullopt;
  }
  return state;
}

// Runs in the forked child until it is killed. Tells the parent through ready after its first save.
[[noreturn]] void RunWriter(const std::string& path, int ready) {
  FilePreferenceStore store(path);
  // With keys 0 to 4 at 7, writing resumes at key 5 with 7. If only the label is behind, next is
  // 16, the key loop is skipped and the label comes first. On a new file key 0 is absent, so
  // generation starts at 0 and is raised to 1 below. Resuming at the exact next step makes the
  // first save a real change, since writing an equal value would save nothing.
  int32_t generation = store.GetInt(KeyName(0), 0);
  // Finish an interrupted round first, then go on with whole rounds.
  int next = 0;
  while (next < KEYS && store.GetInt(KeyName(next), -1) == generation) ++next;
  if (next == KEYS && store.GetString(LABEL) == LabelText(generation)) {
    ++generation;
    next = 0;
  }
  if (generation == 0) generation = 1;
  bool told = false;
  for (int rounds = 0; rounds < 100000; ++rounds) {  // a bound in case the parent dies first
    for (; next < KEYS; ++next) {
      store.SetInt(KeyName(next), generation);
      // The byte goes out only after SetInt has returned, so the parent knows that at least one
      // save is finished; it is tried again after the next key if the write fails.
      if (!told) {
        const char byte = 1;
        told = ::write(ready, &byte, 1) == 1;
      }
    }
    store.SetString(LABEL, LabelText(generation));
    ++generation;
    next = 0;
  }
  ::_exit(0);
}

TEST_F(FileStore, KillingTheWriterAtAnyMomentLeavesTheOldOrTheNewContent) {
  // A fixed seed repeats the same series of delays, each up to about 3 milliseconds, though where
  // a kill lands still depends on scheduling.
  Random delays(20240611);
  WriterState last;
  int killsDuringASave = 0;
  for (int kill = 0; kill < KILLS; ++kill) {
    // Created before the fork so that both processes hold its ends; each then closes the one it
    // does not use.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(ready[0]);
      RunWriter(_path, ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    // Blocks until the child's first save. As the parent has closed its own write end, a child
    // that dies early makes read return 0 instead of waiting forever.
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(delays.Range(0, 3000)));
    ::kill(writer, SIGKILL);
    // Waiting for the child makes sure that it is gone before the file is examined. The assertion
    // on started comes after this, so a failure there leaves no writer running.
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_TRUE(started) << "the writer died before its first save";
    // A temporary file left behind means the kill came in the middle of a save: the case that matters.
    if (fs::exists(_path + ".tmp")) ++killsDuringASave;

    // The raw bytes are decoded before any store opens the path, because opening a damaged file
    // repairs it and would hide a torn save.
    const std::string text = ReadText(_path);
    const PreferenceFileContent content = PreferenceFile::Decode(text);
    ASSERT_FALSE(content.Damaged()) << "kill " << kill << " left a torn file:\n" << text;
    std::string problem;
    const std::optional<WriterState> state = ReadCommittedState(content.Entries, problem);
    ASSERT_TRUE(state.has_value()) << "kill " << kill << ": " << problem << "\n" << text;
    // The comparison is strict: an equal state would mean that the writer's confirmed save is
    // missing, a smaller one that older saves were undone.
    ASSERT_TRUE(last < *state) << "kill " << kill << ": every writer saves at least once, and saves are never lost";
    last = *state;

    // A normal opening must also succeed without complaint, even when the kill left a temporary
    // file behind.
    LogCapture capture;
    FilePreferenceStore reader(_path);
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0);
    EXPECT_EQ(reader.GetInt(KeyName(0), -1), state->generation);
  }
  // Covers the writers' openings too: they ran in other processes, whose log entries the parent's
  // capture cannot see, but a copy set aside would still be on disk.
  EXPECT_FALSE(fs::exists(_path + ".damaged-1"));
  // Only recorded in the test report, not asserted, since the number depends on timing.
  RecordProperty("KillsDuringASave", killsDuringASave);
}

// ---------------------------------------------------------------------------------------------
// The data folder.

class ScopedEnv {
 public:
  // A null value unsets the variable. The old value is copied before the change, because the
  // pointer from getenv may no longer be valid after setenv.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (_old) {
      ::setenv(_name, _old->c_str(), 1);
    } else {
      ::unsetenv(_name);
    }
  }

 private:
  // Kept as a pointer and used again in the destructor, so the name must outlive the object, as a
  // string literal does.
  const char* _name;
  // Empty when the variable was not set, which lets the destructor unset it again instead of
  // leaving it set to an empty text.
  std::optional<std::string> _old;
};

// A null field means that the variable is unset while the case runs.
struct DataDirCase {
  const char* quiverDataDir;
  const char* xdgDataHome;
  const char* home;
  const char* expected;
};

// Each row takes away or spoils one more source. A relative XDG_DATA_HOME is passed over in favour
// of HOME, and with nothing set the result is the relative folder "quiver-data".
TEST(DataDir, FollowsTheOverrideThenXdgThenHome) {
  const DataDirCase cases[] = {
      {"/games/quiver-test", "/xdg", "/home/p", "/games/quiver-test"},
      {nullptr, "/xdg", "/home/p", "/xdg/quiver"},
      {"", "/xdg", "/home/p", "/xdg/quiver"},
      {nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/quiver"},
      {nullptr, nullptr, "/home/p", "/home/p/.local/share/quiver"},
      {nullptr, nullptr, nullptr, "quiver-data"},
  };
  for (const DataDirCase& c : cases) {
    // All three variables are set for each row, so the machine's own environment cannot affect the
    // result, and they are restored before the next row.
    ScopedEnv quiver("QUIVER_DATA_DIR", c.quiverDataDir);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultDataDir(), c.expected);
  }
}

// The override outranks even QUIVER_DATA_DIR and also moves the preferences path. It outlives the
// call that sets it, so it is cleared before the test ends to keep it from reaching later tests.
TEST(DataDir, AnOverrideWinsUntilCleared) {
  ScopedEnv quiver("QUIVER_DATA_DIR", "/from/env");
  SetDataDirOverride("/from/command/line");
  EXPECT_EQ(DataDir(), "/from/command/line");
  EXPECT_EQ(DefaultPreferencesPath(), "/from/command/line/preferences.txt");
  SetDataDirOverride("");
  EXPECT_EQ(DataDir(), "/from/env");
}

}  // namespace
}  // namespace quiver
