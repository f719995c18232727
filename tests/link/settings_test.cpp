// The settings file image, and reading and writing all settings on the wire.
#include "link/linkfixture.h"

#include <algorithm>

namespace {

// Builds a little-endian 32-bit value from the four bytes at nOffset, so bytes FF FF FF FF give
// 0xFFFFFFFF, which comes back as -1; nOffset + 3 must lie inside the string.
int IntAt(const std::string& strBytes, int nOffset)
{
    std::uint32_t n = 0;
    for (int b = 0; b < 4; ++b)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(strBytes[static_cast<std::size_t>(nOffset + b)])) << (8 * b);
    return static_cast<std::int32_t>(n);
}

// The one-byte settings' read or write codes in transfer order.
std::vector<std::string> TransferCodes(const char* pszFamily)
{
    std::vector<std::string> codes;
    // Thirty-three codes, so a full read or write sends 33 one-byte exchanges and then 10
    // timer-program exchanges, 43 in all.
    for (const char* pszSuffix : {"PR", "WD", "PM", "TS", "TT", "WM", "RQ", "RD", "RI", "RC", "AS", "AN", "AP",
                                  "AT", "AF", "AQ", "AD", "AI", "AB", "AO", "VQ", "VD", "VW", "VR", "VP", "VG",
                                  "VH", "VT", "VC", "VM", "TR", "TF", "TC"})
        codes.push_back(std::string(pszFamily) + pszSuffix);
    return codes;
}

} // namespace

// The file holds 33 four-byte settings (132 bytes) and then 10 programs of 14 four-byte fields (56
// bytes each): 132 + 560 = 692.
TEST(SettingsImage, FileLayout)
{
    CSettingsImage image;
    for (int k = 0; k < CCommandTable::MENU_COUNT; ++k)
        image.SetValue(k, 100 + k);
    // These values replace the ones the loop set.
    image.SetValue(24, 1); // VW
    image.SetValue(25, 0); // VR
    image.SetValue(34, -1); // TC
    image.Program(0)[TimerProgram::PROGRAM] = 0;
    image.Program(9)[TimerProgram::MOTION_PATTERN] = 1;
    image.Program(1)[TimerProgram::START_HOUR] = 23;
    const std::string strFile = image.Encode();
    ASSERT_EQ(strFile.size(), 692u);
    EXPECT_EQ(IntAt(strFile, 0), 100);   // PM
    EXPECT_EQ(IntAt(strFile, 4), 101);   // PR
    // Value 102 has no place in the file, so the offset after 4 holds 103.
    EXPECT_EQ(IntAt(strFile, 8), 103);   // TS: the clock has no place
    EXPECT_EQ(IntAt(strFile, 36), 110);  // RC
    // Offset 36 holds 110 and offset 40 holds 112, so 111 has no place either.
    EXPECT_EQ(IntAt(strFile, 40), 112);  // AS: nor has the timer program
    EXPECT_EQ(IntAt(strFile, 88), 1);    // VW
    EXPECT_EQ(IntAt(strFile, 92), 0);    // VR
    // -1 is written as four 0xFF bytes.
    EXPECT_EQ(strFile.substr(128, 4), std::string(4, '\xFF')); // TC -1
    EXPECT_EQ(IntAt(strFile, 132), 0);   // program 1, byte 0
    // Program 1 starts at 132 + 56, and field 5 is 5 * 4 bytes further on.
    EXPECT_EQ(IntAt(strFile, 132 + 56 + 5 * 4), 23);
    // 132 + 56 * 9 + 4 * 13 = 688 is the last field of the tenth program.
    EXPECT_EQ(IntAt(strFile, 688), 1);   // program 10, last field
    EXPECT_EQ(IntAt(strFile, 132 + 56 * 5), CSettingsImage::NO_VALUE); // never set

    // Decode and Encode together give back the same 692 bytes.
    CSettingsImage copy;
    ASSERT_TRUE(copy.Decode(strFile));
    EXPECT_EQ(copy.Encode(), strFile);
    EXPECT_EQ(copy.GetValue(25), 0);
    EXPECT_EQ(copy.Program(1)[TimerProgram::START_HOUR], 23);
}

// Decode takes only an input of exactly 692 bytes, and on any other size it keeps the values it
// held.
TEST(SettingsImage, OnlyWholeFilesAreTaken)
{
    CSettingsImage image;
    image.SetValue(9, 3);
    for (const std::size_t nSize : {0u, 132u, 691u, 693u}) {
        EXPECT_FALSE(image.Decode(std::string(nSize, '\x01'))) << nSize;
        EXPECT_EQ(image.GetValue(9), 3);
    }
}

class TransferTest : public CLinkTest {};

TEST_F(TransferTest, ReadAllReadsEverySettingInTheRecordersOrder)
{
    m_sim.SetSetting(24, 1);
    m_sim.SetSetting(25, 0);
    m_sim.SetSetting(0, 0xFF);
    CSettingsImage image;
    std::vector<int> failed;
    ASSERT_EQ(m_ctrl.ReadAllSettings(image, &failed), 0);
    EXPECT_TRUE(failed.empty());
    std::vector<std::string> expected = TransferCodes("MV");
    expected.insert(expected.end(), 10, "MVTM");
    EXPECT_EQ(ReceivedCodes(), expected);
    const std::vector<std::string> frames = Received();
    // The length byte 05 covers the four code bytes and the program number, which counts up from
    // 00 to 09.
    EXPECT_EQ(frames[33], "A0 05 4D 56 54 4D 00 AF");
    EXPECT_EQ(frames[42], "A0 05 4D 56 54 4D 09 AF");
    for (int k = 0; k < CCommandTable::MENU_COUNT; ++k) {
        // Settings that have no place in the file are not compared.
        if (CSettingsImage::HoldsSetting(k)) {
            EXPECT_EQ(image.GetValue(k), static_cast<std::int8_t>(m_sim.GetSetting(k))) << "k " << k;
        }
    }
    EXPECT_EQ(image.GetValue(0), -1);
    for (int p = 0; p < 10; ++p) {
        const CRecorderModel::Program program = m_sim.GetTimerProgram(p);
        for (int f = 0; f < 14; ++f)
            EXPECT_EQ(image.Program(p)[f], static_cast<std::int8_t>(program[static_cast<std::size_t>(f)]));
    }
    const std::string strFile = image.Encode();
    EXPECT_EQ(IntAt(strFile, 132), 0); // byte 0 of program 1 as the recorder reported it
    EXPECT_EQ(IntAt(strFile, 0), -1);
}

// A setting whose read fails keeps no stray value: it goes into the file as -1.
TEST_F(TransferTest, FailedSettingReadDoesNotStopTheOthers)
{
    m_sim.SetFault("MVAT", SimFault::Refuse);
    m_sim.SetFault("MVVM", SimFault::BadCode);
    CSettingsImage image;
    std::vector<int> failed;
    EXPECT_EQ(m_ctrl.ReadAllSettings(image, &failed), 0);
    // failed holds setting indices, not positions in the transfer order.
    EXPECT_EQ(failed, (std::vector<int> {15, 31}));
    // A failed setting does not stop the sequence; all 43 exchanges are still made.
    EXPECT_EQ(ReceivedCodes().size(), 43u);
    EXPECT_EQ(image.GetValue(15), CSettingsImage::NO_VALUE);
    // From offset 40 (index 12) on, index k sits at 40 + 4 * (k - 12), so index 15 is at 52.
    EXPECT_EQ(IntAt(image.Encode(), 52), -1);
    EXPECT_EQ(image.GetValue(16), m_sim.GetSetting(16));
}

TEST_F(TransferTest, FailedProgramReadEndsTheSequence)
{
    m_sim.SetFault("MVTM", SimFault::BadEnd, 1, 4); // programs 0..3 answer well, 4 does not
    CSettingsImage image;
    EXPECT_EQ(m_ctrl.ReadAllSettings(image), 2);
    const std::vector<std::string> frames = Received();
    // The 33 setting reads and then programs 0 through 4; nothing follows the program read that
    // failed.
    ASSERT_EQ(frames.size(), 33u + 5u);
    EXPECT_EQ(frames.back(), "A0 05 4D 56 54 4D 04 AF");
    EXPECT_EQ(image.Program(3)[TimerProgram::PROGRAM], 3);
    EXPECT_EQ(image.Program(4)[TimerProgram::PROGRAM], CSettingsImage::NO_VALUE);
}

TEST_F(TransferTest, WriteAllSendsEachValueWithItsOwnCommand)
{
    // An all-zero status here means the recorder is off, so it takes the writes.
    m_sim.SetStatus({0, 0, 0, 0}); // settings are changed with the recorder off
    CSettingsImage image;
    for (int k = 0; k < CCommandTable::MENU_COUNT; ++k)
        image.SetValue(k, 0);
    image.SetValue(24, 1); // VW
    image.SetValue(25, 0); // VR
    image.SetValue(9, 12); // RI
    for (int p = 0; p < 10; ++p) {
        image.Program(p).nField = {p, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    }
    image.Program(7).nField = {7, 1, 5, 31, 0, 22, 15, 23, 45, 0, 1, 2, 0, 1};
    ASSERT_EQ(m_ctrl.WriteAllSettings(image), 0);
    std::vector<std::string> expected = TransferCodes("MS");
    expected.insert(expected.end(), 10, "MSTM");
    EXPECT_EQ(ReceivedCodes(), expected);
    const std::vector<std::string> frames = Received();
    EXPECT_EQ(frames[22], "A0 05 4D 53 56 57 01 AF"); // VW
    EXPECT_EQ(frames[23], "A0 05 4D 53 56 52 00 AF"); // VR
    // The length 0x12 is 18: four code bytes and 14 fields, with -1 sent as FF.
    EXPECT_EQ(frames[33], "A0 12 4D 53 54 4D 00 00 FF FF FF FF FF FF FF FF FF FF FF FF AF");
    // Each field is sent as one byte, so 31 goes out as 1F and 45 as 2D.
    EXPECT_EQ(frames[40], "A0 12 4D 53 54 4D 07 01 05 1F 00 16 0F 17 2D 00 01 02 00 01 AF");
    EXPECT_EQ(m_sim.GetSetting(9), 12);
    EXPECT_EQ(m_sim.GetSetting(24), 1);
    EXPECT_EQ(m_sim.GetSetting(25), 0);
    EXPECT_EQ(m_sim.GetTimerProgram(7)[3], 31);
}

TEST_F(TransferTest, WriteAllMakesEveryExchangeAndReportsTheFirstFailure)
{
    CSettingsImage image; // recorder on: every write is refused
    for (int k = 0; k < CCommandTable::MENU_COUNT; ++k)
        image.SetValue(k, 0);
    // The call returns 3 but still makes all 43 exchanges.
    EXPECT_EQ(m_ctrl.WriteAllSettings(image), 3);
    EXPECT_EQ(Received().size(), 43u);
}

// A value no byte carries is never sent cut to its low byte (256 would go out
// as 0, another value); the write of the pages asked for leaves the rest.
TEST_F(TransferTest, WriteSettingsSendsOnlyWhatIsAskedAndNothingThatIsNoByte)
{
    m_sim.SetStatus({0, 0, 0, 0});
    CSettingsImage image;
    for (int k = 0; k < CCommandTable::MENU_COUNT; ++k)
        image.SetValue(k, 0);
    // 256 fits in no byte, so RQ is left out and the recorder keeps its old quality.
    image.SetValue(7, 256); // RQ
    image.SetValue(8, 1);   // RD
    const int nQualityBefore = m_sim.GetSetting(7);
    // Only indices 7 and 8 are asked for; the return is 3 because RQ was held back, yet RD is
    // still sent.
    EXPECT_EQ(m_ctrl.WriteSettings(image, [](int k) { return k == 7 || k == 8; }, false), 3);
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string> {"MSRD"});
    EXPECT_EQ(m_sim.GetSetting(7), nQualityBefore);
    EXPECT_EQ(m_sim.GetSetting(8), 1);
    TimerProgram wide;
    // 0x300 in field 4 fits in no byte, so SetTimerProgram sends nothing.
    wide.nField = {0, 2, 0, 0, 0x300, 9, 0, 17, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(m_ctrl.SetTimerProgram(wide), 3);
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string> {"MSRD"});
}
