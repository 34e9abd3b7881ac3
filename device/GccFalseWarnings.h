#pragma once
// Marks around the one statement where GCC 12 raises a -Wrestrict warning that cannot hold.
//
// A string literal put before a fresh string ("x" + Text(), or Text += "x" + More()) is
// built by inserting the literal at the start of the fresh string. Once that insert is
// inlined, GCC 12 sees a copy of 2^63 bytes or more that "may overlap": no string is that
// long, and a literal never shares memory with a string's own buffer. Only GCC is quieted;
// clang has no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#define RUX_LITERAL_BEFORE_STRING_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define RUX_LITERAL_BEFORE_STRING_END _Pragma("GCC diagnostic pop")
#else
#define RUX_LITERAL_BEFORE_STRING_BEGIN
#define RUX_LITERAL_BEFORE_STRING_END
#endif
