/*
 * Shows symbols, raster images and SVG files through three nodes with a common base. In each,
 * `update` compares the new source with the kept one and asks for layout or repaint only where
 * something differs; `measure` and `paint` then work from what was kept. The base declares the
 * whole frame as ink and supplies the accessibility element.
 */
#include "ui/Images.h"

#include "ui/ImagePainter.h"
#include "ui/Painting.h"
#include "ui/ViewNode.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace kestrelon {

namespace {

// The whole frame stops the pointer, transparent parts of the picture included.
class PictureNode : public ViewNode {
protected:
    void describe(AccessibilityElements& elements) override { elements.push_back(element(AccessibilityRole::image)); }

private:
    QRectF inkRect() const final { return frame(); }
    bool isSolidAt(QPointF) const final { return true; }
};

// The symbols that point along the layout take the name of the side that they point to.
QString directedName(const QString& name, bool isRightToLeft) {
    if (name == u"chevron.forward")
        return isRightToLeft ? QStringLiteral("chevron.left") : QStringLiteral("chevron.right");
    if (name == u"chevron.backward")
        return isRightToLeft ? QStringLiteral("chevron.right") : QStringLiteral("chevron.left");
    // Other names pass unchanged: `chevron.left` points left in both directions, while
    // `chevron.forward` becomes `chevron.left` in a right-to-left layout.
    return name;
}

class SymbolNode final : public PictureNode {
public:
    struct Props {
        QString name;
        bool isResizable = false;

        bool operator==(const Props&) const = default;
    };

    // Takes a copy because the name is replaced by the directed one before the comparison. A
    // change of layout direction thus shows up as another name and repaints the symbol.
    void update(Props props) {
        const QFont& font = environment().get<FontKey>();
        props.name = directedName(props.name, isRightToLeft(environment()));
        const Look look{props, environment().get<ForegroundColorKey>(), fontPixelSize(font), font.weight()};
        // Has to come before `assign`, which overwrites the old look. Colour, weight and name do
        // not affect the size, so they only repaint.
        if (look.fontSize != look_.fontSize || props.isResizable != look_.symbol.isResizable)
            setNeedsLayout();
        if (assign(look_, look))
            setNeedsDisplay();
    }

private:
    struct Look {
        Props symbol;
        QColor color;
        double fontSize = 0;
        QFont::Weight weight = QFont::Normal;

        bool operator==(const Look&) const = default;
    };

    QSizeF measure(const Proposal& proposal) override {
        // A font of 16 pixels gives 17.92, rounded to 18, the same side as the spinner's.
        const double side = std::round(look_.fontSize * 1.12);
        return look_.symbol.isResizable ? proposal.filled({side, side}) : QSizeF(side, side);
    }

    void paint(QPainter& painter) override {
        paintSymbol(painter, look_.symbol.name, frame(), look_.color, look_.weight);
    }

    void describe(AccessibilityElements& elements) override {
        // The base appends exactly one element, which `back` then refers to; the order matters.
        PictureNode::describe(elements);
        elements.back().value = look_.symbol.name;
    }

    Look look_;
};

class ImageNode final : public PictureNode {
public:
    using Props = QImage;

    void update(const QImage& image) {
        // Copies of a `QImage` share their key, so this avoids comparing pixels. Equal pixels in a
        // separately made image count as a change.
        if (image.cacheKey() == image_.cacheKey())
            return;
        // In device-independent units, 200 by 100 pixels at ratio 2 and 400 by 200 at ratio 4 are
        // both 100 by 50: such a swap repaints without a new layout.
        if (image.deviceIndependentSize() != image_.deviceIndependentSize())
            setNeedsLayout();
        image_ = image;
        setNeedsDisplay();
    }

private:
    QSizeF measure(const Proposal& proposal) override { return proposal.filled(image_.deviceIndependentSize()); }
    void paint(QPainter& painter) override { imagePainter_.paint(painter, image_, fittedInto(frame(), image_.size())); }

    QImage image_;
    ImagePainter imagePainter_;
};

class SvgNode final : public PictureNode {
public:
    using Props = QString;

    void update(const QString& path) {
        // The path alone decides: as long as it stays the same, the file is not read again.
        if (!assign(path_, path))
            return;
        // Loaded before the layout is requested, because `measure` takes its size from the
        // renderer.
        renderer_.load(path);
        setNeedsLayout();
        setNeedsDisplay();
    }

private:
    QSizeF measure(const Proposal& proposal) override { return proposal.filled(renderer_.defaultSize()); }

    void paint(QPainter& painter) override { renderer_.render(&painter, fittedInto(frame(), renderer_.defaultSize())); }

    QString path_;
    QSvgRenderer renderer_;
};

} // namespace

View Symbol(const QString& name) {
    return makeView<SymbolNode>({name, false});
}

// Uses the same node as `Symbol`, so switching between the two at one place keeps the node and
// measures again.
View ResizableSymbol(const QString& name) {
    return makeView<SymbolNode>({name, true});
}

View Image(const QImage& image) {
    return makeView<ImageNode>(image);
}

View SvgImage(const QString& path) {
    return makeView<SvgNode>(path);
}

} // namespace kestrelon
