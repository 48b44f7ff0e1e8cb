#include "engine/json/JsonReader.h"

// The parser checks the grammar and the UTF-8 of strings and builds the document; numbers it hands
// over as their text, which NumberReader reads as the C library would (correctly rounded).
#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/core/DecimalText.h"
#include "engine/core/NumberText.h"

namespace quiver {

namespace {

using Value = rapidjson::Value;

// Iterative: a document nested thousands deep is refused by the checks, never by the stack.
constexpr unsigned PARSE_FLAGS =
    rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
constexpr size_t MAX_SHOWN_VALUE = 40;

// Builds the document from the parser's events, reading each number from its text: integers that
// fit 64 bits stay integers, every other number is the nearest double, as the C library reads it
// (the parser's own reading rounds a few numbers near the smallest double the other way).
class NumberReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NumberReader> {
 public:
  explicit NumberReader(rapidjson::Document& document) : _document(document) {}

  bool TooLarge = false;       // a number beyond a double stopped the parse
  bool LoneSurrogate = false;  // so did a \u escape of half a pair ("\udc00"), which is no character

  bool Null() { return _document.Null(); }
  bool Bool(bool b) { return _document.Bool(b); }
  bool String(const char* text, rapidjson::SizeType length, bool copy) {
    return Whole(text, length) && _document.String(text, length, copy);
  }
  bool Key(const char* text, rapidjson::SizeType length, bool copy) {
    return Whole(text, length) && _document.Key(text, length, copy);
  }
  bool StartObject() { return _document.StartObject(); }
  bool EndObject(rapidjson::SizeType count) { return _document.EndObject(count); }
  bool StartArray() { return _document.StartArray(); }
  bool EndArray(rapidjson::SizeType count) { return _document.EndArray(count); }

  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    const char* end = text + length;
    if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
      int64_t signedValue = 0;
      if (std::from_chars(text, end, signedValue).ec == std::errc()) return _document.Int64(signedValue);
      uint64_t unsignedValue = 0;
      if (std::from_chars(text, end, unsignedValue).ec == std::errc()) return _document.Uint64(unsignedValue);
    }
    const std::optional<double> value = ReadDecimal(std::string_view(text, length));
    if (!value || !std::isfinite(*value)) {
      TooLarge = true;
      return false;
    }
    return _document.Double(*value);
  }

 private:
  // The parser pairs a first half with its second but lets a second half through alone, as the
  // bytes ED B0..BF: refuse them, as the checks of raw UTF-8 refuse every other broken character.
  bool Whole(const char* text, rapidjson::SizeType length) {
    for (rapidjson::SizeType i = 0; i + 1 < length; ++i) {
      if (static_cast<unsigned char>(text[i]) == 0xED && static_cast<unsigned char>(text[i + 1]) >= 0xA0) {
        LoneSurrogate = true;
        return false;
      }
    }
    return true;
  }

  rapidjson::Document& _document;
};

// Parses text into document; the error (empty when none) gives the line and column of the fault.
std::string Parse(std::string_view text, rapidjson::Document& document);

// A JsonNode is the parser's value under another name; the header never sees the parser.
const Value& Of(const JsonNode& node) { return *reinterpret_cast<const Value*>(&node); }
const JsonNode& NodeOf(const Value& value) { return *reinterpret_cast<const JsonNode*>(&value); }

const char* KindName(const Value& value) {
  switch (value.GetType()) {
    case rapidjson::kNullType:
      return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType:
      return "a boolean";
    case rapidjson::kObjectType:
      return "an object";
    case rapidjson::kArrayType:
      return "an array";
    case rapidjson::kStringType:
      return "a string";
    case rapidjson::kNumberType:
      return value.IsDouble() ? "a number" : "an integer";
  }
  return "an unknown value";
}

// The kind as a JSON document names it: "null", "boolean", "number", ...
const char* TypeName(const Value& value) {
  const char* kind = KindName(value);
  if (value.IsNumber()) return "number";
  if (kind[0] == 'a') return kind[1] == 'n' ? kind + 3 : kind + 2;  // "an object" -> "object", "a string" -> "string"
  return kind;
}

void AppendInteger(std::string& out, const Value& value) {
  char digits[24];
  const std::to_chars_result written = value.IsUint64() ? std::to_chars(digits, digits + sizeof digits, value.GetUint64())
                                                        : std::to_chars(digits, digits + sizeof digits, value.GetInt64());
  out.append(digits, written.ptr);
}

void AppendQuoted(std::string& out, const Value& value) {
  AppendJsonString(out, std::string_view(value.GetString(), value.GetStringLength()));
}

// A plain value as JSON writes it (true, 12, 1.5, "text").
std::string ValueText(const Value& value) {
  std::string text;
  if (value.IsBool()) {
    text = value.GetBool() ? "true" : "false";
  } else if (value.IsDouble()) {
    text = JsonNumberText(value.GetDouble());
  } else if (value.IsNumber()) {
    AppendInteger(text, value);
  } else if (value.IsString()) {
    AppendQuoted(text, value);
  }
  return text;
}

std::string Describe(const Value& value) {
  std::string text = KindName(value);
  if (value.IsBool() || value.IsNumber() || value.IsString()) {
    std::string shown = ValueText(value);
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

const char* ParseFault(rapidjson::ParseErrorCode code) {
  switch (code) {
    case rapidjson::kParseErrorDocumentEmpty:
      return "the text holds no value";
    case rapidjson::kParseErrorDocumentRootNotSingular:
      return "more follows the document's value";
    case rapidjson::kParseErrorValueInvalid:
      return "not a value (an object, array, string, number, true, false or null)";
    case rapidjson::kParseErrorObjectMissName:
      return "expected a member's name in quotes";
    case rapidjson::kParseErrorObjectMissColon:
      return "expected ':' after a member's name";
    case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
      return "expected ',' or '}' after an object member";
    case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
      return "expected ',' or ']' after an array element";
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
      return "expected four hex digits after \\u in a string";
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
      return "a \\u surrogate in a string is not one of a pair";
    case rapidjson::kParseErrorStringEscapeInvalid:
      return "an invalid escape or an unescaped control character in a string";
    case rapidjson::kParseErrorStringMissQuotationMark:
      return "a string has no closing quotation mark";
    case rapidjson::kParseErrorStringInvalidEncoding:
      return "a string is not valid UTF-8";
    case rapidjson::kParseErrorNumberTooBig:
      return "a number too large for a double";
    case rapidjson::kParseErrorNumberMissFraction:
      return "expected digits after a number's '.'";
    case rapidjson::kParseErrorNumberMissExponent:
      return "expected digits in a number's exponent";
    default:
      return "cannot be parsed";
  }
}

std::string Parse(std::string_view text, rapidjson::Document& document) {
  rapidjson::ParseResult parsed;
  bool tooLarge = false;
  bool loneSurrogate = false;
  const auto generate = [&](rapidjson::Document& target) {
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
    NumberReader reader(target);
    rapidjson::Reader parser;
    parsed = parser.Parse<PARSE_FLAGS>(input, reader);
    tooLarge = reader.TooLarge;
    loneSurrogate = reader.LoneSurrogate;
    return !parsed.IsError();
  };
  document.Populate(generate);
  if (!parsed.IsError()) return {};
  // "invalid JSON: parse error at line L, column C: <fault>", counting from 1 at the faulty byte.
  const size_t at = std::min(parsed.Offset(), text.size());
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "invalid JSON: parse error at line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) +
         ": " +
         (tooLarge        ? "a number too large for a double"
          : loneSurrogate ? ParseFault(rapidjson::kParseErrorStringUnicodeSurrogateInvalid)
                          : ParseFault(parsed.Code()));
}

// The member called name (the last, when a document gives it twice), or nullptr.
const Value* FindMember(const Value& object, std::string_view name) {
  if (!object.IsObject()) return nullptr;
  const Value* found = nullptr;
  // By count, not by comparing iterators: C++20 finds the library's comparison ambiguous.
  const auto first = object.MemberBegin();
  for (rapidjson::SizeType i = 0; i < object.MemberCount(); ++i) {
    const auto& member = first[i];
    if (std::string_view(member.name.GetString(), member.name.GetStringLength()) == name) found = &member.value;
  }
  return found;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out.push_back(HEX[(static_cast<unsigned char>(c) >> 4) & 0xF]);
          out.push_back(HEX[static_cast<unsigned char>(c) & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

std::string JsonNumberText(double value) {
  // Written as the library we used to write with did: the shortest digits that read back the same
  // double, in fixed point from 1e-4 up to 1e15, with ".0" on whole numbers, else as d.ddde+XX.
  if (!std::isfinite(value)) return "null";
  std::string text;
  if (std::signbit(value)) {
    text.push_back('-');
    value = -value;
  }
  if (value == 0.0) return text + "0.0";
  // The fewest significant digits that read back the same double, each correctly rounded, found
  // with the game's own decimal writer and reader.
  std::string written;
  int precision = 0;  // digits after the first
  for (;; ++precision) {
    written.clear();
    AppendNumber(written, value, Notation::Scientific, precision);
    if (precision == 16 || ReadDecimal(written) == value) break;
  }
  // Those digits with the point moved into place when there are at most 15 before it and 3 zeros
  // after it: the same digits, as the value rounded at the last of them is the same number.
  const int exponent = std::atoi(written.c_str() + written.find('e') + 1);
  if (exponent < -4 || exponent >= 15) return text + written;
  const int fraction = precision - exponent;
  AppendNumber(text, value, Notation::Fixed, std::max(fraction, 0));
  if (fraction <= 0) text.append(".0");
  return text;
}

namespace json_detail {

JsonResult ParseThen(std::string_view text, void* record, void (*read)(void*, JsonReader&)) {
  rapidjson::Document document;
  JsonResult result;
  result.Error = Parse(text, document);
  if (!result.Ok()) return result;
  if (!document.IsObject()) {
    result.Error = "expected an object at the top, found " + Describe(document);
  } else {
    JsonReader reader(NodeOf(document), "", result.Error);
    read(record, reader);
  }
  return result;
}

}  // namespace json_detail

bool ReadJsonMembers(std::string_view text, std::string& topKind, const std::function<void(const JsonMember&)>& each) {
  rapidjson::Document document;
  if (!Parse(text, document).empty()) return false;
  topKind = TypeName(document);
  if (!document.IsObject()) return true;
  // By name, each name once with its last value.
  std::vector<const Value::Member*> members;
  for (rapidjson::SizeType i = 0; i < document.MemberCount(); ++i) members.push_back(&document.MemberBegin()[i]);
  const auto name = [](const Value::Member* m) { return std::string_view(m->name.GetString(), m->name.GetStringLength()); };
  // A handful of members: sorting by insertion keeps equal names in document order, in little code.
  for (size_t i = 1; i < members.size(); ++i) {
    for (size_t j = i; j > 0 && name(members[j]) < name(members[j - 1]); --j) std::swap(members[j], members[j - 1]);
  }
  for (size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && name(members[i + 1]) == name(members[i])) continue;
    const Value& value = members[i]->value;
    JsonMember member{name(members[i]), TypeName(value), {}};
    if (value.IsString()) {
      member.Value.assign(value.GetString(), value.GetStringLength());
    } else {
      member.Value = ValueText(value);
    }
    each(member);
  }
  return true;
}

JsonReader::JsonReader(const JsonNode& object, std::string path, std::string& error)
    : _object(object), _path(std::move(path)), _error(error) {}

bool JsonReader::Has(std::string_view name) const { return FindMember(Of(_object), name) != nullptr; }

void JsonReader::Fail(std::string_view name, std::string_view reason) {
  if (Ok()) _error = "member \"" + MemberPath(name) + "\": " + std::string(reason);
}

const JsonNode* JsonReader::Member(std::string_view name) const {
  if (!Ok()) return nullptr;
  const Value* found = FindMember(Of(_object), name);
  return found ? &NodeOf(*found) : nullptr;
}

std::string JsonReader::MemberPath(std::string_view name) const {
  return _path.empty() ? std::string(name) : _path + "." + std::string(name);
}

void JsonReader::Field(std::string_view name, int32_t& value) {
  if (const JsonNode* member = Member(name)) ReadScalar(*member, MemberPath(name), value);
}
void JsonReader::Field(std::string_view name, float& value) {
  if (const JsonNode* member = Member(name)) ReadScalar(*member, MemberPath(name), value);
}
void JsonReader::Field(std::string_view name, double& value) {
  if (const JsonNode* member = Member(name)) ReadScalar(*member, MemberPath(name), value);
}
void JsonReader::Field(std::string_view name, bool& value) {
  if (const JsonNode* member = Member(name)) ReadScalar(*member, MemberPath(name), value);
}
void JsonReader::Field(std::string_view name, std::string& value) {
  if (const JsonNode* member = Member(name)) ReadScalar(*member, MemberPath(name), value);
}

void JsonReader::Mismatch(const JsonNode& node, const std::string& path, std::string_view expected) {
  if (Ok()) _error = "member \"" + path + "\": expected " + std::string(expected) + ", found " + Describe(Of(node));
}

void JsonReader::ReadRecord(const JsonNode& node, const std::string& path, void* record,
                            void (*read)(void*, JsonReader&)) {
  if (!Of(node).IsObject()) {
    Mismatch(node, path, "an object");
    return;
  }
  JsonReader nested(node, path, _error);
  read(record, nested);
}

size_t JsonReader::ArraySize(const JsonNode& node, const std::string& path) {
  if (Of(node).IsArray()) return Of(node).Size();
  Mismatch(node, path, "an array");
  return 0;
}

const JsonNode& JsonReader::Element(const JsonNode& array, size_t index) {
  return NodeOf(Of(array)[static_cast<rapidjson::SizeType>(index)]);
}

std::string JsonReader::ElementPath(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

void JsonReader::ReadScalar(const JsonNode& node, const std::string& path, int32_t& value) {
  if (Of(node).IsInt()) {
    value = Of(node).GetInt();
    return;
  }
  Mismatch(node, path, "an integer that fits 32 bits");
}

void JsonReader::ReadScalar(const JsonNode& node, const std::string& path, double& value) {
  if (Of(node).IsNumber()) {
    value = Of(node).GetDouble();
    return;
  }
  Mismatch(node, path, "a number");
}

void JsonReader::ReadScalar(const JsonNode& node, const std::string& path, float& value) {
  // Converting a double beyond the float range is undefined, so it is an error here.
  if (Of(node).IsNumber()) {
    const double number = Of(node).GetDouble();
    if (std::isfinite(number) && std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())) {
      value = static_cast<float>(number);
      return;
    }
  }
  Mismatch(node, path, "a number that fits a float");
}

void JsonReader::ReadScalar(const JsonNode& node, const std::string& path, bool& value) {
  if (Of(node).IsBool()) {
    value = Of(node).GetBool();
    return;
  }
  Mismatch(node, path, "true or false");
}

void JsonReader::ReadScalar(const JsonNode& node, const std::string& path, std::string& value) {
  if (Of(node).IsString()) {
    value.assign(Of(node).GetString(), Of(node).GetStringLength());
    return;
  }
  Mismatch(node, path, "a string");
}

}  // namespace quiver
