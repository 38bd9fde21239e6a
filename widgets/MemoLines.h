#pragma once

#include <QStringList>

class QPlainTextEdit;
class QTextBlock;

namespace pelorin {

// The lines of a memo as a list of lines, the one rule its save and its copying follow: an
// empty memo has none, and a line break at the very end adds no empty line. Each line is a
// line of the memo as shown, character for character.
QStringList memoLines(const QPlainTextEdit &memo);
// The lines from `first` to `last`, both included (for a selection), by the same rule.
QStringList memoLines(const QPlainTextEdit &memo, const QTextBlock &first, const QTextBlock &last);

} // namespace pelorin
