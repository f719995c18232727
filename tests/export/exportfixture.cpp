/*
 * Builds small real events for export tests and reads back what an export writes. AddPictures
 * renders simulated pictures and saves them through the store writer into the event folder.
 * Request fills in an export request for that folder, with its key path under the temporary
 * folder. Export runs that request to its end with a contact sheet. ReadVideo demuxes a written
 * file with libavformat to recover its packets, size and container tags.
 */
#include "exportfixture.h"

#include "sim/simpicture.h"
#include "store/picturestamp.h"
#include "store/picturestore.h"
#include "widgets/contactsheetpdf.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <array>
#include <filesystem>

std::vector<std::string> ExportTest::AddPictures(int nCamera, const SimDateTime& t, int nCount, int nPerSecond)
{
    std::filesystem::create_directories(m_strEvent);
    CPictureStore store(m_strEvent);
    std::vector<std::uint8_t> rgb(CSimPicture::FRAME_BYTES);
    std::array<std::uint8_t, CSimPicture::INFO_SIZE> info {};
    std::vector<std::string> paths;
    for (int i = 0; i < nCount; ++i) {
        // Pictures fill each second before moving on: with nPerSecond 3, i 4 falls one second
        // after t as frame 1.
        const SimDateTime when = t.AddSeconds(i / nPerSecond);
        const int nFrame = i % nPerSecond;
        CSimPicture::Render(nCamera, when, nFrame, rgb.data());
        CSimPicture::MakeInfo(nCamera, when, nFrame, info.data());
        const auto stamp = CPictureStamp::FromInfo(info.data(), info.size());
        // A picture whose stamp can't be made, or whose save isn't Written, is skipped, so fewer
        // than nCount paths can come back.
        if (stamp && store.SaveBytes(*stamp, CSimPicture::Encode(rgb.data())) == CPictureStore::SaveResult::Written)
            paths.push_back(store.LastWritten());
    }
    return paths;
}

CEvidenceExport::Request ExportTest::Request(const std::string& strOut) const
{
    CEvidenceExport::Request request;
    request.strEventName = "Gate";
    request.strEventFolder = m_strEvent;
    request.strOut = strOut;
    request.strKeyPath = m_dir / "data/evidence-signing-key.pem";
    request.strProgram = "VX2200NET 1.10";
    request.strUser = "tester@here";
    // Makes the key's folder, so the export finds a place to write the key.
    std::filesystem::create_directories(m_dir / "data");
    return request;
}

CEvidenceExport::State ExportTest::Export(const CEvidenceExport::Request& request)
{
    // Declared before the exporter, which holds its address, so the sheet outlives it.
    CContactSheetPdf sheet;
    CEvidenceExport exporter(request, &sheet);
    if (exporter.Start()) {
        // Step returns true while work is left; if Start fails, the state is returned with no
        // steps taken.
        while (exporter.Step()) {
        }
    }
    return exporter.GetState();
}

ExportTest::Video ExportTest::ReadVideo(const std::string& strPath)
{
    Video video;
    AVFormatContext* pContext = nullptr;
    // On a file that won't open, the result keeps bRead false and is empty.
    if (avformat_open_input(&pContext, strPath.c_str(), nullptr, nullptr) < 0)
        return video;
    if (avformat_find_stream_info(pContext, nullptr) >= 0) {
        video.bRead = true;
        const AVDictionaryEntry* pTag = nullptr;
        // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous
        // tag moves on to the next one.
        while ((pTag = av_dict_get(pContext->metadata, "", pTag, AV_DICT_IGNORE_SUFFIX)))
            video.tags[pTag->key] = pTag->value;
        AVPacket* pPacket = av_packet_alloc();
        while (av_read_frame(pContext, pPacket) >= 0) {
            const AVStream* pStream = pContext->streams[pPacket->stream_index];
            const Packet packet {std::string(reinterpret_cast<const char*>(pPacket->data), static_cast<std::size_t>(pPacket->size)),
                                 av_rescale_q(pPacket->pts, pStream->time_base, AVRational {1, 1000})};
            if (pStream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
                video.frames.push_back(packet);
                video.nWidth = pStream->codecpar->width;
                video.nHeight = pStream->codecpar->height;
            } else if (pStream->codecpar->codec_type == AVMEDIA_TYPE_SUBTITLE) {
                video.subtitles.push_back(packet);
            }
            // Unref'd each time round so one allocated packet serves every read.
            av_packet_unref(pPacket);
        }
        av_packet_free(&pPacket);
    }
    // Closed whether or not the stream info was found.
    avformat_close_input(&pContext);
    return video;
}
