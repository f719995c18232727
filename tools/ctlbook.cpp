/*
 * Finds the program's address book through its own settings and turns a recorder name into its
 * entry, or lists every name. LoadBook loads the program settings to learn the data folder and
 * reads the book from there. ResolveName and RunNames both start from LoadBook, and ResolveName
 * then goes through FindByName. Every failure ends in EXIT_NO_BOOK, with its reason on standard
 * error.
 */
#include "ctlbook.h"

#include "app/vx2200net.h"
#include "sweep/sweepbook.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace ctl {

int LoadBook(std::vector<CSweepEntry>& entries, std::string& strDataDir)
{
    CVX2200NETApp app;
    app.LoadSettings();
    strDataDir = app.GetDataDir();
    // The book sits in the data folder the settings name, so the settings must be loaded before
    // this call.
    const auto book = CSweepBook::Load(strDataDir);
    if (!book) {
        std::cerr << "vx2200ctl: no address book: " << CSweepBook::FilePath(strDataDir) << " cannot be read\n";
        return EXIT_NO_BOOK;
    }
    entries = *book;
    return 0;
}

int FindByName(const std::vector<CSweepEntry>& entries, const std::string& strName, CSweepEntry& entry)
{
    if (const CSweepEntry* p = CSweepBook::Find(entries, strName)) {
        entry = *p;
        return 0;
    }
    std::cerr << "vx2200ctl: no recorder named \"" << strName << "\" in the address book";
    const std::vector<std::string> names = CSweepBook::Suggest(entries, strName);
    // An empty suggestion list is reported as a book holding no names, and still counts as a miss.
    if (names.empty()) {
        std::cerr << " (it holds none)\n";
        return EXIT_NO_BOOK;
    }
    std::cerr << "; known names:";
    for (const std::string& strKnown : names)
        std::cerr << " \"" << strKnown << "\"";
    // A trailing "..." shows only when Suggest gave fewer names than the book holds, for example 3
    // of 10 entries.
    std::cerr << (names.size() < entries.size() ? " ...\n" : "\n");
    return EXIT_NO_BOOK;
}

int ResolveName(const std::string& strName, CSweepEntry& entry)
{
    std::vector<CSweepEntry> entries;
    std::string strDataDir;
    if (const int nExit = LoadBook(entries, strDataDir))
        return nExit;
    return FindByName(entries, strName, entry);
}

int RunNames(bool bJson)
{
    std::vector<CSweepEntry> entries;
    std::string strDataDir;
    if (const int nExit = LoadBook(entries, strDataDir))
        return nExit;
    using json = nlohmann::json;
    json a = json::array();
    for (const CSweepEntry& e : entries) {
        if (bJson)
            a.push_back({{"name", e.strName}, {"host", e.strIP}, {"port", e.nPort}});
        else
            std::cout << e.strName << "\n";
    }
    // The array is printed once, after the loop, so a book with no entries still prints "[]".
    if (bJson)
        std::cout << a.dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    return 0;
}

} // namespace ctl
