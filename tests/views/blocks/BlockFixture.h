#pragma once

#include "harness/LoopbackServer.h"
#include "harness/ViewHarness.h"

#include <QBuffer>
#include <QFile>

namespace kestrelon::test {

inline QByteArray demoMedia(const QString& name) {
    QFile file(sourcePath("demo/media/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

inline LoopbackServer::Response solidPng(QSize size, const QColor& color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    image.save(&buffer, "PNG");
    return {.body = buffer.data(), .contentType = "image/png"};
}

// A block as a step shows it: as high as it likes, at the top of the window. `size` follows its size.
inline View asBlock(const View& block, QSizeF& size) {
    return block.measureSize([&size](QSizeF laidOut) { size = laidOut; })
        .fixedSize(false, true)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

} // namespace kestrelon::test
