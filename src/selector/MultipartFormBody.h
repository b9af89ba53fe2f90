#pragma once

#include <QByteArray>

namespace kestrelon {

// A multipart/form-data body. Names and values are written as they are.
class MultipartFormBody {
public:
    explicit MultipartFormBody(QByteArray boundary) : boundary_(std::move(boundary)) {}

    void addField(const QByteArray& name, const QByteArray& value);
    void addFile(const QByteArray& name, const QByteArray& fileName, const QByteArray& mimeType,
                 const QByteArray& data);

    // The body with its closing boundary, after which there is no line break.
    QByteArray finalize() const { return body_ + "--" + boundary_ + "--"; }

private:
    void appendPart(const QByteArray& headers, const QByteArray& content);

    QByteArray boundary_;
    QByteArray body_;
};

} // namespace kestrelon
