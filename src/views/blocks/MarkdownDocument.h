#pragma once

#include "views/blocks/MarkdownWriter.h"

#include <QTextDocument>

namespace kestrelon {

// A Markdown text, ready to be measured and painted. Geometry is relative to its top left corner.
class MarkdownDocument {
public:
    using Link = MarkdownExtras::Link;

    MarkdownDocument(const QString& text, const MarkdownStyle& style, const MarkdownImages& images);

    const QStringList& imageSources() const { return extras_.imageSources; }
    const std::vector<Link>& links() const { return extras_.links; }
    // Without markup.
    QString plainText() const;
    QString plainText(const Link& link) const;

    // As narrow as its lines allow when they wrap at `width`.
    QSizeF sizeFor(std::optional<double> width);

    // These lay the text out at the given width first.
    void paint(QPainter& painter, double width);
    // Empty where there is no link.
    QString linkAt(QPointF point, double width);
    // The part of the link that is on its first line.
    QRectF linkRect(const Link& link, double width);

private:
    void layOut(double width);
    void fitPictures(double width);
    double topInset() const;
    QRectF lineRect(int position) const;
    void paintOrnament(QPainter& painter, const MarkdownExtras::Ornament& ornament, double width) const;

    QTextDocument document_;
    MarkdownTheme theme_;
    MarkdownExtras extras_;
};

} // namespace kestrelon
