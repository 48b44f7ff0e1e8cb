#include "sdk/remote/RemoteValueParsing.h"

#include <cmath>
#include <string>

#include "engine/core/DecimalText.h"

namespace quiver::sdk {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char ToLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (ToLowerAscii(text[i]) != word[i]) return false;
  }
  return true;
}

// The digits and decimal exponent of a float text, once its shape has been accepted.
struct FloatShape {
  bool negative = false;
  std::string digits;    // integer and fraction digits together, leading zeros dropped
  int64_t exponent = 0;  // value = digits * 10^exponent
};

constexpr int64_t EXPONENT_LIMIT = 1'000'000'000;  // far beyond any float, far below overflow

// Walks the text as a number of any style with "," grouping and "." as the decimal separator.
// Returns false for anything that is not exactly one such number.
bool ReadFloatShape(std::string_view text, FloatShape& shape) {
  size_t i = 0;
  const size_t n = text.size();
  bool hasSign = false;
  bool inParentheses = false;

  // Leading part: blanks, then at most one sign or one opening parenthesis; no blank after it.
  while (i < n && IsBlank(text[i])) ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    shape.negative = text[i] == '-';
    hasSign = true;
    ++i;
  } else if (i < n && text[i] == '(') {
    shape.negative = true;
    hasSign = true;
    inParentheses = true;
    ++i;
  }

  // Integer digits with group separators (only after a first digit), then the fraction.
  int64_t fractionDigits = 0;
  bool anyDigit = false;
  while (i < n && (IsDigit(text[i]) || (text[i] == ',' && anyDigit))) {
    if (text[i] != ',') {
      anyDigit = true;
      if (!(shape.digits.empty() && text[i] == '0')) shape.digits.push_back(text[i]);
    }
    ++i;
  }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) {
      anyDigit = true;
      if (!(shape.digits.empty() && text[i] == '0')) shape.digits.push_back(text[i]);
      ++fractionDigits;  // a dropped leading zero after the point still scales what follows
      ++i;
    }
  }
  if (!anyDigit) return false;

  // Exponent: only taken when digits follow; "1e" leaves the "e" unread, which then fails below.
  int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool exponentNegative = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      exponentNegative = text[j] == '-';
      ++j;
    }
    if (j < n && IsDigit(text[j])) {
      while (j < n && IsDigit(text[j])) {
        if (exponent < EXPONENT_LIMIT) exponent = exponent * 10 + (text[j] - '0');
        ++j;
      }
      if (exponentNegative) exponent = -exponent;
      i = j;
    }
  }

  // Trailing part: blanks, a sign if none came before, the closing parenthesis, in any order.
  while (i < n) {
    const char c = text[i];
    if (IsBlank(c)) {
    } else if ((c == '+' || c == '-') && !hasSign) {
      shape.negative = c == '-';
      hasSign = true;
    } else if (c == ')' && inParentheses) {
      inParentheses = false;
    } else {
      return false;
    }
    ++i;
  }
  if (inParentheses) return false;

  shape.exponent = exponent - fractionDigits;
  return true;
}

}  // namespace

std::optional<int32_t> ParseRemoteInt(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t magnitude = 0;
  constexpr int64_t LIMIT = int64_t{INT32_MAX} + 1;  // the magnitude of INT32_MIN
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > LIMIT) return std::nullopt;
  }
  if (!negative && magnitude == LIMIT) return std::nullopt;
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::optional<float> ParseRemoteFloat(std::string_view text) {
  FloatShape shape;
  if (!ReadFloatShape(text, shape)) return std::nullopt;
  if (shape.digits.empty()) return shape.negative ? -0.0f : 0.0f;

  // Read by the game's own decimal reader, correctly rounded and never swayed by the C locale's
  // idea of a decimal point.
  const float magnitude = DecimalToFloat(shape.digits, shape.exponent);
  if (!std::isfinite(magnitude)) return std::nullopt;
  return shape.negative ? -magnitude : magnitude;
}

std::optional<bool> ParseRemoteBool(std::string_view text) {
  text = TrimBlanks(text);
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}

bool IsNonFiniteFloatText(std::string_view text) {
  if (ParseRemoteFloat(text)) return false;
  FloatShape shape;
  if (ReadFloatShape(text, shape)) return true;  // well formed, so refused for its size
  text = TrimBlanks(text);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return EqualsIgnoringCase(text, "inf") || EqualsIgnoringCase(text, "infinity") || EqualsIgnoringCase(text, "nan");
}

}  // namespace quiver::sdk
