/*
 * Exercises CFileDBase, an event list file in the program folder with a fixed size. The file holds
 * a 4-byte little-endian count followed by 255 entries of ENTRY_SIZE bytes, each a NUL-padded name
 * field then a path field. The helpers build and slice these bytes so that tests can compare the
 * file byte for byte. Load reads the table; AddEvent, RemoveEvent and RemoveMissing change it and
 * save the whole image; Decode and Encode convert between bytes and entries. Failures are reported
 * through the scripted prompter, and unreadable or partial files are moved or copied aside before
 * a new file is written.
 */
#include "fixtures/scriptedprompter.h"
#include "fixtures/tempdir.h"
#include "platform/fileutil.h"
#include "store/filedbase.h"
#include "storetree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// These are the byte offsets of the first entry's name and path fields, just past the 4-byte
// count.
constexpr std::size_t NAME_OFFSET = 4;
constexpr std::size_t PATH_OFFSET = 4 + CFileDBase::NAME_SIZE;

std::string CountBytes(std::int32_t nCount)
{
    // Gives the count's little-endian bytes as the file stores them; the unsigned cast keeps the
    // two's-complement bits, so -1 gives four 0xFF bytes.
    const auto n = static_cast<std::uint32_t>(nCount);
    return {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF), static_cast<char>((n >> 16) & 0xFF),
            static_cast<char>((n >> 24) & 0xFF)};
}

// One file entry: the texts NUL-padded to their fields.
std::string EntryBytes(const std::string& strName, const std::string& strPath)
{
    // Starting from an all-NUL entry means each text is followed by NULs up to the end of its
    // field.
    std::string strEntry(CFileDBase::ENTRY_SIZE, '\0');
    strEntry.replace(0, strName.size(), strName);
    strEntry.replace(CFileDBase::NAME_SIZE, strPath.size(), strPath);
    return strEntry;
}

std::string Entry(const std::string& strFile, std::size_t nIndex)
{
    // Entries start after the 4-byte count, so entry 1 begins at 4 + ENTRY_SIZE.
    return strFile.substr(4 + nIndex * CFileDBase::ENTRY_SIZE, CFileDBase::ENTRY_SIZE);
}

bool IsValidUtf8(const std::string& strText)
{
    for (std::size_t i = 0; i < strText.size();) {
        const auto c = static_cast<unsigned char>(strText[i]);
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4; a continuation byte or any other byte gives 0 and fails.
        const std::size_t nLen = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (nLen == 0 || i + nLen > strText.size())
            return false;
        for (std::size_t k = 1; k < nLen; ++k) {
            // Each following byte must have the continuation form 10xxxxxx.
            if ((static_cast<unsigned char>(strText[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += nLen;
    }
    return true;
}

// Each test gets a fresh temporary program folder and a database rooted in it; m_db is declared
// after m_dir, so the folder exists before the database is built from its path.
class FileDBaseTest : public ::testing::Test {
protected:
    CTempDir m_dir;
    CScriptedPrompter m_prompter;
    CFileDBase m_db{m_dir.Path()};

    // Reads the database file as it stands on disk, not the table held in memory.
    std::string FileBytes() const { return ReadAll(m_db.FilePath()); }
};

} // namespace

TEST_F(FileDBaseTest, FirstStartCreatesAZeroFileInTheProgramFolder)
{
    EXPECT_EQ(m_db.FilePath(), m_dir / "VX2200DB.db");
    EXPECT_FALSE(m_db.Exists());
    EXPECT_FALSE(m_db.Load());
    ASSERT_TRUE(m_db.Save());
    EXPECT_TRUE(m_db.Exists());
    // The file holds a zero count and 255 empty entries: 131584 - 4 = 131580 = 255 × 516 bytes.
    EXPECT_EQ(FileBytes(), std::string(131584, '\0'));
    // Creating the file asks the operator nothing.
    EXPECT_TRUE(m_prompter.Asks().empty());
}

TEST_F(FileDBaseTest, AddEventWritesTheWindowsLayout)
{
    m_db.Load();
    ASSERT_TRUE(m_db.AddEvent("Event1", "/data/Event1"));
    ASSERT_TRUE(m_db.AddEvent("Event2", "/data/Event2"));
    const std::string strFile = FileBytes();
    ASSERT_EQ(strFile.size(), 131584u);
    EXPECT_EQ(strFile.substr(0, 4), CountBytes(2));
    EXPECT_EQ(Entry(strFile, 0), EntryBytes("Event1", "/data/Event1"));
    EXPECT_EQ(Entry(strFile, 1), EntryBytes("Event2", "/data/Event2"));
    // Everything after the two entries is zero, covering the remaining 253 slots.
    EXPECT_EQ(strFile.substr(4 + 2 * CFileDBase::ENTRY_SIZE), std::string(253 * CFileDBase::ENTRY_SIZE, '\0'));

    CFileDBase::Entries entries;
    // A second instance reads the file back, which shows the entries were saved and not only held
    // in memory.
    ASSERT_TRUE(CFileDBase(m_dir.Path()).GetEntries(entries));
    EXPECT_EQ(entries, (CFileDBase::Entries{{"Event1", "/data/Event1"}, {"Event2", "/data/Event2"}}));
}

TEST_F(FileDBaseTest, NameIsFreeUnlessTakenInExactlyTheSameLetters)
{
    // With no file yet, every name is free.
    EXPECT_TRUE(m_db.IsEventNameFree("Event")); // no file yet
    m_db.Load();
    ASSERT_TRUE(m_db.AddEvent("Event", "/data/Event"));
    const struct {
        const char* pszName;
        bool bFree;
    } cases[] = {{"Event", false}, {"EVENT", true}, {"event", true}, {"Even", true}, {"Event ", true}, {"", true}};
    // Only the exact bytes count as taken, so "EVENT", "event", a prefix, a trailing space and the
    // empty name are all free.
    for (const auto& c : cases)
        EXPECT_EQ(m_db.IsEventNameFree(c.pszName), c.bFree) << c.pszName;
}

TEST_F(FileDBaseTest, RemoveMissingKeepsTheSurvivorsInOrderWithoutGaps)
{
    MakeDirectory(m_dir / "A");
    MakeDirectory(m_dir / "C");
    // D is a file, not a folder, and it survives because only a missing path counts.
    WriteAll(m_dir / "D", "a file counts too");
    m_db.Load();
    for (const char* psz : {"A", "B", "C", "D", "E"})
        ASSERT_TRUE(m_db.AddEvent(psz, m_dir / psz));
    // B and E have no path on disk and are dropped; the rest move up and the freed slots are
    // zeroed.
    ASSERT_TRUE(m_db.RemoveMissing());

    const std::string strFile = FileBytes();
    EXPECT_EQ(strFile.substr(0, 4), CountBytes(3));
    EXPECT_EQ(Entry(strFile, 0), EntryBytes("A", m_dir / "A"));
    EXPECT_EQ(Entry(strFile, 1), EntryBytes("C", m_dir / "C"));
    EXPECT_EQ(Entry(strFile, 2), EntryBytes("D", m_dir / "D"));
    EXPECT_EQ(Entry(strFile, 3), std::string(CFileDBase::ENTRY_SIZE, '\0'));
    EXPECT_EQ(Entry(strFile, 4), std::string(CFileDBase::ENTRY_SIZE, '\0'));

    // With the program folder itself missing, the save cannot happen and RemoveMissing reports
    // failure.
    EXPECT_FALSE(CFileDBase(m_dir / "missing/").RemoveMissing());
}

TEST_F(FileDBaseTest, LongestTextsAreStoredWholeAndLongerOnesNeverPastTheirField)
{
    const std::string strName255(255, 'n');
    const std::string strPath259 = "/" + std::string(258, 'p');
    m_db.Load();
    ASSERT_TRUE(m_db.AddEvent(strName255, strPath259));
    std::string strFile = FileBytes();
    // A 255-byte name fills its 256-byte field with one NUL left, and a 259-byte path does the
    // same in its 260-byte field.
    EXPECT_EQ(strFile.substr(NAME_OFFSET, 256), strName255 + '\0');
    EXPECT_EQ(strFile.substr(PATH_OFFSET, 260), strPath259 + '\0');

    // 'a' and 85 three-byte characters: 256 bytes, cut before the last character.
    std::string strLong = "a";
    for (int i = 0; i < 85; ++i)
        strLong += "\xE3\x81\x82";
    ASSERT_TRUE(m_db.AddEvent(strLong, "/data/long"));
    CFileDBase::Entries entries;
    ASSERT_TRUE(m_db.GetEntries(entries));
    ASSERT_EQ(entries.size(), 2u);
    // 256 bytes cannot fit in 255, and cutting at 255 would split the 85th character, so the name
    // ends after 1 + 84 × 3 = 253 bytes.
    EXPECT_EQ(entries[1].strName, strLong.substr(0, 253));
    EXPECT_TRUE(IsValidUtf8(entries[1].strName));
    strFile = FileBytes();
    // The three bytes left over are NUL, not a partial character.
    EXPECT_EQ(Entry(strFile, 1).substr(253, 3), std::string(3, '\0'));

    // A path that does not fit would be another folder: the event is refused.
    EXPECT_FALSE(m_db.AddEvent("TooLong", strPath259 + "q"));
    // The refused add leaves the file exactly as it was.
    EXPECT_EQ(FileBytes(), strFile);
}

TEST_F(FileDBaseTest, FullTableRefusesTheNextEventAndChangesNothing)
{
    CFileDBase::Entries entries;
    for (int i = 0; i < 255; ++i)
        entries.push_back({"E" + std::to_string(i), "/data/E" + std::to_string(i)});
    // Encode writes a full table of 255 entries, which is the capacity.
    WriteAll(m_db.FilePath(), CFileDBase::Encode(entries));
    ASSERT_TRUE(m_db.Load());
    EXPECT_TRUE(m_db.IsFull());
    // A full table refuses the add and the file is not rewritten.
    EXPECT_FALSE(m_db.AddEvent("One more", "/data/One more"));
    EXPECT_EQ(FileBytes(), CFileDBase::Encode(entries));
    entries.pop_back();
    WriteAll(m_db.FilePath(), CFileDBase::Encode(entries));
    ASSERT_TRUE(m_db.Load());
    // With 254 entries one slot is free.
    EXPECT_FALSE(m_db.IsFull());
}

TEST(FileDBaseDecode, UsesOnlyWhatTheBytesReallyHold)
{
    const std::string strA = EntryBytes("A", "/a");
    const std::string strB = EntryBytes("B", "/b");
    // A full-size file with two entries and 253 empty slots.
    const std::string strFull = CountBytes(2) + strA + strB + std::string(253 * CFileDBase::ENTRY_SIZE, '\0');
    // One entry filled entirely with 'x', so neither text has a terminating NUL.
    const std::string strUnterminated = CountBytes(1) + std::string(CFileDBase::ENTRY_SIZE, 'x');
    const struct {
        const char* pszCase;
        std::string strBytes;
        CFileDBase::Entries expected;
    } cases[] = {
        {"empty", "", {}},
        {"shorter than the count", CountBytes(2).substr(0, 3), {}},
        {"count above the entries read", CountBytes(5) + strA + strB + strA.substr(0, 515), {{"A", "/a"}, {"B", "/b"}}},
        {"negative count", CountBytes(-1) + strA, {}},
        {"count above 255", CountBytes(300) + strA + strB, {{"A", "/a"}, {"B", "/b"}}},
        {"longer file", strFull + CountBytes(7) + strA, {{"A", "/a"}, {"B", "/b"}}},
        {"texts without NUL", strUnterminated, {{std::string(255, 'x'), std::string(259, 'x')}}},
    };
    // Decode trusts the count only as far as the bytes go. A negative count gives nothing, and a
    // count above 255 or above the whole entries present is cut to what is there. The trailing 515
    // bytes, one short of an entry, are ignored, as are bytes past the fixed size. Texts without a
    // NUL are cut to 255 and 259 bytes.
    for (const auto& c : cases)
        EXPECT_EQ(CFileDBase::Decode(c.strBytes), c.expected) << c.pszCase;

    // 131580 bytes hold exactly 255 whole entries, so INT32_MAX is clamped to the table's 255.
    CFileDBase::Entries clamped = CFileDBase::Decode(CountBytes(INT32_MAX) + std::string(131580, 'y'));
    EXPECT_EQ(clamped.size(), 255u);
}

TEST_F(FileDBaseTest, TruncatedFileCountsOnlyTheWholeEntriesRead)
{
    // The count says 3, but only one entry is whole and the second is cut at 300 bytes.
    WriteAll(m_db.FilePath(), CountBytes(3) + EntryBytes("A", "/a") + EntryBytes("B", "/b").substr(0, 300));
    CFileDBase::Entries entries;
    ASSERT_TRUE(m_db.GetEntries(entries));
    EXPECT_EQ(entries, (CFileDBase::Entries{{"A", "/a"}}));
    // A later save writes a whole file with the count it really holds.
    ASSERT_TRUE(m_db.AddEvent("C", "/c"));
    // The add rewrote a full-size file holding the two entries it really has.
    EXPECT_EQ(FileBytes().size(), 131584u);
    EXPECT_EQ(FileBytes().substr(0, 4), CountBytes(2));
}

TEST_F(FileDBaseTest, GetAllCopiesTheWholeImageOrLeavesTheBufferAlone)
{
    CFileDBase::Image image;
    // 0xAB marks every byte, so an untouched buffer can be told apart from one that was written.
    image.fill(0xAB);
    // With no file, GetAll fails and both ends of the buffer still hold the mark.
    EXPECT_FALSE(m_db.GetAll(image));
    EXPECT_EQ(image[0], 0xAB);
    EXPECT_EQ(image[131583], 0xAB);

    m_db.Load();
    ASSERT_TRUE(m_db.AddEvent("Event", "/data/Event"));
    ASSERT_TRUE(m_db.GetAll(image));
    // GetAll yields exactly the bytes saved on disk.
    EXPECT_EQ(std::string(image.begin(), image.end()), FileBytes());
}

TEST_F(FileDBaseTest, SaveFailureShowsTheMessageAndKeepsTheTable)
{
    // The folder named does not exist, so saving the file fails.
    CFileDBase db(m_dir / "no such folder/");
    EXPECT_FALSE(db.AddEvent("Event", "/data/Event"));
    ASSERT_EQ(m_prompter.Asks().size(), 1u);
    // The failure is shown once, as a message box with a fixed text.
    EXPECT_EQ(m_prompter.Asks()[0].kind, CScriptedPrompter::Asked::Kind::MessageBox);
    EXPECT_EQ(m_prompter.Asks()[0].strText, "Error Opening File");
    // The table kept the event: a save that works later writes it.
    MakeDirectory(m_dir / "no such folder");
    ASSERT_TRUE(db.Save());
    CFileDBase::Entries entries;
    ASSERT_TRUE(db.GetEntries(entries));
    EXPECT_EQ(entries, (CFileDBase::Entries{{"Event", "/data/Event"}}));
}

TEST_F(FileDBaseTest, RemoveMissingSucceedsEvenWhenTheSaveFails)
{
    m_db.Load();
    ASSERT_TRUE(m_db.AddEvent("Gone", m_dir / "Gone"));
    const std::string strBefore = FileBytes();
    // Root writes into read-only folders, but not into immutable ones.
    const bool bRoot = ::geteuid() == 0;
    // An effective user id of 0 means root, which ignores mode bits, so the folder is made
    // immutable instead of read-only; if neither can be done, the test is skipped.
    if (bRoot ? !SetImmutable(m_dir.Path(), true) : ::chmod(m_dir.Path().c_str(), 0555) != 0)
        GTEST_SKIP() << "cannot make the program folder unwritable here";
    const bool bRemoved = m_db.RemoveMissing();
    // The folder is made writable again before anything is checked, so an expectation that fails
    // cannot leave it locked.
    if (bRoot)
        SetImmutable(m_dir.Path(), false);
    else
        ::chmod(m_dir.Path().c_str(), 0755);
    // The entry's path is missing, and the result is true even though the save failed; the error
    // was shown and the file kept its old bytes.
    EXPECT_TRUE(bRemoved);
    ASSERT_EQ(m_prompter.Asks().size(), 1u);
    EXPECT_EQ(m_prompter.Asks()[0].strText, "Error Opening File");
    EXPECT_EQ(FileBytes(), strBefore);
}

// Whatever stands in the database's place and cannot be read (a named pipe
// that would block a reader, a folder, a file without read rights) is never
// replaced by a smaller list: it goes aside under a dated name, the operator
// is told once, and the list starts again.
TEST_F(FileDBaseTest, UnreadableDatabaseIsKeptAsideNeverOverwritten)
{
    // Each case puts something unreadable where the database file belongs.
    struct Case {
        const char* pszCase;
        std::function<void(const std::string&)> fnMake;
    };
    const Case cases[] = {
        {"named pipe", [](const std::string& strPath) { ASSERT_EQ(::mkfifo(strPath.c_str(), 0644), 0); }},
        {"folder", [](const std::string& strPath) { MakeFolders(strPath + "/inside"); }},
    };
    for (const Case& c : cases) {
        // Each case uses a fresh folder so that a kept file from one case never meets the next.
        CTempDir dir;
        CFileDBase db(dir.Path());
        c.fnMake(db.FilePath());
        m_prompter.Clear();
        ::alarm(20); // a blocking open would end the test here
        EXPECT_FALSE(db.RemoveMissing()) << c.pszCase;
        ::alarm(0);
        ASSERT_FALSE(db.KeptAside().empty()) << c.pszCase;
        // rfind with position 0 matches only at the start, so the kept name begins with the
        // database path and ".kept-".
        EXPECT_EQ(db.KeptAside().rfind(db.FilePath() + ".kept-", 0), 0u) << db.KeptAside();
        // What was moved aside is still unreadable, so it was renamed and not copied into a file.
        EXPECT_EQ(CFileDBase::Inspect(db.KeptAside()), CFileDBase::FileState::Unreadable) << c.pszCase;
        // A new all-zero file of FILE_SIZE bytes now stands in its place.
        EXPECT_EQ(ReadAll(db.FilePath()), std::string(CFileDBase::FILE_SIZE, '\0')) << c.pszCase;
        ASSERT_EQ(m_prompter.Asks().size(), 1u) << c.pszCase;
        // The single message names where the original went.
        EXPECT_NE(m_prompter.Asks()[0].strText.find(db.KeptAside()), std::string::npos);
        // Told once: the next refill finds an ordinary list.
        EXPECT_TRUE(db.RemoveMissing());
        EXPECT_TRUE(db.AddEvent("After", "/data/After"));
        EXPECT_EQ(m_prompter.Asks().size(), 1u) << c.pszCase;
    }
}

TEST_F(FileDBaseTest, PartialDatabaseIsKeptBeforeItIsRewritten)
{
    // The count is 2, with one whole entry and a second cut short.
    const std::string strPartial = CountBytes(2) + EntryBytes("A", "/a") + EntryBytes("B", "/b").substr(0, 300);
    WriteAll(m_db.FilePath(), strPartial);
    ASSERT_TRUE(m_db.AddEvent("C", "/c"));
    // The kept copy holds the partial bytes unchanged, taken before the rewrite.
    EXPECT_EQ(ReadAll(m_db.KeptAside()), strPartial);
    CFileDBase::Entries entries;
    ASSERT_TRUE(m_db.GetEntries(entries));
    // Only the whole entry A survived, followed by the new C.
    EXPECT_EQ(entries, (CFileDBase::Entries{{"A", "/a"}, {"C", "/c"}}));
    // A second keeping on the same second never replaces the first.
    WriteAll(m_db.FilePath(), strPartial);
    ASSERT_TRUE(m_db.AddEvent("D", "/d"));
    EXPECT_EQ(ListTree(m_dir.Path()).size(), 4u); // the database, its lock and two kept files
}

// The program and the tools add events at the same time: none is lost.
TEST_F(FileDBaseTest, ConcurrentAddsFromSeveralProcessesAllLand)
{
    // 4 processes each add 25 events, so 100 entries must land.
    constexpr int PROCESSES = 4;
    constexpr int EVENTS = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < PROCESSES; ++p) {
        const pid_t nChild = ::fork();
        ASSERT_GE(nChild, 0);
        // The child uses its own CFileDBase and ends with _exit, which skips destructors such as
        // the shared CTempDir's, which would remove the folder the parent still uses.
        if (nChild == 0) {
            CFileDBase db(m_dir.Path());
            bool bOk = true;
            for (int e = 0; e < EVENTS; ++e) {
                const std::string strName = "P" + std::to_string(p) + "E" + std::to_string(e);
                db.Load(); // a stale table: AddEvent reads the file again under the lock
                bOk = db.AddEvent(strName, "/data/" + strName) && bOk;
            }
            ::_exit(bOk ? 0 : 1);
        }
        children.push_back(nChild);
    }
    for (pid_t nChild : children) {
        int nStatus = 0;
        ASSERT_EQ(::waitpid(nChild, &nStatus, 0), nChild);
        // A child that failed any add exits with status 1.
        EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    }
    CFileDBase::Entries entries;
    ASSERT_TRUE(m_db.GetEntries(entries));
    // No add was lost, even though each child loaded a table that other children then changed.
    EXPECT_EQ(entries.size(), static_cast<std::size_t>(PROCESSES * EVENTS));
}

TEST_F(FileDBaseTest, RemoveEventTakesBackTheLastEntryOfThatNameAndFolder)
{
    ASSERT_TRUE(m_db.AddEvent("A", "/a"));
    ASSERT_TRUE(m_db.AddEvent("B", "/b"));
    ASSERT_TRUE(m_db.AddEvent("A", "/a"));
    ASSERT_TRUE(m_db.AddEvent("A", "/other/A"));
    // Only the later of the two identical A, /a entries goes; A in /other/A differs by path and
    // stays.
    ASSERT_TRUE(m_db.RemoveEvent("A", "/a"));
    CFileDBase::Entries entries;
    ASSERT_TRUE(m_db.GetEntries(entries));
    EXPECT_EQ(entries, (CFileDBase::Entries{{"A", "/a"}, {"B", "/b"}, {"A", "/other/A"}}));
    // A missing entry is not a failure.
    EXPECT_TRUE(m_db.RemoveEvent("Z", "/z")); // nothing to take back
    EXPECT_EQ(m_db.GetEntries(entries), true);
    EXPECT_EQ(entries.size(), 3u);
}
