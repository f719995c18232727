/*
 * Makes stored names and paths printable on one output line or as JSON, decoding them with the
 * code-page helper first, and reports failures on standard error.
 */
#include "storetext.h"

#include "platform/codepage.h"

#include <cstdio>
#include <iostream>

namespace storetext {

std::string Escaped(const std::string& strText)
{
    std::string strOut;
    strOut.reserve(strText.size());
    for (const char c : strText) {
        // Read as unsigned, so bytes of 0x80 and above, such as UTF-8 sequences, pass through
        // unchanged.
        const auto by = static_cast<unsigned char>(c);
        if (c == '\\') {
            strOut += "\\\\";
        } else if (c == '\t') {
            strOut += "\\t";
        } else if (c == '\n') {
            strOut += "\\n";
        } else if (c == '\r') {
            strOut += "\\r";
        } else if (by < 0x20 || by == 0x7F) {
            char szHex[8];
            std::snprintf(szHex, sizeof szHex, "\\x%02X", by);
            strOut += szHex;
        } else {
            strOut += c;
        }
    }
    return strOut;
}

std::string Shown(const std::string& strStored)
{
    return Escaped(CCodePage::Display(strStored));
}

QString Json(const std::string& strStored)
{
    return QString::fromStdString(CCodePage::Display(strStored));
}

// Callers can write return Fail(EXIT_NOINPUT, text).
int Fail(int nExit, const std::string& strText)
{
    std::cerr << "vx2200store: " << strText << "\n";
    return nExit;
}

} // namespace storetext
