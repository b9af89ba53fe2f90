/*
 * Translates a key and writes numbers into the places that the translation leaves for them.
 */
#include "platform/Localization.h"

#include <QCoreApplication>

namespace kestrelon {

QString localized(const QString& key) {
    return QCoreApplication::translate("KestrelonEngagement", key.toUtf8().constData());
}

QString localized(const QString& key, std::initializer_list<qint64> numbers) {
    const QLatin1String inTurn("%lld");
    QString text = localized(key);
    // For "%lld of %2$lld" with {3, 7}, 3 takes the plain place and 7 its numbered one: "3 of 7".
    for (int position = 1; const qint64 number : numbers) {
        if (const qsizetype at = text.indexOf(inTurn); at >= 0)
            text.replace(at, inTurn.size(), QString::number(number));
        text.replace('%' + QString::number(position++) + "$lld", QString::number(number));
    }
    return text;
}

} // namespace kestrelon
