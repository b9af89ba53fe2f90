#pragma once

#include "NudgeFile.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

class QLabel;

namespace demo {

// Lists the nudges, to show each on demand, and the events that the app's integration received.
class NudgesPage : public QWidget {
public:
    NudgesPage(const NudgeFile& file, const std::function<void(const QString& key)>& show);

    void addEvent(const QString& type, const QVariantMap& properties = {});

private:
    QLabel* eventsLabel_;
    QStringList events_;
};

} // namespace demo
