#include "platform/LocaleCompare.h"

#include "platform/Cp1251.h"

#include <memory>
#include <stdexcept>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace pelorin::locale {
namespace {

const icu::Collator &collator() {
    static const std::unique_ptr<icu::Collator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale("ru"), status));
        if (U_FAILURE(status) || !c)
            throw std::runtime_error("ICU Russian collator unavailable");
        c->setStrength(icu::Collator::SECONDARY);
        // Latin before Cyrillic, as the system comparison orders them; the Russian
        // tailoring alone would put Cyrillic first.
        const int32_t none = UCOL_REORDER_CODE_NONE;
        c->setReorderCodes(&none, 1, status);
        if (U_FAILURE(status))
            throw std::runtime_error("ICU Russian collator cannot order Latin before Cyrillic");
        return c;
    }();
    return *instance;
}

icu::UnicodeString toIcu(std::string_view bytes) {
    const std::u16string u = cp1251::toUtf16(bytes);
    return icu::UnicodeString(u.data(), static_cast<int32_t>(u.size()));
}

} // namespace

int CompareStringA(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty())
        return a.empty() ? (b.empty() ? 0 : -1) : 1;
    UErrorCode status = U_ZERO_ERROR;
    const std::u16string ua = cp1251::toUtf16(a);
    const std::u16string ub = cp1251::toUtf16(b);
    const UCollationResult r =
        collator().compare(ua.data(), static_cast<int32_t>(ua.size()), ub.data(),
                           static_cast<int32_t>(ub.size()), status);
    if (U_FAILURE(status))
        throw std::runtime_error("ICU comparison failed");
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

std::string sortKey(std::string_view word) {
    if (word.empty())
        return std::string();
    const icu::UnicodeString s = toIcu(word);
    std::string key(64, '\0');
    int32_t n = collator().getSortKey(s, reinterpret_cast<uint8_t *>(key.data()),
                                      static_cast<int32_t>(key.size()));
    if (n > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<std::size_t>(n));
        n = collator().getSortKey(s, reinterpret_cast<uint8_t *>(key.data()), n);
    }
    // ICU ends the key with a zero byte; keep a one-byte prefix so that the empty word,
    // whose key is empty, sorts before every word, even one made only of ignorable
    // characters.
    key.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
    key.insert(key.begin(), '\x01');
    return key;
}

} // namespace pelorin::locale
