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
// Rules: member names match exactly (case included); members come in any order; a missing member
// keeps the record's value; unknown members are ignored. A member of the wrong kind, a number that
// does not fit, or text that is not JSON is an error naming the member's path ("Bosses[2].Hp").
// The first error stops the read, and ReadJson leaves the record untouched when it fails: the caller
// decides the fallback. No exception leaves these functions.
//
// Kinds: int32_t wants an integer that fits 32 bits (1.0 is not an integer); float and double take
// any number that fits; bool wants true or false; std::string wants a string; a record (anything
// with Read(JsonReader&)) wants an object; std::vector<T> wants an array of T. null is never a value.

#include <nlohmann/json_fwd.hpp>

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

class JsonReader {
 public:
  // Reads an object; error receives the first failure. Used by ReadJson; records only see readers.
  JsonReader(const nlohmann::json& object, std::string path, std::string& error);

  // Reads member name into value when present; see the header comment for the kinds.
  template <class T>
  void Field(std::string_view name, T& value) {
    if (const nlohmann::json* member = Member(name)) ReadAt(*member, MemberPath(name), value);
  }

  // Reads the optional member name into value and says whether the document gave it (value keeps
  // its default otherwise), for records that must tell "left out" from "given as the default".
  template <class T>
  bool FieldIfGiven(std::string_view name, T& value) {
    const bool given = Has(name);
    Field(name, value);
    return given;
  }

  bool Has(std::string_view name) const;
  // For a record's own checks: reports member name as invalid with a reason ("must be positive").
  void Fail(std::string_view name, std::string_view reason);
  bool Ok() const { return _error.empty(); }
  // Where this reader is in the document: "" at the top, "Bosses[2]" in a nested record.
  const std::string& Path() const { return _path; }

 private:
  const nlohmann::json* Member(std::string_view name) const;  // nullptr when absent or after an error
  std::string MemberPath(std::string_view name) const;

  template <class T>
  void ReadAt(const nlohmann::json& node, const std::string& path, T& value) {
    if constexpr (JsonRecord<T>) {
      if (!ExpectObject(node, path)) return;
      JsonReader nested(node, path, _error);
      value.Read(nested);
    } else {
      ReadScalar(node, path, value);
    }
  }

  template <class T>
  void ReadAt(const nlohmann::json& node, const std::string& path, std::vector<T>& values) {
    if (!ExpectArray(node, path)) return;
    const size_t count = ArraySize(node);
    std::vector<T> read(count);  // elements start from their defaults, like a record
    for (size_t i = 0; i < count && Ok(); ++i) ReadAt(Element(node, i), path + "[" + std::to_string(i) + "]", read[i]);
    if (Ok()) values = std::move(read);
  }

  void ReadScalar(const nlohmann::json& node, const std::string& path, int32_t& value);
  void ReadScalar(const nlohmann::json& node, const std::string& path, float& value);
  void ReadScalar(const nlohmann::json& node, const std::string& path, double& value);
  void ReadScalar(const nlohmann::json& node, const std::string& path, bool& value);
  void ReadScalar(const nlohmann::json& node, const std::string& path, std::string& value);

  bool ExpectObject(const nlohmann::json& node, const std::string& path);
  bool ExpectArray(const nlohmann::json& node, const std::string& path);
  static size_t ArraySize(const nlohmann::json& array);
  static const nlohmann::json& Element(const nlohmann::json& array, size_t index);
  void Mismatch(const nlohmann::json& node, const std::string& path, std::string_view expected);

  const nlohmann::json& _object;
  std::string _path;
  std::string& _error;
};

namespace json_detail {
bool IsObject(const nlohmann::json& value);
std::string Describe(const nlohmann::json& value);
// Parses text and hands the document to read; invalid JSON is an error giving line and column.
JsonResult ParseThen(std::string_view text, const std::function<JsonResult(const nlohmann::json&)>& read);
}  // namespace json_detail

// Reads an already parsed document into record; record is untouched on failure.
template <JsonRecord Record>
JsonResult ReadJsonValue(const nlohmann::json& value, Record& record) {
  JsonResult result;
  if (!json_detail::IsObject(value)) {
    result.Error = "expected an object at the top, found " + json_detail::Describe(value);
    return result;
  }
  Record copy = record;
  JsonReader reader(value, "", result.Error);
  copy.Read(reader);
  if (result.Ok()) record = std::move(copy);
  return result;
}

// Parses text and reads it into record; record is untouched on failure.
template <JsonRecord Record>
JsonResult ReadJson(std::string_view text, Record& record) {
  return json_detail::ParseThen(text, [&record](const nlohmann::json& value) { return ReadJsonValue(value, record); });
}

}  // namespace quiver
