/*
 * Turns the text blocks of a memo, or a range of them, into a list of strings.
 */
#include "widgets/MemoLines.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace pelorin {

QStringList memoLines(const QPlainTextEdit &memo) {
    const QTextDocument &doc = *memo.document();
    if (doc.isEmpty())
        return {};
    return memoLines(memo, doc.firstBlock(), doc.lastBlock());
}

QStringList memoLines(const QPlainTextEdit &memo, const QTextBlock &first, const QTextBlock &last) {
    QStringList lines;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        lines << b.text();
        if (b == last)
            break;
    }
    // Blocks "a", "b" and "" give two lines; a range ending before the memo's last block keeps its
    // empty last line.
    if (!lines.isEmpty() && lines.back().isEmpty() && last == memo.document()->lastBlock())
        lines.removeLast();
    return lines;
}

} // namespace pelorin
