#pragma once

#include <kestrelon/Export.h>

#include <QWidget>

#include <functional>
#include <memory>

namespace kestrelon {

/// A widget of the host, declared as an anchor: pins and tooltips can point at it, cards appear above, below or in
/// place of it, and clicks on it can trigger nudges. It takes the size of its content. Main thread only.
class KESTRELON_EXPORT KestrelonAnchoredView final : public QWidget {
    Q_OBJECT

public:
    /// Takes ownership of `content`, and the place that it has in a layout or a parent. While the view is on screen, a
    /// nudge's button that clicks this anchor calls `onTrigger`, if there is one.
    KestrelonAnchoredView(const QString& identifier, std::function<void()> onTrigger, QWidget* content);
    ~KestrelonAnchoredView() override;

    QString identifier() const;
    /// Null once the host has deleted it.
    QWidget* content() const;

protected:
    bool event(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d_;
};

/// Declares `widget` as the anchor `id`. Use the result wherever the widget would have gone:
///
///     layout->addWidget(kestrelon::kestrelonView(forecast, "forecast"));
KESTRELON_EXPORT KestrelonAnchoredView* kestrelonView(QWidget* widget, const QString& id,
                                                      std::function<void()> onTrigger = {});

} // namespace kestrelon
