#include "selector/CapturedElement.h"

#include "platform/host/Controls.h"
#include "platform/host/Scenes.h"
#include "platform/host/Views.h"
#include "support/JsonText.h"
#include "targeting/ElementSelectorService.h"

namespace kestrelon {
namespace {

QString elementType(ViewKind kind) {
    static const QMap<ViewKind, QString> types{
        {ViewKind::button, "button"},     {ViewKind::label, "label"}, {ViewKind::textField, "textfield"},
        {ViewKind::textView, "textview"}, {ViewKind::image, "image"}, {ViewKind::scrollView, "scrollview"}};
    return types.value(kind, "view");
}

CapturedElement captureElement(const QWidget* view, const QString& path, int depth) {
    const auto text = ElementSelectorService::textContent(view);
    return {.type = elementType(viewKind(view)),
            .viewPathIdentifier = path,
            .clickable = ElementSelectorService::isClickable(view),
            .textBase64 = text ? std::optional<QString>(text->toUtf8().toBase64()) : std::nullopt,
            .zIndex = depth,
            .position = frameInWindow(view)};
}

void collectElements(const QWidget* view, const QString& path, int depth, QList<CapturedElement>& elements) {
    if (!ElementSelectorService::isViewVisible(view))
        return;
    elements.append(captureElement(view, path, depth));
    for (qsizetype position = 0; const QWidget* subview : ElementSelectorService::pathSubviews(view))
        collectElements(subview, ElementSelectorService::childPath(path, subview, position++), depth + 1, elements);
}

QString quoted(const QString& text) {
    return toJSONString(text).value_or("null");
}

// Written by hand, because QJsonObject would sort the keys.
QString encode(const CapturedElement& element) {
    const QRect& frame = element.position;
    const QString position = QString(R"({"top":%1,"width":%2,"left":%3,"height":%4})")
                                 .arg(frame.y())
                                 .arg(frame.width())
                                 .arg(frame.x())
                                 .arg(frame.height());
    const QString text = element.textBase64 ? R"("textBase64":)" + quoted(*element.textBase64) + u',' : QString();
    return QString(R"({"type":%1,%2"position":%3,"clickable":%4,"zIndex":%5,"viewPathIdentifier":%6})")
        .arg(quoted(element.type), text, position, QString(element.clickable ? "true" : "false"),
             QString::number(element.zIndex), quoted(element.viewPathIdentifier));
}

} // namespace

std::optional<QList<CapturedElement>> captureVisibleElements() {
    const QWidget* window = frontWindow();
    if (!window)
        return std::nullopt;
    QList<CapturedElement> elements;
    collectElements(window, typeName(window), 1, elements);
    return elements;
}

QByteArray encodeElements(const QList<CapturedElement>& elements) {
    QStringList objects;
    std::ranges::transform(elements, std::back_inserter(objects), encode);
    return '[' + objects.join(u',').toUtf8() + ']';
}

} // namespace kestrelon
