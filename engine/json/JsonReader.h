#pragma once
// Reads JSON documents into the game's records (remote configuration, level files).
//
// A record says how it is read in one member function, member by member:
//
//   struct EnemyHPConfig {
//     int32_t Giant = 100;
//     float Speed = 1.5f;
//     std::vector<Boss> Bosses;          // Boss has its own Read(JsonReader&)
//     void Read(JsonReader& reader) {
//       reader.Field("Giant", Giant);
//       reader.Field("Speed", Speed);
//       reader.Field("Bosses", Bosses);
//     }
//   };
//
//   EnemyHPConfig config;                // starts with the defaults
//   JsonResult result = ReadJson(text, config);
//   if (!result) Log::Warning("EnemyHPConfig: ", result.Error, "; using the defaults");
//
// Rules: member names match exactly (case included); members come in any order (a name given twice
// takes its last value); a missing member keeps the record's value; unknown members are ignored. A
// member of the wrong kind, a number that does not fit, or text that is not JSON (strings must be
// UTF-8) is an error naming the member's path ("Bosses[2].Hp"). The first error stops the read, and
// ReadJson leaves the record untouched when it fails: the caller decides the fallback. No exception
// leaves these functions.
//
// Kinds: int32_t wants an integer that fits 32 bits (1.0 is not an integer); float and double take
// any number that fits, correctly rounded from its decimal text; bool wants true or false;
// std::string wants a string; a record (anything with Read(JsonReader&)) wants an object;
// std::vector<T> wants an array of T. null is never a value.
//
// What parses the text is this folder's own business: nothing outside JsonReader.cpp sees it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quiver {

struct JsonResult {
  std::string Error;  // empty when the read succeeded

  bool Ok() const { return Error.empty(); }
  explicit operator bool() const { return Ok(); }
};

class JsonReader;

template <class T>
concept JsonRecord = requires(T& record, JsonReader& reader) {
  record.Read(reader);
};

// One value of a parsed document; only JsonReader.cpp knows what it holds.
struct JsonNode;

class JsonReader {
 public:
  // Reads an object; error receives the first failure. Used by ReadJson; records only see readers.
  JsonReader(const JsonNode& object, std::string path, std::string& error);

  // Reads member name into value when present; see the header comment for the kinds.
  template <class T>
  void Field(std::string_view name, T& value) {
    ReadMember(name, &value, &ReadInto<T>);
  }

  // Reads the optional member name into value and says whether the document gave it (value keeps
  // its default otherwise), for records that must tell "left out" from "given as the default".
  template <class T>
  bool FieldIfGiven(std::string_view name, T& value) {
    return ReadMember(name, &value, &ReadInto<T>);
  }

  bool Has(std::string_view name) const;
  // For a record's own checks: reports member name as invalid with a reason ("must be positive").
  void Fail(std::string_view name, std::string_view reason);
  bool Ok() const { return _error.empty(); }
  // Where this reader is in the document: "" at the top, "Bosses[2]" in a nested record.
  const std::string& Path() const { return _path; }

 private:
  // Reads a value of one kind from node at path into the value at item: one small function a kind,
  // so that every member of every record is read through the one ReadMember below.
  using ReadFunction = void (*)(JsonReader& reader, const JsonNode& node, const std::string& path, void* item);
  template <class T>
  static void ReadInto(JsonReader& reader, const JsonNode& node, const std::string& path, void* item) {
    reader.ReadAt(node, path, *static_cast<T*>(item));
  }
  // Reads member name with read when it is present and nothing failed yet; says whether it is present.
  bool ReadMember(std::string_view name, void* value, ReadFunction read);
  std::string MemberPath(std::string_view name) const;

  template <class T>
  void ReadAt(const JsonNode& node, const std::string& path, T& value) {
    if constexpr (JsonRecord<T>) {
      ReadRecord(node, path, &value, [](void* record, JsonReader& nested) { static_cast<T*>(record)->Read(nested); });
    } else {
      ReadScalar(node, path, value);
    }
  }

  template <class T>
  void ReadAt(const JsonNode& node, const std::string& path, std::vector<T>& values) {
    const size_t count = ArraySize(node, path);
    if (!Ok()) return;
    std::vector<T> read(count);  // elements start from their defaults, like a record
    ReadElements(node, path, read.data(), sizeof(T), &ReadInto<T>);
    if (Ok()) values.swap(read);
  }

  // One copy for every kind of record: the record's Read is handed over as a plain function.
  void ReadRecord(const JsonNode& node, const std::string& path, void* record, void (*read)(void*, JsonReader&));
  // One loop for every kind of list: element i of the array node is read into the item at first + i * size.
  void ReadElements(const JsonNode& node, const std::string& path, void* first, size_t size, ReadFunction read);

  void ReadScalar(const JsonNode& node, const std::string& path, int32_t& value);
  void ReadScalar(const JsonNode& node, const std::string& path, float& value);
  void ReadScalar(const JsonNode& node, const std::string& path, double& value);
  void ReadScalar(const JsonNode& node, const std::string& path, bool& value);
  void ReadScalar(const JsonNode& node, const std::string& path, std::string& value);

  // The array's length; an error (and 0) when node is not an array.
  size_t ArraySize(const JsonNode& node, const std::string& path);
  static std::string ElementPath(const std::string& path, size_t index);
  void Mismatch(const JsonNode& node, const std::string& path, std::string_view expected);

  const JsonNode& _object;
  std::string _path;
  std::string& _error;
};

namespace json_detail {
// Parses text and reads its top object with read(record, reader); invalid JSON is an error giving
// line and column, and a top that is not an object is an error too.
JsonResult ParseThen(std::string_view text, void* record, void (*read)(void*, JsonReader&));
}  // namespace json_detail

// Parses text and reads it straight into record, for a caller that drops the record when the read
// fails (it then holds what was read before the error): no copy of the record is made.
template <JsonRecord Record>
JsonResult ReadJsonInPlace(std::string_view text, Record& record) {
  return json_detail::ParseThen(text, &record,
                                [](void* target, JsonReader& reader) { static_cast<Record*>(target)->Read(reader); });
}

// Parses text and reads it into record; record is untouched on failure.
template <JsonRecord Record>
JsonResult ReadJson(std::string_view text, Record& record) {
  Record copy = record;
  JsonResult result = ReadJsonInPlace(text, copy);
  if (result.Ok()) record = std::move(copy);
  return result;
}

// One member of a document's top object, for readers that take whatever names come (the remote
// configuration's key to value).
struct JsonMember {
  std::string_view Name;
  std::string_view Kind;  // "null", "boolean", "number", "string", "array" or "object"
  std::string Value;      // a string's text; a number or a boolean as JSON writes it; else empty
};

// Parses text and hands each member of its top object to each, in the order of their names (a name
// given twice once, with its last value). False when the text is not JSON; topKind receives the
// kind of the top value (members are handed over only when it is "object").
bool ReadJsonMembers(std::string_view text, std::string& topKind, const std::function<void(const JsonMember&)>& each);

// A number as JSON writes it: integers as they are, others in the fewest digits that read back
// the same double ("0.1", "1.5e+20", "100.0").
std::string JsonNumberText(double value);

// Appends text as a JSON string: quoted, with the quote, the backslash and every control character
// escaped (so a line written with it never breaks); other bytes pass through as they are.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace quiver
