#pragma once

#include <QObject>

class QWidget;

namespace kestrelon::ui {

// While the view is visible, the host's widgets in its window get no key and their shortcuts rest, as behind a modal
// dialog. A key that finds the focus outside the overlay brings it back to the view.
class KeyBarrier final : public QObject {
public:
    explicit KeyBarrier(QWidget& view);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isBehind(const QWidget* widget) const;

    QWidget& view_;
};

} // namespace kestrelon::ui
