#pragma once

#include <QMainWindow>

#include <functional>

class QTabWidget;

namespace demo {

// A small hiking app. It is plain Qt and knows nothing of the SDK: object names are all that nudges need.
class WayfarerWindow : public QMainWindow {
    Q_OBJECT

public:
    // Gets the forecast panel before it is laid out, and returns what to put in its place.
    using Decorator = std::function<QWidget*(QWidget*)>;

    explicit WayfarerWindow(const Decorator& decorateForecast = std::identity());

    void addScreen(const QString& name, QWidget* page);
    void showScreen(const QString& name);
    QString screenName() const;

Q_SIGNALS:
    void screenChanged();

private:
    QTabWidget* tabs_;
};

} // namespace demo
