#pragma once

#include <QSize>
#include <QUrl>

namespace demo {

struct Options {
    QString nudgesPath;
    QString keyToShow;
    QSize size;
    QUrl link;
    QString screenshotPath;
    QString galleryPath;
    QString kindsPath;
    bool isDark = false;
    bool isTestUser = false;
    bool usesPlugin = false;

    // Throws std::runtime_error for a bad value.
    static Options parse(const QStringList& arguments);
};

} // namespace demo
