/*
 * Takes pictures of a window that may still be moving: it is grabbed again and again, with the
 * event loop running in between, until 1.1 seconds pass without a change.
 */
#include "Screenshots.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace demo {

using namespace std::chrono_literals;

bool waitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(5s);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // Animations, timers and network replies go on during these 40 ms. A condition that
        // already holds returns before any of this.
        QEventLoop loop;
        QTimer::singleShot(40ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QImage settledPicture(QWidget& window) {
    // Longer than the first second of a card, in which it cannot be closed.
    constexpr auto stillness = 1100ms;
    QImage picture;
    QDeadlineTimer stillUntil(stillness);
    waitFor([&] {
        // The first grab is compared with a null image, so it counts as a change.
        const QImage before = std::exchange(picture, window.grab().toImage());
        if (before != picture)
            stillUntil.setRemainingTime(stillness);
        return stillUntil.hasExpired();
    });
    return picture;
}

void savePng(const QImage& picture, const QString& path) {
    if (!picture.save(path, "PNG"))
        throw std::runtime_error("could not write " + path.toStdString());
}

} // namespace demo
