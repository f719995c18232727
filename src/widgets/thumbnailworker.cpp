/*
 * Runs decoder threads around one mutex and one condition variable. Put numbers each picture and
 * queues it; a thread pops it, decodes it outside the lock and files the image under its number;
 * Take returns images strictly in number order. Every change notifies all waiters, so the one
 * condition serves Put waiting for room, Take waiting for a result and threads waiting for work or
 * the stop flag.
 */
#include "widgets/thumbnailworker.h"

#include "image/jpeg.h"

#include <algorithm>

CThumbnailWorker::CThumbnailWorker(unsigned nThreads)
{
    // hardware_concurrency may report 0, so at least one thread is started.
    if (nThreads == 0)
        nThreads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < nThreads; ++i)
        m_threads.emplace_back([this] { Run(); });
}

CThumbnailWorker::~CThumbnailWorker()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void CThumbnailWorker::Put(std::string_view jpeg)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_in.size() < MAX_PENDING; });
    m_in.emplace_back(m_nPut++, std::string(jpeg));
    lock.unlock();
    m_changed.notify_all();
}

bool CThumbnailWorker::Take(QImage& thumbnail, bool bWait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Everything put has already been taken, so waiting here would never end.
    if (m_nTaken == m_nPut)
        return false;
    if (bWait)
        m_changed.wait(lock, [this] { return m_out.count(m_nTaken) != 0; });
    const auto found = m_out.find(m_nTaken);
    if (found == m_out.end())
        return false;
    thumbnail = std::move(found->second);
    m_out.erase(found);
    ++m_nTaken;
    return true;
}

void CThumbnailWorker::Run()
{
    for (;;) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_bStop || !m_in.empty(); });
        if (m_bStop)
            return;
        auto [nNumber, strJpeg] = std::move(m_in.front());
        m_in.pop_front();
        lock.unlock();
        m_changed.notify_all(); // room for the next picture
        QImage thumbnail = Decode(strJpeg);
        lock.lock();
        m_out.emplace(nNumber, std::move(thumbnail));
        lock.unlock();
        m_changed.notify_all();
    }
}

// The picture decoded at an eighth of its size (the library's scaled
// decoding), as an image of its own.
QImage CThumbnailWorker::Decode(const std::string& strJpeg)
{
    // Room for the largest picture at an eighth of its size, each side plus one pixel, at three
    // bytes a pixel.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(CJpeg::MAX_WIDTH / SCALE + 1)
                                   * (CJpeg::MAX_HEIGHT / SCALE + 1) * 3);
    int nWidth = 0;
    int nHeight = 0;
    CJpeg jpeg;
    if (strJpeg.empty() || !jpeg.DecodeMemoryScaled(strJpeg, SCALE, rgb.data(), nWidth, nHeight, rgb.size()))
        return QImage();
    // copy() detaches the image from rgb, which is freed on return.
    return QImage(rgb.data(), nWidth, nHeight, nWidth * 3, QImage::Format_RGB888).copy();
}
