/*
 * Converts the word lists' order between its enum and the text of one settings key; reader and
 * writer share the same constants, so a written order reads back unchanged.
 */
#include "settings/ListSettings.h"

#include "settings/ProfileFile.h"
#include "settings/ProgramSection.h"

namespace pelorin {
namespace {

constexpr std::string_view kOrderKey = "Order";
constexpr std::string_view kAlphabet = "Alphabet";
constexpr std::string_view kLength = "Length";
constexpr std::string_view kFrequency = "Frequency";

// Folds only A-Z, which is enough because the words compared against are plain Latin: "LENGTH"
// equals "Length", while any other byte must match exactly.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

ListOrder ReadListOrder(const std::filesystem::path &file) {
    const profile::IniFile ini(file);
    const std::string value = ini.readString(kProgramSection, kOrderKey, kAlphabet);
    // The reader has already stripped outer blanks and one pair of quotes, so Order = "length"
    // gives Length.
    return sameLetters(value, kLength)      ? ListOrder::Length
           : sameLetters(value, kFrequency) ? ListOrder::Commonness
                                            : ListOrder::Alphabet;
}

void WriteListOrder(const std::filesystem::path &file, ListOrder order) {
    const profile::IniFile ini(file);
    // Commonness is stored as "Frequency", not under its enumerator's name.
    ini.writeString(kProgramSection, kOrderKey,
                    order == ListOrder::Length       ? kLength
                    : order == ListOrder::Commonness ? kFrequency
                                                     : kAlphabet);
}

} // namespace pelorin
