// Decodes the contact sheet's thumbnails on threads of their own (one per
// processor), so the other processors decode while the export copies, hashes
// and writes its videos. Pictures go in numbered, in order; their thumbnails
// come out in the same order. At most MAX_PENDING wait to be decoded: a
// caller that runs ahead waits for the decoders, so memory stays bounded
// (the caller takes the decoded ones as it goes).
#pragma once

#include <QImage>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CThumbnailWorker {
public:
    static constexpr std::size_t MAX_PENDING = 256;
    static constexpr int SCALE = 8;

    // nThreads 0: one per processor.
    explicit CThumbnailWorker(unsigned nThreads = 0);
    ~CThumbnailWorker();
    CThumbnailWorker(const CThumbnailWorker&) = delete;
    CThumbnailWorker& operator=(const CThumbnailWorker&) = delete;

    // Hands a picture's bytes over (copied); waits while MAX_PENDING wait to
    // be decoded.
    void Put(std::string_view jpeg);
    // The next thumbnail in order, waiting for it with bWait; a null image for
    // a picture that does not decode. False when it is not ready (or nothing
    // was put).
    bool Take(QImage& thumbnail, bool bWait);

private:
    void Run();
    static QImage Decode(const std::string& strJpeg);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<std::size_t, std::string>> m_in;
    std::map<std::size_t, QImage> m_out;
    std::size_t m_nPut = 0;   // numbers given out
    std::size_t m_nTaken = 0; // the next number to take
    bool m_bStop = false;
    std::vector<std::thread> m_threads;
};
