/*
 * Shows a panel of recent events above one button per nudge. A click hands the nudge's key to the
 * `show` callback, and `addEvent` puts each new event at the top of the panel.
 */
#include "NudgesPage.h"

#include "app/Widgets.h"

#include <QPushButton>

namespace demo {

NudgesPage::NudgesPage(const NudgeFile& file, const std::function<void(const QString& key)>& show)
    : eventsLabel_(label("Nothing yet. Show a nudge and answer it.", "muted")) {
    auto* column = pageColumn("Nudges");
    eventsLabel_->setWordWrap(true);
    auto* events = new QVBoxLayout;
    events->addWidget(label("Latest events received", "strong"));
    events->addWidget(eventsLabel_);
    column->addWidget(panel(events));

    addHeading(column, label("Show one", "heading"));
    for (const auto& entry : file.entries) {
        auto* button = new QPushButton(entry.title);
        // The lambda copies the callback and the key, since neither reference is sure to last
        // until a click.
        connect(button, &QPushButton::clicked, this, [show, key = entry.key] { show(key); });
        column->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(scrollingPage(column));
}

void NudgesPage::addEvent(const QString& type, const QVariantMap& properties) {
    constexpr qsizetype shownEvents = 10;
    // Keeps what follows the last "] ": "[App] Opened" becomes "Opened", and a type without it
    // stays whole.
    QStringList parts{type.section("] ", -1), properties["key"].toString(),
                      properties["value"].toStringList().join(", ")};
    // Absent properties give empty parts, which would leave stray separators.
    parts.removeAll("");
    events_.prepend(parts.join(" · "));
    events_ = events_.mid(0, shownEvents);
    eventsLabel_->setText(events_.join("\n"));
}

} // namespace demo
