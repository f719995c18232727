/*
 * Writes a Matroska file through libavformat with two streams, MJPEG video and SubRip text, both
 * timed in milliseconds. Open sets up the streams and container tags, opens the file and writes
 * the header. AddFrame then adds each JPEG and its subtitle as packets with the same times, and
 * Close writes the trailer. Muxer owns every libav object, so dropping it frees them and closes
 * the file.
 */
#include "export/mkvwriter.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

namespace {

constexpr AVRational MILLISECONDS {1, 1000};

std::string ErrorText(int nError)
{
    char szText[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(nError, szText, sizeof szText);
    return szText;
}

} // namespace

struct CMkvWriter::Muxer {
    AVFormatContext* pContext = nullptr;
    AVStream* pVideo = nullptr;
    AVStream* pText = nullptr;
    AVPacket* pPacket = nullptr;
    bool bHeaderWritten = false;

    ~Muxer()
    {
        // The file is closed first, since avformat_free_context does not close the output.
        if (pContext && pContext->pb)
            avio_closep(&pContext->pb);
        avformat_free_context(pContext);
        av_packet_free(&pPacket);
    }

    bool Write(AVStream* pStream, std::string_view bytes, std::int64_t nPtsMs, std::int64_t nDurationMs,
               std::string& strError)
    {
        av_packet_unref(pPacket);
        // The packet borrows the caller's bytes with no buffer reference; the const_cast is needed
        // only because AVPacket's data is not const.
        pPacket->data = reinterpret_cast<std::uint8_t*>(const_cast<char*>(bytes.data()));
        pPacket->size = static_cast<int>(bytes.size());
        pPacket->stream_index = pStream->index;
        // The muxer may change a stream's time base when the header is written, so milliseconds
        // are rescaled rather than copied.
        pPacket->pts = av_rescale_q(nPtsMs, MILLISECONDS, pStream->time_base);
        // Each JPEG stands alone, so there is no reordering: decode time equals show time, and
        // every packet is a key frame.
        pPacket->dts = pPacket->pts;
        pPacket->duration = av_rescale_q(nDurationMs, MILLISECONDS, pStream->time_base);
        pPacket->flags = AV_PKT_FLAG_KEY;
        // Written as given: the data stays the caller's, unchanged.
        const int nResult = av_write_frame(pContext, pPacket);
        // The borrowed pointer is cleared at once, so the reused packet never points at the
        // caller's bytes afterwards.
        pPacket->data = nullptr;
        pPacket->size = 0;
        if (nResult < 0) {
            strError = ErrorText(nResult);
            return false;
        }
        return true;
    }
};

CMkvWriter::CMkvWriter() = default;

CMkvWriter::~CMkvWriter() = default;

bool CMkvWriter::Open(const std::string& strPath, int nWidth, int nHeight, const Tags& tags, std::string& strError)
{
    m_pMuxer = std::make_unique<Muxer>();
    Muxer& m = *m_pMuxer;
    int nResult = avformat_alloc_output_context2(&m.pContext, nullptr, "matroska", strPath.c_str());
    m.pPacket = av_packet_alloc();
    // After a failed step bHeaderWritten stays false, so AddFrame and Close refuse to run until an
    // Open succeeds.
    if (nResult < 0 || !m.pContext || !m.pPacket) {
        strError = nResult < 0 ? ErrorText(nResult) : "no Matroska muxer";
        return false;
    }
    m.pVideo = avformat_new_stream(m.pContext, nullptr);
    m.pText = avformat_new_stream(m.pContext, nullptr);
    if (!m.pVideo || !m.pText) {
        strError = "no stream";
        return false;
    }
    m.pVideo->time_base = MILLISECONDS;
    m.pVideo->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    m.pVideo->codecpar->codec_id = AV_CODEC_ID_MJPEG;
    m.pVideo->codecpar->width = nWidth;
    m.pVideo->codecpar->height = nHeight;
    m.pText->time_base = MILLISECONDS;
    m.pText->codecpar->codec_type = AVMEDIA_TYPE_SUBTITLE;
    m.pText->codecpar->codec_id = AV_CODEC_ID_SUBRIP;
    av_dict_set(&m.pText->metadata, "title", "Recording time", 0);
    av_dict_set(&m.pText->metadata, "language", "eng", 0);
    // Tags go on the container; with flags 0, a repeated key replaces the earlier value.
    for (const auto& [strKey, strValue] : tags)
        av_dict_set(&m.pContext->metadata, strKey.c_str(), strValue.c_str(), 0);
    nResult = avio_open(&m.pContext->pb, strPath.c_str(), AVIO_FLAG_WRITE);
    if (nResult < 0) {
        strError = ErrorText(nResult);
        return false;
    }
    // The manifest's SHA-256 guards every byte; the muxer's CRC-32 elements
    // would only cost time.
    AVDictionary* pOptions = nullptr;
    av_dict_set(&pOptions, "write_crc32", "0", 0);
    nResult = avformat_write_header(m.pContext, &pOptions);
    av_dict_free(&pOptions);
    if (nResult < 0) {
        strError = ErrorText(nResult);
        return false;
    }
    m.bHeaderWritten = true;
    return true;
}

bool CMkvWriter::AddFrame(std::string_view jpeg, std::int64_t nPtsMs, std::int64_t nDurationMs,
                          std::string_view subtitle, std::string& strError)
{
    if (!m_pMuxer || !m_pMuxer->bHeaderWritten) {
        strError = "not open";
        return false;
    }
    // The subtitle is written only after its picture is written, with the same start and duration,
    // so the text shows exactly while its frame does.
    return m_pMuxer->Write(m_pMuxer->pVideo, jpeg, nPtsMs, nDurationMs, strError)
        && m_pMuxer->Write(m_pMuxer->pText, subtitle, nPtsMs, nDurationMs, strError);
}

bool CMkvWriter::Close(std::string& strError)
{
    if (!m_pMuxer || !m_pMuxer->bHeaderWritten) {
        strError = "not open";
        return false;
    }
    // The close runs even when the trailer fails, and the muxer is dropped either way, so the
    // writer is no longer open after Close.
    int nResult = av_write_trailer(m_pMuxer->pContext);
    const int nClose = avio_closep(&m_pMuxer->pContext->pb);
    m_pMuxer.reset();
    // The trailer's error comes first; a close error is reported only when the trailer succeeded.
    if (nResult >= 0)
        nResult = nClose;
    if (nResult < 0) {
        strError = ErrorText(nResult);
        return false;
    }
    return true;
}
