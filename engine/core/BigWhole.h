#pragma once
// BigWhole: a whole number of a few thousand bits, the exact arithmetic under the game's decimal
// reader and writer (DecimalText, NumberText). Only what those two need: multiply by a word, by
// powers of five and of two, compare, subtract and divide by a word. One definition for both, so
// the web page carries it once.

#include <bit>
#include <cstdint>

namespace quiver::big_whole_detail {

// In 32-bit words, lowest first. The largest ever held is the reader's: 801 digits shifted up by
// 10^1124's length in bits and a little more, under 2,700 bits; the writer's largest, the least
// subnormal's significand times 5^1074, is under 2,600.
struct BigWhole {
  static constexpr int WORDS = 96;
  uint32_t Word[WORDS] = {};
  int Count = 0;  // words in use, the top one nonzero

  void MultiplyAdd(uint32_t factor, uint32_t add) {
    uint64_t carry = add;
    for (int i = 0; i < Count; ++i) {
      const uint64_t t = uint64_t{Word[i]} * factor + carry;
      Word[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) Word[Count++] = static_cast<uint32_t>(carry);
  }
  void MultiplyByPowerOfFive(int64_t power) {
    for (; power >= 13; power -= 13) MultiplyAdd(1220703125u, 0);  // 5^13, the largest in a word
    uint32_t rest = 1;
    for (; power > 0; --power) rest *= 5;
    MultiplyAdd(rest, 0);
  }
  int64_t Bits() const {
    return Count == 0 ? 0 : int64_t{Count - 1} * 32 + std::bit_width(Word[Count - 1]);
  }
  void ShiftLeft(int64_t bits) {
    if (Count == 0) return;
    const int words = static_cast<int>(bits / 32);
    const int rest = static_cast<int>(bits % 32);
    Word[Count + words] = 0;
    for (int i = Count - 1; i >= 0; --i) {
      const uint64_t t = uint64_t{Word[i]} << rest;
      Word[i + words + 1] |= static_cast<uint32_t>(t >> 32);
      Word[i + words] = static_cast<uint32_t>(t);
    }
    for (int i = 0; i < words; ++i) Word[i] = 0;
    Count += words + 1;
    Trim();
  }
  void ShiftRightOne() {
    for (int i = 0; i < Count; ++i) Word[i] = (Word[i] >> 1) | (i + 1 < Count ? Word[i + 1] << 31 : 0u);
    Trim();
  }
  bool AtLeast(const BigWhole& other) const {
    if (Count != other.Count) return Count > other.Count;
    for (int i = Count - 1; i >= 0; --i) {
      if (Word[i] != other.Word[i]) return Word[i] > other.Word[i];
    }
    return true;
  }
  void Subtract(const BigWhole& other) {  // other is at most this
    int64_t borrow = 0;
    for (int i = 0; i < Count; ++i) {
      const int64_t t = int64_t{Word[i]} - (i < other.Count ? int64_t{other.Word[i]} : 0) - borrow;
      borrow = t < 0 ? 1 : 0;
      Word[i] = static_cast<uint32_t>(t + (borrow << 32));
    }
    Trim();
  }
  // Divides by divisor (not zero) and returns the remainder.
  uint32_t DivideBy(uint32_t divisor) {
    uint64_t rest = 0;
    for (int i = Count - 1; i >= 0; --i) {
      const uint64_t t = (rest << 32) | Word[i];
      Word[i] = static_cast<uint32_t>(t / divisor);
      rest = t % divisor;
    }
    Trim();
    return static_cast<uint32_t>(rest);
  }
  void Trim() {
    while (Count > 0 && Word[Count - 1] == 0) --Count;
  }
};

}  // namespace quiver::big_whole_detail
