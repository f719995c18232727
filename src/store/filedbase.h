// The event database VX2200DB.db in the program folder: the name and folder of
// every event saved to this PC. A fixed 131,584-byte little-endian file, byte for
// byte the layout the Windows program writes:
//   offset 0      int32 count of valid entries (0..255)
//   offset 4      255 entries of 516 bytes, entry i at 4 + 516 i:
//                   name  256 bytes, NUL-terminated
//                   path  260 bytes, NUL-terminated
// Texts are kept as the bytes of the file (UTF-8 when this program wrote them).
// The in-memory table is a cache: every reading operation reloads the file
// first and every change ends with Save.
//
// The program and the command-line tools may update the file at the same
// time: every read-modify-write (AddEvent, RemoveEvent, RemoveMissing) holds
// an advisory lock on VX2200DB.db.lock beside it and re-reads the file under
// it, so no update loses another's event. A file that exists but cannot be
// read, or does not have the database's size, is never replaced by a smaller
// table: before the first save it is kept aside next to it under a dated name
// (VX2200DB.db.kept-YYYYMMDD-hhmmss), the operator is told once, and the new
// table starts from what could be read.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CEventEntry {
    std::string strName;
    std::string strPath;

    bool operator==(const CEventEntry&) const = default;
};

class CFileDBase {
public:
    static constexpr int MAX_EVENT = 255;
    static constexpr std::size_t NAME_SIZE = 256;
    static constexpr std::size_t PATH_SIZE = 260;
    static constexpr std::size_t ENTRY_SIZE = NAME_SIZE + PATH_SIZE; // 516
    static constexpr std::size_t FILE_SIZE = 4 + MAX_EVENT * ENTRY_SIZE; // 131,584
    static constexpr std::size_t MAX_NAME_BYTES = NAME_SIZE - 1; // 255
    static constexpr std::size_t MAX_PATH_BYTES = PATH_SIZE - 1; // 259
    static constexpr const char* FILE_NAME = "VX2200DB.db";
    static constexpr const char* SAVE_ERROR_TEXT = "Error Opening File";
    static constexpr const char* LOCK_SUFFIX = ".lock";
    static constexpr const char* KEPT_SUFFIX = ".kept-";
    static constexpr int STRING_KEPT_ASIDE = 2001;

    // What the file on disk is.
    enum class FileState {
        Missing,    // nothing at the path
        Whole,      // a regular file of the database's size
        Partial,    // a regular file of another size: read as far as it goes
        Unreadable, // something that cannot be read (no right, a folder, a pipe)
    };

    using Image = std::array<unsigned char, FILE_SIZE>;
    using Entries = std::vector<CEventEntry>;

    // strProgDir is the program folder, ending with '/'.
    explicit CFileDBase(const std::string& strProgDir);

    const std::string& FilePath() const { return m_strFilePath; }
    bool Exists() const;

    // Reads the file. When it cannot be read the table becomes empty and the
    // result is false; nothing is shown.
    bool Load();
    // Replaces the file with the table (atomically). A file that is not a whole
    // readable database is kept aside first (the operator is told once). On
    // failure shows "Error Opening File" and returns false; the table keeps
    // its contents.
    bool Save();

    // Under the lock: re-reads the file, appends an event and saves. False,
    // with nothing changed, when the table is full, the path does not fit its
    // field or the lock cannot be had; otherwise Save's result. A name longer
    // than 255 bytes is cut at a character boundary.
    bool AddEvent(const std::string& strName, const std::string& strPath);
    // Under the lock: re-reads the file, lets fnChange change the entries and
    // saves them (at most 255; longer texts cut as AddEvent cuts them). False
    // when the lock cannot be had or the save fails.
    bool Update(const std::function<void(Entries&)>& fnChange);
    // Under the lock: re-reads the file and drops the last entry with exactly
    // this name and path (a run that saved nothing takes its entry back).
    // True when the file holds no such entry afterwards.
    bool RemoveEvent(const std::string& strName, const std::string& strPath);
    bool IsFull() const { return m_entries.size() >= static_cast<std::size_t>(MAX_EVENT); }

    // Reloads; true when no valid entry carries exactly this name (letter case
    // counts). An unreadable file counts as an empty table.
    bool IsEventNameFree(const std::string& strName);

    // Reloads and copies the whole file image (count and all entries) into image;
    // false, with image untouched, when the file cannot be read.
    bool GetAll(Image& image);
    // Reloads and gives the valid entries in table order; false (entries
    // emptied) when the file cannot be read.
    bool GetEntries(Entries& entries);

    // Under the lock: reloads, keeps the entries whose path exists or is a
    // Windows path (an event of the Windows program's, in their order) and
    // saves. False only when the file cannot be read; a file that
    // exists but cannot be read is then kept aside and an empty table saved.
    bool RemoveMissing();

    // Whether the last Save wrote the file.
    bool LastSaveOk() const { return m_bLastSaveOk; }
    // Where the last unreadable or partial file was kept; empty when none was.
    const std::string& KeptAside() const { return m_strKeptAside; }
    // What is at strPath now.
    static FileState Inspect(const std::string& strPath);

    // The table as the file holds it, and back. Decode never trusts its input: a
    // count outside 0..255 is clamped, only whole entries present count, bytes
    // past 131,584 are ignored and a text without NUL ends at its field's last
    // byte.
    static std::string Encode(const Entries& entries);
    static Entries Decode(std::string_view bytes);

    // strText cut to at most nMaxBytes bytes, never inside a UTF-8 sequence, and
    // at its first NUL.
    static std::string FitText(const std::string& strText, std::size_t nMaxBytes);

private:
    bool KeepAsideIfDamaged();

    std::string m_strFilePath;
    Entries m_entries;
    bool m_bLastSaveOk = true;
    std::string m_strKeptAside;
};
