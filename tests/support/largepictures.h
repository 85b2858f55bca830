#pragma once

// Pictures of many pixels that are small on disk, and the memory a step of a test touched: what
// the tests of the pixel limit need to show that a picture past it is never decoded.

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

// A whole colour JPEG of `width` x `height` mid-grey pixels (128, 128, 128). Its tables give the
// only two symbols a flat block needs, a DC difference of 0 and the end of the block, one bit
// each, so its scan is zero bytes: 3 MiB for 16384 x 16384.
QByteArray flatJpeg(int width, int height);

// A whole 8-bit PNG of `width` x `height` black pixels, RGB or grey (`channels` 3 or 1): a raw
// row is a filter byte and zeros, which compress a thousandfold. A grey one is decoded at a byte
// a pixel.
QByteArray flatPng(int width, int height, int channels = 3);

// A PNG whose header claims `width` x `height` but whose data holds one row: whole as a file (it
// ends with its end chunk), damaged as a picture.
QByteArray pngClaiming(int width, int height);

// The memory a step touches: made before the step, it restarts the kernel's count of the most
// memory the process has held (a test fails loudly without it) and has large blocks come fresh
// from the system, so that grownKiB() is what the process came to hold above what it held then,
// however briefly.
class PeakMemory {
public:
    PeakMemory();
    qint64 grownKiB() const;

private:
    qint64 startKiB_ = 0;
};

} // namespace testsupport
