// A card that a guide points at a widget by any kind of anchor, with the shipped engine deciding.

#include "Journey.h"

#include "platform/host/Overlay.h"
#include "platform/host/Views.h"
#include "selector/CapturedElement.h"
#include "targeting/ElementSelectorService.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kestrelon::test {
namespace {

using Cards = Journey;

QStringList widgetState(const QWidget* window) {
    settle();
    QStringList state{QDebug::toString(window->size())};
    for (const QWidget* view : window->findChildren<QWidget*>())
        if (!isMarkedAsOverlay(view))
            state << QDebug::toString(view) + QDebug::toString(view->parentWidget()) +
                         QDebug::toString(view->isVisible() ? view->geometry() : QRect());
    return state;
}

class PathAnchors : public Cards {
protected:
    // A form in a grid, as a stranger's app would have it: nothing in it has a name.
    PathAnchors() {
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel("Format"), 0, 0);
        grid->addWidget(new QComboBox, 0, 1);
        grid->addWidget(new QLabel("Data"), 1, 0);
        grid->addWidget(target, 1, 1);
        host->homeLayout->insertLayout(2, grid);
        settle();
    }

    // The path that the element selector captures for the target, as the dashboard would save it.
    QString capturedPath() const {
        const auto elements = captureVisibleElements();
        for (const CapturedElement& element : elements.value_or(QList<CapturedElement>()))
            if (element.position == frameInWindow(target) && element.type == "button")
                return element.viewPathIdentifier;
        return {};
    }

    QPushButton* target = new QPushButton("Export");
};

TEST_F(PathAnchors, ACardFindsItsTargetByTheCapturedPathAndIsViewedOnceShown) {
    const QString path = capturedPath();
    ASSERT_THAT(path.toStdString(), testing::HasSubstr(" > QPushButton["));
    const QStringList before = widgetState(host.get());
    const QRect targetFrame = frameInWindow(target);

    start({step("Export", cardJson(path, "after"), {markdownJson("Your data, in one file")})});
    const QRectF card = screen.frame("Your data, in one file");
    ASSERT_FALSE(card.isEmpty());
    EXPECT_GT(card.top(), frameInWindow(target).bottom());
    EXPECT_GE(card.left(), targetFrame.left());
    EXPECT_EQ(frameInWindow(target).left(), targetFrame.left());
    EXPECT_THAT(story(), testing::ElementsAre("Viewed 0"));
    // Paths do not change while the card is there.
    EXPECT_EQ(ElementSelectorService::viewForPath(path), target);
    EXPECT_EQ(capturedPath(), path);

    tap("Close");
    EXPECT_THAT(story(), testing::ElementsAre("Viewed 0", "Dismissed 0"));
    EXPECT_EQ(widgetState(host.get()), before);
}

TEST_F(PathAnchors, ACardWhosePathNamesNoWidgetIsNeitherShownNorViewed) {
    const QString path = capturedPath().replace("QPushButton[", "QPushButton[7");
    start({step("Export", cardJson(path, "after"), {markdownJson("Your data, in one file")})});
    advanceClock(2s);
    EXPECT_THAT(screen.labels(), testing::Not(testing::Contains("Your data, in one file")));
    EXPECT_THAT(story(), testing::IsEmpty());
}

TEST_F(PathAnchors, ACardReplacesItsTargetByPathAndStaysUntilItIsClosed) {
    const QString path = capturedPath();
    start({step("Export", cardJson(path, "replace"), {markdownJson("Your data, in one file")})});
    EXPECT_TRUE(target->isHidden());
    // The host lays itself out again, and the card holds on to the target that it hides.
    host->resize(host->size() + QSize(0, 40));
    advanceClock(2s);
    EXPECT_THAT(screen.labels(), testing::Contains("Your data, in one file"));
    tap("Close");
    EXPECT_TRUE(target->isVisible());
    EXPECT_EQ(ElementSelectorService::viewForPath(path), target);
}

} // namespace
} // namespace kestrelon::test
