// What vx2200store writes: names and paths on lines of their own, and JSON.
#pragma once

#include <QString>

#include <string>

namespace storetext {

constexpr int EXIT_USAGE = 64;
constexpr int EXIT_DATAERR = 65;
constexpr int EXIT_NOINPUT = 66;
constexpr int EXIT_CANTCREAT = 73;
constexpr int EXIT_IOERR = 74;

// Backslashes and control characters as C escapes (\\, \t, \n, \r, \xHH),
// every other byte as it is: a name can fake no field and no line.
std::string Escaped(const std::string& strText);
// A stored name or path as it is shown (UTF-8, else the Windows code page,
// else with replacement characters), escaped.
std::string Shown(const std::string& strStored);
// A stored text for JSON, decoded as it is shown.
QString Json(const std::string& strStored);
// "vx2200store: " and the text on standard error; returns nExit.
int Fail(int nExit, const std::string& strText);

} // namespace storetext
