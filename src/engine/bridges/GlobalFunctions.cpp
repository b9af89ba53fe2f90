/*
 * Builds the handlers that encode and decode base64 text, make random base64 and report the test
 * user state. The three base64 handlers log bad input through failWith and answer an empty string,
 * so the script gets a string either way. The report handler answers nothing and reaches the
 * delegate through a weak pointer, locked anew at each call.
 */
#include "engine/bridges/GlobalFunctions.h"

#include "engine/EngineDelegate.h"
#include "support/Utf8.h"

#include <QRandomGenerator>

namespace kestrelon {
namespace {

constexpr qint64 maximumRandomBytes = qint64{1} << 20;
constexpr qsizetype base64LineLength = 64;

ConvertibleWithJavascript base64Encode(const JSArguments& arguments) {
    const auto text = arguments[0].toString();
    if (!text)
        return failWith("Failed to encode base64 string, invalid parameters", QString());
    return QString::fromLatin1(text->toUtf8().toBase64());
}

ConvertibleWithJavascript base64Decode(const JSArguments& arguments) {
    const auto text = arguments[0].toString();
    if (!text)
        return failWith("Failed to decode base64 string, invalid parameters", QString());
    const QString trimmed = text->trimmed();
    QByteArray padded = trimmed.toUtf8();
    // Fills up to a multiple of four, as the strict decoding below needs: 6 characters get two
    // '=', and 8 get none.
    padded.append((4 - padded.size() % 4) % 4, '=');
    const auto bytes = QByteArray::fromBase64Encoding(padded, QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes)
        return failWith("Failed to decode base64 string: " + trimmed, QString());
    if (const auto decoded = decodeUtf8(*bytes))
        return *decoded;
    // Bytes that are no UTF-8 come back as lowercase hex, so FF FE gives "fffe".
    return QString::fromLatin1((*bytes).toHex());
}

QByteArray secureRandomBytes(qsizetype count) {
    // Whole words, rounded up: 10 bytes take 10 / 4 + 1 = 3 words, of which the first 10 bytes are
    // used.
    std::vector<quint32> words(count / sizeof(quint32) + 1);
    QRandomGenerator::system()->fillRange(words.data(), std::ssize(words));
    return {reinterpret_cast<const char*>(words.data()), count};
}

ConvertibleWithJavascript getRandomBase64(const JSArguments& arguments) {
    const auto count = arguments[0].toInt64();
    if (!count || *count < 0 || *count > maximumRandomBytes)
        return failWith("Failed to get random base64 string, invalid parameters", QString());
    const QByteArray text = secureRandomBytes(*count).toBase64();
    QByteArrayList lines;
    // 100 bytes make 136 characters, so lines of 64, 64 and 8, with no line break after the last.
    for (qsizetype start = 0; start < text.size(); start += base64LineLength)
        lines.append(text.mid(start, base64LineLength));
    return QString::fromLatin1(lines.join("\r\n"));
}

ConvertibleWithJavascript onTestUserStateLoaded(const std::weak_ptr<EngineDelegate>& delegate,
                                                const JSArguments& arguments) {
    if (const auto target = delegate.lock())
        target->testUserStateLoaded(arguments[0].toBool().value_or(false));
    return {};
}

} // namespace

std::vector<NativeBridgeHandler> globalFunctions(const std::weak_ptr<EngineDelegate>& delegate) {
    return {{"base64Encode", 1, base64Encode},
            {"base64Decode", 1, base64Decode},
            {"onTestUserStateLoaded", 1, std::bind_front(onTestUserStateLoaded, delegate)},
            {"getRandomBase64", 1, getRandomBase64}};
}

} // namespace kestrelon
