// One recorder of the address book as the health sweep takes it: its place in
// the book, its name (the stored bytes, as the connection dialog's grid shows
// them), its address text and its port.
#pragma once

#include <string>

struct CSweepEntry {
    int nIndex = -1; // in the address book
    std::string strName;
    std::string strIP;
    int nPort = 0;
};
