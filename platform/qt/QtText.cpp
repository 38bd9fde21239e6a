/*
 * Converts text between code page 1251 and QString on the rule that one byte matches one UTF-16
 * unit, and names a list's encoding when it is not that code page.
 */
#include "platform/qt/QtText.h"

#include "platform/Cp1251.h"
#include "platform/DictionaryLines.h"

namespace pelorin {

QString toQString(std::string_view cp1251Bytes) {
    // The buffer starts uninitialized, so the loop must fill every place: one QChar per byte, 5
    // bytes giving 5.
    QString text(static_cast<qsizetype>(cp1251Bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    // The cast to unsigned char keeps bytes from 0x80 up from turning negative where char is
    // signed.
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
    switch (textfile::GuessEncoding(head)) {
    case textfile::Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case textfile::Encoding::Utf16:
        return QStringLiteral("UTF-16");
    case textfile::Encoding::Cp1251:
        break;
    }
    return {};
}

} // namespace pelorin
