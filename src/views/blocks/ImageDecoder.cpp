/*
 * Turns downloaded bytes into frames that are ready to paint, within a fixed budget of pixels. It
 * first walks the blocks of a GIF to collect one delay per frame, and the number of delays then
 * decides how many frames are read and how the budget is divided. Qt's reader does the actual
 * decoding, one frame for each delay.
 */
#include "views/blocks/ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace kestrelon {
namespace {

// For all frames together: 64 MB.
constexpr double maxPixels = 16'000'000;
constexpr Seconds shortestDelay = 20ms;
constexpr Seconds defaultDelay = 100ms;

// The delay of each frame of a GIF; none for any other data. Qt's reader has its own idea of short and missing
// delays, so they are read from the blocks.
std::vector<Seconds> gifDelays(const QByteArray& data) {
    constexpr int extension = 0x21;
    constexpr int graphicControl = 0xF9;
    constexpr int frame = 0x2C;
    // Reading past the end gives 0, which is neither a block's mark nor a length, so truncated
    // data ends both loops below.
    const auto byte = [&](qsizetype at) { return at < data.size() ? int(uchar(data[at])) : 0; };
    // Three bytes for each of 2^(n+1) colours: when the low bits are 7, that is 6 << 7 = 768
    // bytes.
    const auto paletteSize = [](int flags) { return flags & 0x80 ? 6 << (flags & 7) : 0; };

    std::vector<Seconds> delays;
    if (!data.startsWith("GIF8"))
        return delays;
    Seconds delay = defaultDelay;
    for (qsizetype at = 13 + paletteSize(byte(10)); byte(at) == extension || byte(at) == frame; ++at) {
        if (byte(at) == frame) {
            // A delay holds for the next frame alone, so it goes back to the default once used.
            delays.push_back(std::exchange(delay, defaultDelay));
            at += 11 + paletteSize(byte(at + 9));
        } else {
            // The delay is in hundredths of a second, low byte first: bytes 5 and 0 give 50 ms,
            // and a delay of 0 is raised to 20 ms.
            if (byte(at + 1) == graphicControl)
                delay = std::max(shortestDelay, Seconds((byte(at + 4) | byte(at + 5) << 8) / 100.0));
            at += 2;
        }
        // Skips the data sub-blocks, each a length and that many bytes. It stops on the closing 0,
        // which the `++at` of the outer loop steps over.
        while (byte(at) != 0)
            at += byte(at) + 1;
    }
    return delays;
}

QImage withinBudget(const QImage& image, double pixels) {
    // The root spreads the reduction over both sides: 8000 by 4000 against 16 million pixels gives
    // about 0.71, so roughly 5657 by 2828.
    const double scale = std::sqrt(pixels / (double(image.width()) * image.height()));
    if (scale >= 1)
        return image;
    return image.scaled((image.size() * scale).expandedTo({1, 1}), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

DecodedImage decodeImage(const QByteArray& data, const std::atomic<bool>& isCancelled) {
    std::vector<Seconds> delays = gifDelays(data);
    if (delays.size() < 2)
        delays = {Seconds(0)};

    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);

    DecodedImage decoded;
    for (const Seconds delay : delays) {
        // Stopping early keeps the frames read so far, and the duration counts only those.
        const QImage frame = isCancelled ? QImage() : reader.read();
        if (frame.isNull())
            break;
        decoded.frames.append(withinBudget(frame, maxPixels / double(delays.size()))
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        decoded.duration += delay;
    }
    return decoded;
}

} // namespace kestrelon
