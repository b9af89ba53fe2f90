#pragma once

#include "engine/BundleFinder.h"

#include <QTemporaryFile>

namespace kestrelon::test {

// While it lives, every engine that starts loads this source in place of the shipped bundle.
class ScopedBundle {
public:
    explicit ScopedBundle(const QString& source) {
        file_.open();
        file_.write(source.toUtf8());
        file_.flush();
        BundleFinder::setEngineBundlePath(file_.fileName());
    }
    ~ScopedBundle() { BundleFinder::setEngineBundlePath({}); }

private:
    QTemporaryFile file_;
};

} // namespace kestrelon::test
