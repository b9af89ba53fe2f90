#pragma once

#include <QStringList>

namespace kestrelon::test {

// While it exists, it collects Qt's own complaints from any thread. A host would find them in its log.
class QtWarnings {
public:
    QtWarnings();
    ~QtWarnings();
    Q_DISABLE_COPY_MOVE(QtWarnings)

    QStringList messages() const;
};

} // namespace kestrelon::test
