/*
 * Shows a window with one button, boots the SDK for a fixed user and prints each analytics event
 * it reports.
 */
#include <kestrelon/KestrelonEngagement.h>

#include <QApplication>
#include <QPushButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* button = new QPushButton("Check out", &window);
    button->setObjectName("checkoutButton"); // Nudges point at widgets by name.
    button->move(150, 80);
    window.resize(390, 640);
    window.show();

    // Without a command-line argument, value() falls back to the local address.
    const kestrelon::KestrelonInitOptions options{.serverUrl = app.arguments().value(1, "http://127.0.0.1:8000")};
    // Called on the engine's thread, so it must not touch the widgets.
    const auto onEvent = [](const QString& type, const QVariantMap& properties) { qInfo() << type << properties; };

    auto engagement = kestrelon::KestrelonEngagementFactory::make("your-api-key", options);
    engagement->boot(kestrelon::KestrelonBootOptions("user-1", std::nullopt, {onEvent}));
    engagement->screen("Home");
    return app.exec();
}
