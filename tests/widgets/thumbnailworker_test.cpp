// The contact sheet's thumbnail decoders: every picture comes back in the
// order it went in, whatever thread decoded it, and a caller that puts far
// more pictures than wait to be decoded before taking any is never stuck.
#include "sim/simpicture.h"
#include "widgets/thumbnailworker.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

TEST(ThumbnailWorker, ThumbnailsComeBackInOrderAndNeverStall)
{
    // Four different pictures, and bytes that are no picture.
    std::vector<std::string> jpegs;
    std::vector<std::uint8_t> rgb(CSimPicture::FRAME_BYTES);
    for (int nCamera = 1; nCamera <= 4; ++nCamera) {
        CSimPicture::Render(nCamera, SimDateTime {2004, 1, 23, 10, 0, 0}, 0, rgb.data());
        jpegs.push_back(CSimPicture::Encode(rgb.data()));
    }
    jpegs.push_back("no picture");
    const std::size_t nCount = 3 * CThumbnailWorker::MAX_PENDING;
    CThumbnailWorker worker(3);
    ::alarm(120); // a caller stuck behind its own pictures ends the test here
    for (std::size_t i = 0; i < nCount; ++i)
        worker.Put(jpegs[i % jpegs.size()]);
    std::vector<QImage> thumbnails;
    QImage thumbnail;
    while (worker.Take(thumbnail, true))
        thumbnails.push_back(thumbnail);
    ::alarm(0);
    ASSERT_EQ(thumbnails.size(), nCount);
    for (std::size_t i = 0; i < nCount; ++i) {
        const std::size_t nKind = i % jpegs.size();
        if (nKind == 4) {
            EXPECT_TRUE(thumbnails[i].isNull()) << i;
            continue;
        }
        ASSERT_FALSE(thumbnails[i].isNull()) << i;
        EXPECT_EQ(thumbnails[i].size(), QSize(90, 31));
        // Identical pictures give identical thumbnails, and the four cameras'
        // differ: in place i stands the thumbnail of picture i's kind.
        EXPECT_EQ(thumbnails[i], thumbnails[nKind]) << i;
    }
    EXPECT_NE(thumbnails[0], thumbnails[1]);
    EXPECT_FALSE(worker.Take(thumbnail, true)); // nothing left
}
