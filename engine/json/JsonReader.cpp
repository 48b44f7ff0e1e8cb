#include "engine/json/JsonReader.h"

// The parser is our own, small and iterative: a document nested thousands deep is refused by the
// checks of what it holds, never by the stack. It checks the grammar and the UTF-8 of strings and
// builds the document in two flat arrays (the values, the decoded strings); numbers are read from
// their text by DecimalText, as the C library would read them (correctly rounded).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/core/DecimalText.h"
#include "engine/core/JoinText.h"
#include "engine/core/NumberText.h"

namespace quiver {

enum class JsonKind : uint8_t { Null, False, True, Integer, Unsigned, Number, String, Array, Object };

// One value. A container's children lie side by side (an object's as name, value, name, value...),
// so reading an element or a member is an index, and freeing the document is freeing two arrays.
struct JsonNode {
  JsonKind Kind = JsonKind::Null;
  uint32_t Size = 0;  // a string's bytes; an array's elements; an object's members
  union {
    int64_t Integer = 0;    // Integer: every whole number that fits 64 signed bits
    uint64_t Unsigned;      // Unsigned: whole numbers above those, up to 64 unsigned bits
    double Number;          // Number: every other number
    const char* Text;       // String: its decoded bytes
    size_t FirstIndex;      // Array, Object while parsing: where the children start
    const JsonNode* First;  // Array, Object once parsed
  };

  bool IsContainer() const { return Kind == JsonKind::Array || Kind == JsonKind::Object; }
  bool IsNumber() const { return Kind == JsonKind::Integer || Kind == JsonKind::Unsigned || Kind == JsonKind::Number; }
  bool IsBool() const { return Kind == JsonKind::False || Kind == JsonKind::True; }
  std::string_view String() const { return {Text, Size}; }
  double AsDouble() const {
    return Kind == JsonKind::Integer    ? static_cast<double>(Integer)
           : Kind == JsonKind::Unsigned ? static_cast<double>(Unsigned)
                                        : Number;
  }
};

namespace {

constexpr size_t MAX_SHOWN_VALUE = 40;

struct JsonDocument {
  JsonNode Root;
  std::vector<JsonNode> Children;  // every container's children, each container's together
  std::string Chars;               // every decoded string, end to end
};

// Where and why a text is not JSON.
struct ParseFault {
  size_t At = 0;
  const char* Why = nullptr;
};

constexpr const char* NO_VALUE = "the text holds no value";
constexpr const char* MORE_AFTER = "more follows the document's value";
constexpr const char* NOT_A_VALUE = "not a value (an object, array, string, number, true, false or null)";
constexpr const char* NO_NAME = "expected a member's name in quotes";
constexpr const char* NO_COLON = "expected ':' after a member's name";
constexpr const char* NO_OBJECT_END = "expected ',' or '}' after an object member";
constexpr const char* NO_ARRAY_END = "expected ',' or ']' after an array element";
constexpr const char* BAD_HEX = "expected four hex digits after \\u in a string";
constexpr const char* HALF_PAIR = "a \\u surrogate in a string is not one of a pair";
constexpr const char* BAD_ESCAPE = "an invalid escape or an unescaped control character in a string";
constexpr const char* NO_CLOSING_QUOTE = "a string has no closing quotation mark";
constexpr const char* BAD_UTF8 = "a string is not valid UTF-8";
constexpr const char* TOO_LARGE = "a number too large for a double";
constexpr const char* NO_FRACTION = "expected digits after a number's '.'";
constexpr const char* NO_EXPONENT = "expected digits in a number's exponent";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Parser {
 public:
  Parser(std::string_view text, JsonDocument& document) : _text(text), _document(document) {
    _document.Chars.reserve(text.size());  // decoding never lengthens a string, so Text pointers stay put
  }

  // Parses the whole text; the fault's Why is null when the text is a document.
  ParseFault Run();

 private:
  // What the parser expects next; a value is expected in Start, AfterColon, ArrayStart and AfterElementComma.
  enum class State : uint8_t {
    Start,
    Done,
    ObjectStart,
    AfterName,
    AfterColon,
    AfterMember,
    AfterMemberComma,
    ArrayStart,
    AfterElement,
    AfterElementComma
  };

  // A zero byte ends the text, as the end does: nothing after one is read.
  char Peek() const { return _at < _text.size() ? _text[_at] : '\0'; }
  unsigned char Byte(size_t at) const { return at < _text.size() ? static_cast<unsigned char>(_text[at]) : 0u; }
  void SkipBlanks() {
    for (char c = Peek(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = Peek()) ++_at;
  }
  bool Fail(size_t at, const char* why) {
    _fault = {at, why};
    return false;
  }

  bool Value();
  bool Literal(const char* word, JsonKind kind);
  bool Number();
  bool String();
  bool Utf8Character();
  bool Hex4(size_t escape, unsigned& code);
  void Open(JsonKind kind);
  void Close();
  State AfterValue() const;

  std::string_view _text;
  JsonDocument& _document;
  size_t _at = 0;
  ParseFault _fault;
  std::vector<JsonNode> _values;  // values read and not yet placed in their container
  std::vector<size_t> _open;      // for each open container, where its children start in _values
};

ParseFault Parser::Run() {
  // A byte-order mark at the start is skipped byte by byte, so a part of one in its place is too.
  for (const unsigned char mark : {0xEFu, 0xBBu, 0xBFu}) {
    if (Byte(_at) == mark) ++_at;
  }
  State state = State::Start;
  SkipBlanks();
  while (Peek() != '\0') {
    const char c = Peek();
    switch (state) {
      case State::Start:
      case State::AfterColon:
      case State::ArrayStart:
      case State::AfterElementComma:
        if (c == '[' || c == '{') {
          Open(c == '[' ? JsonKind::Array : JsonKind::Object);
          state = c == '[' ? State::ArrayStart : State::ObjectStart;
        } else if (c == ']' && state == State::ArrayStart) {
          Close();
          state = AfterValue();
        } else if (c == ']' || c == '}' || c == ',' || c == ':') {
          return {_at, state == State::Start ? NO_VALUE : NOT_A_VALUE};
        } else if (Value()) {
          state = AfterValue();
        } else {
          return _fault;
        }
        break;
      case State::ObjectStart:
      case State::AfterMemberComma:
        if (c == '"') {
          if (!String()) return _fault;
          state = State::AfterName;
        } else if (c == '}' && state == State::ObjectStart) {
          Close();
          state = AfterValue();
        } else {
          return {_at, NO_NAME};
        }
        break;
      case State::AfterName:
        if (c != ':') return {_at, NO_COLON};
        ++_at;
        state = State::AfterColon;
        break;
      case State::AfterMember:
      case State::AfterElement: {
        const bool inObject = state == State::AfterMember;
        if (c == ',') {
          ++_at;
          state = inObject ? State::AfterMemberComma : State::AfterElementComma;
        } else if (c == (inObject ? '}' : ']')) {
          Close();
          state = AfterValue();
        } else {
          return {_at, inObject ? NO_OBJECT_END : NO_ARRAY_END};
        }
        break;
      }
      case State::Done:
        return {_at, MORE_AFTER};
    }
    SkipBlanks();
  }
  switch (state) {
    case State::Done:
      break;
    case State::Start:
      return {_at, NO_VALUE};
    case State::ObjectStart:
    case State::AfterMemberComma:
      return {_at, NO_NAME};
    case State::AfterName:
      return {_at, NO_COLON};
    case State::AfterMember:
      return {_at, NO_OBJECT_END};
    case State::AfterElement:
      return {_at, NO_ARRAY_END};
    default:
      return {_at, NOT_A_VALUE};
  }
  // The one value left is the root: point every container at its children, now that they stay put.
  _document.Root = _values.front();
  const auto place = [&](JsonNode& node) {
    if (node.IsContainer()) node.First = _document.Children.data() + node.FirstIndex;
  };
  for (JsonNode& node : _document.Children) place(node);
  place(_document.Root);
  return {};
}

// The state after a value (or a container's end) completes it: the next member, element or the end.
Parser::State Parser::AfterValue() const {
  if (_open.empty()) return State::Done;
  return _values[_open.back() - 1].Kind == JsonKind::Object ? State::AfterMember : State::AfterElement;
}

void Parser::Open(JsonKind kind) {
  ++_at;
  JsonNode node;
  node.Kind = kind;
  _values.push_back(node);
  _open.push_back(_values.size());
}

void Parser::Close() {
  ++_at;
  const size_t first = _open.back();
  _open.pop_back();
  JsonNode& container = _values[first - 1];
  const size_t count = _values.size() - first;
  container.Size = static_cast<uint32_t>(container.Kind == JsonKind::Object ? count / 2 : count);
  container.FirstIndex = _document.Children.size();
  for (size_t i = first; i < _values.size(); ++i) _document.Children.push_back(_values[i]);
  _values.resize(first);
}

// A string, true, false, null or a number: anything else is read as a number and refused there.
bool Parser::Value() {
  switch (Peek()) {
    case '"':
      return String();
    case 't':
      return Literal("true", JsonKind::True);
    case 'f':
      return Literal("false", JsonKind::False);
    case 'n':
      return Literal("null", JsonKind::Null);
    default:
      return Number();
  }
}

bool Parser::Literal(const char* word, JsonKind kind) {
  for (++_at, ++word; *word != '\0'; ++_at, ++word) {
    if (Peek() != *word) return Fail(_at, NOT_A_VALUE);
  }
  JsonNode node;
  node.Kind = kind;
  _values.push_back(node);
  return true;
}

bool Parser::Number() {
  const size_t start = _at;
  const bool minus = Peek() == '-';
  if (minus) ++_at;
  if (!IsDigit(Peek())) return Fail(_at, NOT_A_VALUE);
  // The whole part: a lone 0, or digits from 1. Beyond 64 bits it goes on as a double, and one that
  // would pass a tenth of the largest double before its next digit is too large, whatever follows.
  bool allZero = Peek() == '0';
  const uint64_t limit = minus ? 0x0CCCCCCCCCCCCCCCu : 0x1999999999999999u;
  const char lastDigit = minus ? '8' : '5';
  uint64_t magnitude = 0;  // exact while it fits 64 bits (2^63 when negative)
  bool pastBits = false;
  if (Peek() == '0') {
    ++_at;
  } else {
    double beyond = 0.0;
    for (char c = Peek(); IsDigit(c); c = Peek()) {
      if (!pastBits && magnitude >= limit && (magnitude != limit || c > lastDigit)) {
        pastBits = true;
        beyond = static_cast<double>(magnitude);
      }
      if (pastBits) {
        if (beyond >= 1.7976931348623157e307) return Fail(start, TOO_LARGE);
        beyond = beyond * 10 + (c - '0');
      } else {
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
      }
      ++_at;
    }
  }
  bool whole = true;
  int64_t fractionDigits = 0;
  if (Peek() == '.') {
    whole = false;
    ++_at;
    if (!IsDigit(Peek())) return Fail(_at, NO_FRACTION);
    for (; IsDigit(Peek()); ++_at, ++fractionDigits) allZero = allZero && Peek() == '0';
  }
  if (Peek() == 'e' || Peek() == 'E') {
    whole = false;
    ++_at;
    const bool negative = Peek() == '-';
    if (Peek() == '+' || Peek() == '-') ++_at;
    if (!IsDigit(Peek())) return Fail(_at, NO_EXPONENT);
    // A zero written with an exponent beyond the doubles' (0e400) is refused as too large, as a
    // nonzero one would be.
    int64_t exponent = 0;
    for (; IsDigit(Peek()); ++_at) {
      exponent = std::min<int64_t>(exponent * 10 + (Peek() - '0'), int64_t{1} << 40);
      if (allZero && !negative && exponent > 308 + fractionDigits) return Fail(start, TOO_LARGE);
    }
  }
  JsonNode node;
  if (whole && !pastBits) {
    // Whole numbers stay whole: 64 signed bits, else 64 unsigned bits, else a double.
    const bool fitsSigned = minus || magnitude <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    if (fitsSigned) {
      node.Kind = JsonKind::Integer;
      node.Integer = static_cast<int64_t>(minus ? 0u - magnitude : magnitude);  // 2^63 negated is the least int64
    } else {
      node.Kind = JsonKind::Unsigned;
      node.Unsigned = magnitude;
    }
    _values.push_back(node);
    return true;
  }
  const std::string_view text = _text.substr(start, _at - start);
  const std::optional<double> value = ReadDecimal(text);
  if (!value || !std::isfinite(*value)) return Fail(start, TOO_LARGE);
  node.Kind = JsonKind::Number;
  node.Number = *value;
  _values.push_back(node);
  return true;
}

bool Parser::Hex4(size_t escape, unsigned& code) {
  code = 0;
  for (int i = 0; i < 4; ++i, ++_at) {
    const char c = Peek();
    const int digit = IsDigit(c)               ? c - '0'
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                               : -1;
    if (digit < 0) return Fail(escape, BAD_HEX);
    code = code * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

// One character of two to four bytes, copied when it is well formed UTF-8: no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
bool Parser::Utf8Character() {
  const unsigned char lead = Byte(_at);
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return Fail(_at, BAD_UTF8);
  }
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = Byte(_at + i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return Fail(_at, BAD_UTF8);
  }
  _document.Chars.append(_text.substr(_at, length));
  _at += length;
  return true;
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// A string from its opening quote, decoded onto the document's characters.
bool Parser::String() {
  ++_at;
  std::string& chars = _document.Chars;
  const size_t begin = chars.size();
  bool loneSecondHalf = false;
  for (;;) {
    const char c = Peek();
    if (c == '"') {
      ++_at;
      break;
    }
    if (c == '\\') {
      const size_t escape = _at++;
      const char e = Peek();
      char named = '\0';  // what a one-letter escape stands for
      switch (e) {
        case '"':
        case '\\':
        case '/':
          named = e;
          break;
        case 'b':
          named = '\b';
          break;
        case 'f':
          named = '\f';
          break;
        case 'n':
          named = '\n';
          break;
        case 'r':
          named = '\r';
          break;
        case 't':
          named = '\t';
          break;
        default:
          break;
      }
      if (named != '\0') {
        chars.push_back(named);
        ++_at;
      } else if (e == 'u') {
        ++_at;
        unsigned code = 0;
        if (!Hex4(escape, code)) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
          if (Peek() != '\\' || Byte(_at + 1) != 'u') return Fail(escape, HALF_PAIR);
          _at += 2;
          unsigned second = 0;
          if (!Hex4(escape, second)) return false;
          if (second < 0xDC00 || second > 0xDFFF) return Fail(escape, HALF_PAIR);
          code = (((code - 0xD800) << 10) | (second - 0xDC00)) + 0x10000;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
          loneSecondHalf = true;  // refused once the string is whole, after any other fault in it
        }
        AppendUtf8(chars, code);
      } else {
        return Fail(escape, BAD_ESCAPE);
      }
    } else if (static_cast<unsigned char>(c) < 0x20) {
      return Fail(_at, c == '\0' ? NO_CLOSING_QUOTE : BAD_ESCAPE);
    } else if (static_cast<unsigned char>(c) < 0x80) {
      chars.push_back(c);
      ++_at;
    } else if (!Utf8Character()) {
      return false;
    }
  }
  if (loneSecondHalf) return Fail(_at, HALF_PAIR);
  JsonNode node;
  node.Kind = JsonKind::String;
  node.Size = static_cast<uint32_t>(chars.size() - begin);
  node.Text = chars.data() + begin;
  _values.push_back(node);
  return true;
}

// Parses text into document; the error (empty when none) gives the line and column of the fault.
std::string Parse(std::string_view text, JsonDocument& document) {
  const ParseFault fault = Parser(text, document).Run();
  if (fault.Why == nullptr) return {};
  // "invalid JSON: parse error at line L, column C: <fault>", counting from 1 at the faulty byte.
  const size_t at = std::min(fault.At, text.size());
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return JoinText("invalid JSON: parse error at line ", line, ", column ", at - lineStart + 1, ": ", fault.Why);
}

const char* KindName(const JsonNode& value) {
  switch (value.Kind) {
    case JsonKind::Null:
      return "null";
    case JsonKind::False:
    case JsonKind::True:
      return "a boolean";
    case JsonKind::Object:
      return "an object";
    case JsonKind::Array:
      return "an array";
    case JsonKind::String:
      return "a string";
    case JsonKind::Number:
      return "a number";
    case JsonKind::Integer:
    case JsonKind::Unsigned:
      return "an integer";
  }
  return "an unknown value";
}

// The kind as a JSON document names it: "null", "boolean", "number", ...
const char* TypeName(const JsonNode& value) {
  const char* kind = KindName(value);
  if (value.IsNumber()) return "number";
  if (kind[0] == 'a') return kind[1] == 'n' ? kind + 3 : kind + 2;  // "an object" -> "object", "a string" -> "string"
  return kind;
}

// A plain value as JSON writes it (true, 12, 1.5, "text").
std::string ValueText(const JsonNode& value) {
  std::string text;
  switch (value.Kind) {
    case JsonKind::False:
    case JsonKind::True:
      text = value.Kind == JsonKind::True ? "true" : "false";
      break;
    case JsonKind::Number:
      text = JsonNumberText(value.Number);
      break;
    case JsonKind::Integer:
      text = JoinText(value.Integer);
      break;
    case JsonKind::Unsigned:
      text = JoinText(value.Unsigned);
      break;
    case JsonKind::String:
      AppendJsonString(text, value.String());
      break;
    default:
      break;
  }
  return text;
}

std::string Describe(const JsonNode& value) {
  std::string text = KindName(value);
  if (value.IsBool() || value.IsNumber() || value.Kind == JsonKind::String) {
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

// The member called name (the last, when a document gives it twice), or nullptr.
const JsonNode* FindMember(const JsonNode& object, std::string_view name) {
  if (object.Kind != JsonKind::Object) return nullptr;
  const JsonNode* found = nullptr;
  for (uint32_t i = 0; i < object.Size; ++i) {
    if (object.First[2 * i].String() == name) found = &object.First[2 * i + 1];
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
  JsonDocument document;
  JsonResult result;
  result.Error = Parse(text, document);
  if (!result.Ok()) return result;
  if (document.Root.Kind != JsonKind::Object) {
    result.Error = "expected an object at the top, found " + Describe(document.Root);
  } else {
    JsonReader reader(document.Root, "", result.Error);
    read(record, reader);
  }
  return result;
}

}  // namespace json_detail

bool ReadJsonMembers(std::string_view text, std::string& topKind, const std::function<void(const JsonMember&)>& each) {
  JsonDocument document;
  if (!Parse(text, document).empty()) return false;
  const JsonNode& top = document.Root;
  topKind = TypeName(top);
  if (top.Kind != JsonKind::Object) return true;
  // By name, each name once with its last value; members[i] is a name, members[i] + 1 its value.
  std::vector<const JsonNode*> members;
  for (uint32_t i = 0; i < top.Size; ++i) members.push_back(&top.First[2 * i]);
  const auto name = [](const JsonNode* m) { return m->String(); };
  // A handful of members: sorting by insertion keeps equal names in document order, in little code.
  for (size_t i = 1; i < members.size(); ++i) {
    for (size_t j = i; j > 0 && name(members[j]) < name(members[j - 1]); --j) std::swap(members[j], members[j - 1]);
  }
  for (size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && name(members[i + 1]) == name(members[i])) continue;
    const JsonNode& value = members[i][1];
    JsonMember member{name(members[i]), TypeName(value), {}};
    if (value.Kind == JsonKind::String) {
      member.Value.assign(value.String());
    } else {
      member.Value = ValueText(value);
    }
    each(member);
  }
  return true;
}

JsonReader::JsonReader(const JsonNode& object, std::string path, std::string& error)
    : _object(object), _path(std::move(path)), _error(error) {}

bool JsonReader::Has(std::string_view name) const { return FindMember(_object, name) != nullptr; }

void JsonReader::Fail(std::string_view name, std::string_view reason) {
  if (Ok()) _error = "member \"" + MemberPath(name) + "\": " + std::string(reason);
}

bool JsonReader::ReadMember(std::string_view name, void* value, ReadFunction read) {
  const JsonNode* member = FindMember(_object, name);
  if (member && Ok()) read(*this, *member, MemberPath(name), value);
  return member != nullptr;
}

std::string JsonReader::MemberPath(std::string_view name) const {
  return _path.empty() ? std::string(name) : _path + "." + std::string(name);
}

void JsonReader::Mismatch(const JsonNode& node, const std::string& path, std::string_view expected) {
  if (Ok()) _error = "member \"" + path + "\": expected " + std::string(expected) + ", found " + Describe(node);
}

void JsonReader::ReadRecord(const JsonNode& node, const std::string& path, void* record,
                            void (*read)(void*, JsonReader&)) {
  if (node.Kind != JsonKind::Object) {
    Mismatch(node, path, "an object");
    return;
  }
  JsonReader nested(node, path, _error);
  read(record, nested);
}

void JsonReader::ReadElements(const JsonNode& node, const std::string& path, void* first, size_t size,
                              ReadFunction read) {
  for (size_t i = 0; i < node.Size && Ok(); ++i)
    read(*this, node.First[i], ElementPath(path, i), static_cast<char*>(first) + i * size);
}

size_t JsonReader::ArraySize(const JsonNode& node, const std::string& path) {
  if (node.Kind == JsonKind::Array) return node.Size;
  Mismatch(node, path, "an array");
  return 0;
}

std::string JsonReader::ElementPath(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

void JsonReader::ReadScalar(const JsonNode& node, const std::string& path, int32_t& value) {
  if (node.Kind == JsonKind::Integer && node.Integer >= INT32_MIN && node.Integer <= INT32_MAX) {
    value = static_cast<int32_t>(node.Integer);
    return;
  }
  Mismatch(node, path, "an integer that fits 32 bits");
}

void JsonReader::ReadScalar(const JsonNode& node, const std::string& path, double& value) {
  if (node.IsNumber()) {
    value = node.AsDouble();
    return;
  }
  Mismatch(node, path, "a number");
}

void JsonReader::ReadScalar(const JsonNode& node, const std::string& path, float& value) {
  // Converting a double beyond the float range is undefined, so it is an error here.
  if (node.IsNumber()) {
    const double number = node.AsDouble();
    if (std::isfinite(number) && std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max())) {
      value = static_cast<float>(number);
      return;
    }
  }
  Mismatch(node, path, "a number that fits a float");
}

void JsonReader::ReadScalar(const JsonNode& node, const std::string& path, bool& value) {
  if (node.IsBool()) {
    value = node.Kind == JsonKind::True;
    return;
  }
  Mismatch(node, path, "true or false");
}

void JsonReader::ReadScalar(const JsonNode& node, const std::string& path, std::string& value) {
  if (node.Kind == JsonKind::String) {
    value.assign(node.String());
    return;
  }
  Mismatch(node, path, "a string");
}

}  // namespace quiver
