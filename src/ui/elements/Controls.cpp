/*
 * Makes buttons, switches and progress spinners. A button and a switch share one node around their
 * content, told apart by whether `isOn` is present. Input hooks turn hover and press into a small
 * look, which `paint` turns into an opacity, while a tap runs the stored callback. For a switch
 * that callback writes the opposite value through the binding, which the body reads to build the
 * track. The spinner keeps only its size, draws from the animation clock and asks for its next
 * repaint while painting.
 */
#include "ui/Controls.h"

#include "ui/Painting.h"
#include "ui/Shapes.h"
#include "ui/Stacks.h"
#include "ui/modifiers/Modifier.h"

#include <QPainter>

#include <variant>

namespace kestrelon {

namespace {

class ButtonNode final : public ViewNode {
public:
    struct Props {
        Callback action;
        std::optional<bool> isOn; // Present for a switch.
    };

    // A button that is disabled in the middle of a press or hover would otherwise stay dimmed.
    void update(const Props& props) {
        props_ = props;
        if (!isEnabled())
            setLook({});
    }

private:
    struct Look {
        bool isHovered = false;
        bool isPressed = false;

        bool operator==(const Look&) const = default;
    };

    // The look is stored for a switch too, but needs no repaint, as `paint` ignores it there.
    void setLook(const Look& look) {
        if (assign(look_, look) && !props_.isOn)
            setNeedsDisplay();
    }

    bool isSolidAt(QPointF) const override { return true; }
    // A disabled button still takes its taps, so that they do not reach a gesture around it.
    bool takesTapAt(QPointF) const override { return true; }
    bool isFocusable() const override { return isEnabled(); }
    // Each of the two setters keeps the other's half of the look, so a release over the button
    // goes back to the hovered opacity.
    void setHovered(bool isHovered) override { setLook({isHovered && isEnabled(), look_.isPressed}); }
    void setPressed(bool isPressed) override { setLook({look_.isHovered, isPressed && isEnabled()}); }
    Qt::CursorShape cursor() const override { return isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor; }

    void tap(QPointF) override {
        // Works on a copy because the action may destroy this node and its properties with it.
        if (const Callback action = props_.action; action && isEnabled())
            action();
    }

    void paint(QPainter& painter) override {
        // Tests whether `isOn` is present, not its value: a switch that is off is opaque too. A
        // press wins over a hover.
        const double opacity = props_.isOn ? 1 : look_.isPressed ? 0.6 : look_.isHovered ? 0.86 : 1;
        paintFaded(painter, paintBounds(), opacity, [this](QPainter& faded) { paintChildren(faded); });
    }

    void describe(AccessibilityElements& elements) override {
        // The label's elements are appended from `first` on and then combined into one, so that a
        // screen reader meets a single control. `isChecked` stays empty for a plain button.
        const size_t first = elements.size();
        ViewNode::describe(elements);
        AccessibilityElement whole = element(props_.isOn ? AccessibilityRole::toggle : AccessibilityRole::button);
        whole.isChecked = props_.isOn;
        combineElements(elements, first, std::move(whole));
    }

    Props props_;
    Look look_;
};

// The knob is at the trailing end when the switch is on.
View switchTrack(bool isOn, bool isRightToLeft) {
    // Measured from the middle of the track: (46 - 24) / 2 = 11 is free on each side, so 9 leaves
    // a gap of 2, like the (28 - 24) / 2 above and below. On in a right-to-left layout gives -9,
    // off gives 9.
    const double trailing = isRightToLeft ? -9.0 : 9.0;
    const View knob =
        Circle().fill(Qt::white).shadow(QColor(0, 0, 0, 50), 1.5, {0, 1}).frame({.width = 24, .height = 24});
    return Capsule()
        .fill(isOn ? QColor(52, 199, 89) : QColor(120, 120, 128, 51))
        .overlay(knob.offset({isOn ? trailing : -trailing, 0}))
        .frame({.width = 46, .height = 28})
        .animation(Animation::easeInOut(0.2), isOn);
}

class SpinnerNode final : public ViewNode {
public:
    using Props = std::monostate;

    // A font of 16 pixels gives 17.92, rounded to 18. A new tint needs no call here, since `paint`
    // reads it at each step.
    void update(Props) {
        if (assign(side_, std::round(fontPixelSize(environment().get<FontKey>()) * 1.12)))
            setNeedsLayout();
    }

private:
    QSizeF measure(const Proposal&) override { return {side_, side_}; }
    QRectF inkRect() const override { return frame(); }
    void describe(AccessibilityElements& elements) override {
        elements.push_back(element(AccessibilityRole::progress));
    }

    void paint(QPainter& painter) override {
        constexpr int spokes = 8;
        constexpr double stepSeconds = 0.1;
        const auto lead = static_cast<qint64>(ui::animationTime() / stepSeconds);
        QColor color = environment().get<TintKey>();
        // Age 0 is the leading spoke at full alpha, age 7 the faintest at 1 - 0.8 * 7 / 8 = 0.3.
        // Negative angles turn clockwise. In the first steps `lead - age` can be negative, which
        // is harmless: -3 gives 135 degrees, the same direction as -225 for 5.
        for (int age = 0; age < spokes; ++age) {
            const QPointF outward =
                QLineF::fromPolar(side_, -360.0 / spokes * static_cast<int>((lead - age) % spokes)).p2();
            color.setAlphaF(1 - 0.8F * static_cast<float>(age) / spokes);
            painter.setPen(QPen(color, side_ / 8, Qt::SolidLine, Qt::RoundCap));
            // The round cap adds side / 16, so a spoke ends at 0.4825 of the side from the centre,
            // just within `inkRect`.
            painter.drawLine(frame().center() + outward * 0.24, frame().center() + outward * 0.42);
        }
        repaintAfter(stepSeconds);
    }

    double side_ = 0;
};

} // namespace

View Button(Callback action, const View& label) {
    return ui::modified<ButtonNode>(label, {std::move(action), std::nullopt});
}

View Toggle(const Binding<bool>& isOn, const View& label) {
    return Body([isOn, label](const Environment& env) {
        // The callback reads the binding again when tapped, so it flips the value of that moment,
        // not the one this body was built with.
        return ui::modified<ButtonNode>(HStack({label, Spacer(), switchTrack(*isOn, isRightToLeft(env))}),
                                        {[isOn] { isOn.set(!*isOn); }, *isOn});
    });
}

View ProgressView() {
    return makeView<SpinnerNode>({});
}

} // namespace kestrelon
