#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

// Where words meet widgets: code page 1251 bytes to QString and back.
namespace pelorin {

QString toQString(std::string_view cp1251Bytes);
// Nothing when the text holds a character that code page 1251 cannot hold.
std::optional<std::string> toCp1251(const QString &text);
// The same, for text that has passed an edit's Cp1251Validator and so always converts;
// should a character slip through all the same, it is left out (never replaced by "?",
// which would turn into a wildcard).
std::string toCp1251Lossless(const QString &text);

// "UTF-8" or "UTF-16" when a list's first bytes are plainly in that encoding rather than in
// the code page that the lists are read in, by the guess pelorin-cli makes too
// (textfile::GuessEncoding; the head may end inside a letter); empty otherwise, plain ASCII
// included.
QString otherEncodingOf(std::string_view head);

} // namespace pelorin
