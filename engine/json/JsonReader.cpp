#include "engine/json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quiver {

using nlohmann::json;

namespace {

constexpr size_t MAX_SHOWN_VALUE = 40;

// Records the first syntax error of a document; every other event is accepted and dropped.
class ErrorFinder : public nlohmann::json_sax<json> {
 public:
  explicit ErrorFinder(std::string_view text) : _text(text) {}

  std::string Error;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& failure) override {
    // The library's text reads "[json.exception.parse_error.101] parse error at line 1, column 9:
    // ..."; keep what follows the bracketed id.
    std::string text = failure.what();
    const size_t close = text.find("] ");
    Error = close == std::string::npos ? text : text.substr(close + 2);
    // A number too large for a double is reported without a place ("number overflow parsing
    // '1e400'"): say where it stands, as for every other fault.
    if (Error.find("line ") == std::string::npos) Error += PlaceOf(position);
    return false;
  }

 private:
  // " at line L, column C" of the byte just read at position (counted from 1).
  [[nodiscard]] std::string PlaceOf(std::size_t position) const {
    const size_t upTo = std::min(position, _text.size());
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < upTo; ++i) {
      if (_text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    return " at line " + std::to_string(line) + ", column " + std::to_string(upTo - lineStart);
  }

  std::string_view _text;
};

std::string KindName(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    case json::value_t::binary:
      return "binary data";
    case json::value_t::discarded:
      return "nothing";
  }
  return "an unknown value";
}

}  // namespace

namespace json_detail {

bool IsObject(const json& value) { return value.is_object(); }

std::string Describe(const json& value) {
  std::string text = KindName(value);
  if (value.is_primitive() && !value.is_null()) {
    // replace: a document built in code may hold invalid UTF-8, which would otherwise throw.
    std::string shown = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (shown.size() > MAX_SHOWN_VALUE) {
      size_t cut = MAX_SHOWN_VALUE;
      // Never cut a UTF-8 character in two: step back over continuation bytes.
      while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0u) == 0x80u) --cut;
      shown = shown.substr(0, cut) + "...";
    }
    text += " " + shown;
  }
  return text;
}

JsonResult ParseThen(std::string_view text, const std::function<JsonResult(const json&)>& read) {
  const json document = json::parse(text, nullptr, false);
  if (!document.is_discarded()) return read(document);
  ErrorFinder finder(text);
  json::sax_parse(text, &finder, nlohmann::json::input_format_t::json, true, false);
  JsonResult result;
  result.Error = "invalid JSON: " + (finder.Error.empty() ? std::string("cannot be parsed") : finder.Error);
  return result;
}

}  // namespace json_detail

JsonReader::JsonReader(const json& object, std::string path, std::string& error)
    : _object(object), _path(std::move(path)), _error(error) {}

bool JsonReader::Has(std::string_view name) const { return _object.is_object() && _object.contains(name); }

void JsonReader::Fail(std::string_view name, std::string_view reason) {
  if (Ok()) _error = "member \"" + MemberPath(name) + "\": " + std::string(reason);
}

const json* JsonReader::Member(std::string_view name) const {
  if (!Ok() || !_object.is_object()) return nullptr;
  const auto found = _object.find(name);
  return found == _object.end() ? nullptr : &*found;
}

std::string JsonReader::MemberPath(std::string_view name) const {
  return _path.empty() ? std::string(name) : _path + "." + std::string(name);
}

void JsonReader::Mismatch(const json& node, const std::string& path, std::string_view expected) {
  if (Ok())
    _error = "member \"" + path + "\": expected " + std::string(expected) + ", found " + json_detail::Describe(node);
}

bool JsonReader::ExpectObject(const json& node, const std::string& path) {
  if (node.is_object()) return true;
  Mismatch(node, path, "an object");
  return false;
}

bool JsonReader::ExpectArray(const json& node, const std::string& path) {
  if (node.is_array()) return true;
  Mismatch(node, path, "an array");
  return false;
}

size_t JsonReader::ArraySize(const json& array) { return array.size(); }

const json& JsonReader::Element(const json& array, size_t index) { return array[index]; }

void JsonReader::ReadScalar(const json& node, const std::string& path, int32_t& value) {
  constexpr auto LOW = std::numeric_limits<int32_t>::min();
  constexpr auto HIGH = std::numeric_limits<int32_t>::max();
  if (node.is_number_unsigned()) {
    const auto number = node.get<json::number_unsigned_t>();
    if (number <= static_cast<json::number_unsigned_t>(HIGH)) {
      value = static_cast<int32_t>(number);
      return;
    }
  } else if (node.is_number_integer()) {
    const auto number = node.get<json::number_integer_t>();
    if (number >= LOW && number <= HIGH) {
      value = static_cast<int32_t>(number);
      return;
    }
  }
  Mismatch(node, path, "an integer that fits 32 bits");
}

void JsonReader::ReadScalar(const json& node, const std::string& path, double& value) {
  if (node.is_number()) {
    value = node.get<double>();
    return;
  }
  Mismatch(node, path, "a number");
}

void JsonReader::ReadScalar(const json& node, const std::string& path, float& value) {
  // Converting a double beyond the float range is undefined, so it is an error here.
  if (node.is_number()) {
    const double number = node.get<double>();
    if (std::isfinite(number) && std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())) {
      value = static_cast<float>(number);
      return;
    }
  }
  Mismatch(node, path, "a number that fits a float");
}

void JsonReader::ReadScalar(const json& node, const std::string& path, bool& value) {
  if (node.is_boolean()) {
    value = node.get<bool>();
    return;
  }
  Mismatch(node, path, "true or false");
}

void JsonReader::ReadScalar(const json& node, const std::string& path, std::string& value) {
  if (node.is_string()) {
    value = node.get<std::string>();
    return;
  }
  Mismatch(node, path, "a string");
}

}  // namespace quiver
