// Evidence exports of small real events: pictures the recorder simulator
// draws (each of its own time, so every picture file differs), saved with the
// program's store writer, exported into a temporary folder.
#pragma once

#include "export/evidenceexport.h"
#include "fixtures/scriptedprompter.h"
#include "fixtures/tempdir.h"
#include "sim/simclock.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

class ExportTest : public ::testing::Test {
protected:
    // Saves nCount pictures of a camera from t on, nPerSecond in each second;
    // returns their paths in time order.
    std::vector<std::string> AddPictures(int nCamera, const SimDateTime& t, int nCount, int nPerSecond = 1);
    // The request for the event, into strOut.
    CEvidenceExport::Request Request(const std::string& strOut) const;
    // Runs an export to its end with a contact sheet; its state.
    CEvidenceExport::State Export(const CEvidenceExport::Request& request);

    // The video and subtitle packets of a Matroska file, read back with
    // libavformat.
    struct Packet {
        std::string strBytes;
        long long nPtsMs = 0;
    };
    struct Video {
        std::vector<Packet> frames;
        std::vector<Packet> subtitles;
        std::map<std::string, std::string> tags;
        int nWidth = 0;
        int nHeight = 0;
        bool bRead = false;
    };
    static Video ReadVideo(const std::string& strPath);

    CTempDir m_dir;
    CScriptedPrompter m_prompter;
    const std::string m_strEvent = m_dir / "store/Gate";
};
