#pragma once
// Numbers written as text exactly as the C library's printf writes them ("%g", "%.*e", "%.*f"):
// the exact decimal value of the double rounded to the digits asked for, a value exactly halfway
// taking the even last digit; inf, nan and a minus sign on anything negative, -0 and -nan too.
// Written by the game itself: the C library's printf family would be a large part of the web
// page's code.
//
//   AppendNumber(text, 0.1f, Notation::General, 6);       // "0.1"   ("%g")
//   AppendNumber(text, 1234.5, Notation::Scientific, 2);  // "1.23e+03" ("%.2e")
//   AppendNumber(text, 2.25, Notation::Fixed, 1);         // "2.2"   ("%.1f")

#include <string>

namespace quiver {

enum class Notation {
  General,     // precision significant digits, trailing zeros dropped; d.ddde+XX when very large or small
  Scientific,  // d.ddde+XX with precision digits after the point
  Fixed,       // ddd.ddd with precision digits after the point
};

// Appends value to out in notation with precision (at least 0).
void AppendNumber(std::string& out, double value, Notation notation, int precision);

}  // namespace quiver
