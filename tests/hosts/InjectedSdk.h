#pragma once

#include "harness/SdkFixture.h"

#include <QJsonArray>

// The SDK as a stranger's app meets it: made and booted once the app is up, with the shipped engine and nudges from a
// loopback server, and a loopback dashboard that the element selector may upload to. Main thread only.
namespace kestrelon::test {

class InjectedSdk {
public:
    // A selector capture as the dashboard received it.
    struct Element {
        QString path;
        QRect position;
    };

    // Makes and boots the SDK with no nudges.
    InjectedSdk();
    ~InjectedSdk();

    // Opens the element selector by its deep link, taps its camera with the mouse and lets the countdown run out.
    // Empty, with a failure, when nothing reached the dashboard.
    QList<Element> capture() const;

    // Serves one nudge more, has the SDK fetch its nudges again and shows that one whatever its trigger.
    void show(const QJsonObject& nudge);

    // What the integration has received, like "Viewed 0" or "Dismissed 0".
    QStringList story() const;

    // Releases the SDK and lets its views go.
    void release();

    LoopbackServer dashboard;
    SdkFixture sdk;

private:
    QJsonArray nudges_;
};

// A nudge whose one step has this form factor, title and a text; dismissible, shown only when asked for. Each nudge
// needs an id of its own.
QJsonObject strangerNudge(qint64 id, const QJsonObject& formFactor, const QString& title, const QString& text);

} // namespace kestrelon::test
