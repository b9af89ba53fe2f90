#pragma once

#include "Rows.h"

#include <QProcess>

namespace kestrelon::bench {

// This program once more, as `kestrelon-bench --side NAME`. It says when it is ready, and then answers each line of its
// input with one measurement. To profile a side: yes | head -100 | kestrelon-bench --side render/ours
class SideProcess {
public:
    explicit SideProcess(const QString& name);
    ~SideProcess();

    QByteArray ask();

    // The other end.
    static void serve(const std::function<QString()>& answer);

private:
    QByteArray readLine();

    QProcess process_;
};

} // namespace kestrelon::bench
