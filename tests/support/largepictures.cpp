#include "support/largepictures.h"

#include "platform/heap.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <initializer_list>

namespace testsupport {

namespace {

    QByteArray bigEndian(quint32 value, int bytes)
    {
        QByteArray out;
        for (int i = bytes - 1; i >= 0; --i)
            out += char((value >> (8 * i)) & 0xff);
        return out;
    }

    QByteArray bytesOf(std::initializer_list<int> values)
    {
        QByteArray out;
        for (const int v : values)
            out += char(v);
        return out;
    }

    QByteArray jpegSegment(quint8 marker, const QByteArray& body)
    {
        return QByteArray(1, char(0xff)) + char(marker) + bigEndian(quint32(body.size() + 2), 2)
            + body;
    }

    quint32 crc32(const QByteArray& bytes)
    {
        quint32 crc = 0xffffffffu;
        for (const char b : bytes) {
            crc ^= quint8(b);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    }

    QByteArray pngChunk(const char* type, const QByteArray& body)
    {
        const QByteArray typed = QByteArray(type) + body;
        return bigEndian(quint32(body.size()), 4) + typed + bigEndian(crc32(typed), 4);
    }

    // An 8-bit PNG of `width` x `height`, RGB or grey, whose data holds `rows` rows of black.
    QByteArray pngOf(int width, int height, int rows, int channels = 3)
    {
        const QByteArray raw(qsizetype(rows) * (1 + channels * qsizetype(width)), 0);
        QByteArray png("\x89PNG\r\n\x1a\n", 8);
        png += pngChunk("IHDR",
            bigEndian(quint32(width), 4) + bigEndian(quint32(height), 4)
                + bytesOf({ 8, channels == 1 ? 0 : 2, 0, 0, 0 })); // depth, colour type
        png += pngChunk("IDAT", qCompress(raw).mid(4)); // the zlib stream without Qt's length
        png += pngChunk("IEND", {});
        return png;
    }

    // A field of /proc/self/status, in KiB.
    qint64 statusKiB(const char* field)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read /proc/self/status";
            return 0;
        }
        const QRegularExpression line(
            QStringLiteral("^%1:\\s+(\\d+) kB$").arg(QLatin1String(field)),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(status.readAll()));
        if (!m.hasMatch())
            ADD_FAILURE() << "no " << field << " in /proc/self/status";
        return m.captured(1).toLongLong();
    }

} // namespace

QByteArray flatJpeg(int width, int height)
{
    QByteArray jpeg("\xff\xd8", 2);
    jpeg += jpegSegment(0xdb, QByteArray(1, 0) + QByteArray(64, 1)); // quantisation: all ones
    QByteArray frame
        = QByteArray(1, 8) + bigEndian(quint32(height), 2) + bigEndian(quint32(width), 2) + char(3);
    for (int id = 1; id <= 3; ++id)
        frame += bytesOf({ id, 0x11, 0 }); // Y, Cb, Cr, none subsampled, quantised by table 0
    jpeg += jpegSegment(0xc0, frame);
    QByteArray oneCodeOfOneBit(16, 0);
    oneCodeOfOneBit[0] = 1;
    jpeg += jpegSegment(0xc4,
        char(0x00) + oneCodeOfOneBit + char(0) // DC table 0: difference category 0
            + char(0x10) + oneCodeOfOneBit + char(0)); // AC table 0: end of block
    QByteArray scan(1, 3);
    for (int id = 1; id <= 3; ++id)
        scan += bytesOf({ id, 0x00 }); // Huffman tables 0
    scan += bytesOf({ 0, 63, 0 }); // the whole block in one scan
    jpeg += jpegSegment(0xda, scan);
    const qint64 blocks = 3 * qint64((width + 7) / 8) * ((height + 7) / 8);
    jpeg += QByteArray(qsizetype((blocks * 2 + 7) / 8), 0);
    jpeg += QByteArray("\xff\xd9", 2);
    return jpeg;
}

QByteArray flatPng(int width, int height, int channels)
{
    return pngOf(width, height, height, channels);
}

QByteArray pngClaiming(int width, int height) { return pngOf(width, height, 1); }

PeakMemory::PeakMemory()
{
    // Large blocks fresh from the system each time, so that a decoding counts even where a block
    // freed earlier would have served it.
    plat::returnLargeBlocksWhenFreed();
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1 || !clear.flush())
        ADD_FAILURE() << "cannot restart the count of peak memory: "
                      << clear.errorString().toStdString();
    startKiB_ = statusKiB("VmRSS");
}

qint64 PeakMemory::grownKiB() const { return statusKiB("VmHWM") - startKiB_; }

} // namespace testsupport
