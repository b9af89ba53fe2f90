#include "ui/Images.h"

#include "ui/Painting.h"
#include "ui/ViewNode.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace kestrelon {

namespace {

QRectF centeredIn(const QRectF& bounds, QSizeF size) {
    return {alignedOrigin(size, bounds, Alignment::center), size};
}

class PictureNode : public ViewNode {
protected:
    void describe(AccessibilityElements& elements) override { elements.push_back(element(AccessibilityRole::image)); }

private:
    QRectF inkRect() const final { return frame(); }
    bool isSolidAt(QPointF) const final { return true; }
};

class SymbolNode final : public PictureNode {
public:
    struct Props {
        QString name;
        bool isResizable = false;

        bool operator==(const Props&) const = default;
    };

    void update(const Props& props) {
        const QFont& font = environment().get<FontKey>();
        const Look look{props, environment().get<ForegroundColorKey>(), fontPixelSize(font), font.weight()};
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
        const double side = std::round(look_.fontSize * 1.12);
        return look_.symbol.isResizable ? proposal.filled({side, side}) : QSizeF(side, side);
    }

    void paint(QPainter& painter) override {
        paintSymbol(painter, look_.symbol.name, frame(), look_.color, look_.weight);
    }

    void describe(AccessibilityElements& elements) override {
        PictureNode::describe(elements);
        elements.back().value = look_.symbol.name;
    }

    Look look_;
};

class ImageNode final : public PictureNode {
public:
    struct Props {
        QImage image;
        ContentMode mode = ContentMode::fit;
    };

    void update(const Props& props) {
        if (props.image.cacheKey() == props_.image.cacheKey() && props.mode == props_.mode)
            return;
        if (props.image.deviceIndependentSize() != props_.image.deviceIndependentSize())
            setNeedsLayout();
        props_ = props;
        reduced_ = {};
        setNeedsDisplay();
    }

private:
    QSizeF measure(const Proposal& proposal) override { return proposal.filled(props_.image.deviceIndependentSize()); }

    void paint(QPainter& painter) override {
        if (props_.image.isNull())
            return;
        const QRectF bounds = snappedToPixels(painter, frame());
        const auto scaling = props_.mode == ContentMode::fit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding;
        const QRectF target = centeredIn(bounds, QSizeF(props_.image.size()).scaled(bounds.size(), scaling));
        painter.save();
        painter.setClipRect(bounds, Qt::IntersectClip);
        painter.drawImage(target, imageFor(painter.deviceTransform().mapRect(target).size().toSize()));
        painter.restore();
    }

    // The painter only blends neighbouring pixels, which makes a much larger image look rough.
    const QImage& imageFor(QSize pixels) {
        if (pixels.isEmpty() || pixels.width() >= props_.image.width())
            return props_.image;
        if (reduced_.size() != pixels)
            reduced_ = props_.image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return reduced_;
    }

    Props props_;
    QImage reduced_;
};

class SvgNode final : public PictureNode {
public:
    using Props = QString;

    void update(const QString& path) {
        if (!assign(path_, path))
            return;
        renderer_.load(path);
        setNeedsLayout();
        setNeedsDisplay();
    }

private:
    QSizeF measure(const Proposal& proposal) override { return proposal.filled(renderer_.defaultSize()); }

    void paint(QPainter& painter) override {
        const QSizeF size = QSizeF(renderer_.defaultSize()).scaled(frame().size(), Qt::KeepAspectRatio);
        renderer_.render(&painter, centeredIn(frame(), size));
    }

    QString path_;
    QSvgRenderer renderer_;
};

} // namespace

View Symbol(const QString& name) {
    return makeView<SymbolNode>({name, false});
}

View ResizableSymbol(const QString& name) {
    return makeView<SymbolNode>({name, true});
}

View Image(const QImage& image, ContentMode mode) {
    return makeView<ImageNode>({image, mode});
}

View SvgImage(const QString& path) {
    return makeView<SvgNode>(path);
}

} // namespace kestrelon
