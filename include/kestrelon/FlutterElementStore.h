#pragma once

#include <kestrelon/Export.h>

#include <QMap>
#include <QRectF>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace kestrelon {

/// For a host that draws its screen on one surface, without a widget for each element: it reports the identified
/// elements here, so that nudges can point at them and taps on them are recognised. Main thread only.
class KESTRELON_EXPORT FlutterElementStore {
public:
    static FlutterElementStore& shared();

    /// True from the first update() until deactivate().
    bool isActive() const { return isActive_; }

    /// Replaces all elements. Each map holds the text "identifier" and the numbers "x", "y", "width" and "height", in
    /// window coordinates; any other map is skipped.
    void update(const QList<QVariantMap>& elements);

    /// The frame of an element.
    std::optional<QRectF> find(const QString& identifier) const;

    /// The identifier of the smallest element at a point of the window.
    std::optional<QString> findElement(QPointF point) const;

    /// Whether the element is known and `triggerTapHandler` accepted the tap.
    bool triggerTap(const QString& identifier) const;

    /// Forgets the elements and stays active.
    void clear();
    void deactivate();

    /// Set by the host: taps the element on the SDK's behalf and says whether it did.
    std::function<bool(const QString& identifier)> triggerTapHandler;

    /// Set by the SDK: called after every update().
    std::function<void()> onElementsUpdated;

private:
    FlutterElementStore() = default;
    Q_DISABLE_COPY_MOVE(FlutterElementStore)

    bool isActive_ = false;
    QMap<QString, QRectF> elements_;
};

} // namespace kestrelon
