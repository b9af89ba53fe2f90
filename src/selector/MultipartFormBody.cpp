#include "selector/MultipartFormBody.h"

namespace kestrelon {
namespace {

constexpr auto lineBreak = "\r\n";

QByteArray disposition(const QByteArray& name) {
    return "Content-Disposition: form-data; name=\"" + name + '"';
}

} // namespace

void MultipartFormBody::addField(const QByteArray& name, const QByteArray& value) {
    appendPart(disposition(name), value);
}

void MultipartFormBody::addFile(const QByteArray& name, const QByteArray& fileName, const QByteArray& mimeType,
                                const QByteArray& data) {
    appendPart(disposition(name) + "; filename=\"" + fileName + '"' + lineBreak + "Content-Type: " + mimeType, data);
}

void MultipartFormBody::appendPart(const QByteArray& headers, const QByteArray& content) {
    body_ += "--" + boundary_ + lineBreak + headers + lineBreak + lineBreak + content + lineBreak;
}

} // namespace kestrelon
