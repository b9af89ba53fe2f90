/*
 * Puts one step on screen as its host would, for the tests to click and look at. The step's JSON
 * is decoded as part of a whole nudge, the form factor chooses the layout, and the modifiers and
 * environment objects around it supply what the layout reads. A picture served by ImageServer is
 * found again on screen by its colour.
 */
#include "ShownStep.h"

#include "surveys/StepEnvironment.h"
#include "theme/ThemeModifiers.h"
#include "views/layouts/BannerView.h"
#include "views/layouts/StepLayout.h"
#include "views/step/NudgeLayoutTemplate.h"

#include <QBuffer>

namespace kestrelon::test {
namespace {

// Matches the exact colour, so blended pixels are left out and a half-faded picture gives an empty
// rectangle.
QRect boundsOf(const QColor& color, const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color.rgb())
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

// StepSurroundings is the first base, so the actions and shared objects exist before the harness
// and outlive it. The real view is set in the body, once both are ready.
ShownStep::ShownStep(const QJsonObject& step, const StepOptions& options) : ViewHarness(EmptyView(), options.window) {
    setView(rootView(step, options));
}

View ShownStep::rootView(const QJsonObject& step, const StepOptions& options) {
    // The step is repeated so that the one shown, at index 1, has a neighbour on either side.
    const auto nudge = decoded<Nudge>(nudgeJson({step, step, step}, options.nudge));
    const FormFactorType type = nudge.steps[1].formFactor.type();
    // The banner is tested first, so a banner in a carousel nudge is still laid out as a banner.
    const View container = [&] {
        if (type == FormFactorType::banner)
            return View(BannerView{actions})
                .frame({.maxHeight = 150})
                .fixedSize(false, true)
                .accessibilityIdentifier("nudgeView");
        if (nudge.isCarousel)
            return View(StepLayout{actions}).frame({.width = options.width, .height = options.window.height()});
        return View(NudgeLayoutTemplate{actions}).frame({.width = options.width});
    }();
    // The outer frame fills the window and holds the layout in its top left corner, with the grey
    // behind it.
    return container.frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
        .background(QColor(128, 132, 144))
        .with(NudgeModifier, nudge)
        .with(NudgeStepModifier, nudge.steps[1], 1)
        .with(NudgeThemeModifier, NudgeTheme::resolve(themeJson(options.mode, options.variables), {}, type))
        .environmentObject(store)
        .environmentObject(typing)
        .environmentObject(editing);
}

QRect ShownStep::picture() const {
    EXPECT_TRUE(waitUntil([this] {
        // Each attempt moves the clock on, so a fade progresses while the picture is awaited.
        advanceClock(200ms);
        return !boundsOf(ImageServer::color, screenshot()).isEmpty();
    }));
    return boundsOf(ImageServer::color, screenshot());
}

ImageServer::ImageServer() {
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(color);
    QBuffer png;
    // PNG is lossless, so the decoded picture keeps the exact colour that picture() searches for.
    picture.save(&png, "PNG");
    respond("/picture", {.body = png.data(), .contentType = "image/png"});
}

} // namespace kestrelon::test
