#include "platform/qt/QtText.h"

#include "platform/Cp1251.h"

#include <QStringDecoder>
#include <algorithm>

namespace pelorin {

QString toQString(std::string_view cp1251Bytes) {
    QString text(static_cast<qsizetype>(cp1251Bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    for (char c : cp1251Bytes)
        *out++ = QChar(cp1251::toUnicode(static_cast<unsigned char>(c)));
    return text;
}

std::optional<std::string> toCp1251(const QString &text) {
    return cp1251::fromUtf16(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                                 static_cast<std::size_t>(text.size())));
}

std::string toCp1251Lossless(const QString &text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        if (const auto byte = cp1251::fromUnicode(ch.unicode()))
            bytes += static_cast<char>(*byte);
    }
    return bytes;
}

QString otherEncodingOf(std::string_view head) {
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
        return QStringLiteral("UTF-16");
    if (head.starts_with("\xEF\xBB\xBF"))
        return QStringLiteral("UTF-8");
    // Letters of the code page follow one another; in UTF-8 a lead byte is followed by
    // continuation bytes, which Russian text in the code page almost never is. A stateful
    // decoder keeps a letter cut off by the end of the head to itself instead of failing.
    if (std::none_of(head.begin(), head.end(), [](char c) { return (c & 0x80) != 0; }))
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(QByteArrayView(head.data(), static_cast<qsizetype>(head.size())));
    return utf8.hasError() ? QString() : QStringLiteral("UTF-8");
}

} // namespace pelorin
