#include "platform/Localization.h"

#include <QCoreApplication>

namespace kestrelon {

QString localized(const QString& key) {
    return QCoreApplication::translate("KestrelonEngagement", key.toUtf8().constData());
}

} // namespace kestrelon
