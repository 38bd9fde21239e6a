/*
 * Answers a request about one word, either with a message box listing its synonyms or by opening
 * its Wiktionary page. Both ways lower-case the word for display or address and go through the
 * dialog service.
 */
#include "dictionary/qt/WordLookup.h"

#include "dictionary/Thesaurus.h"
#include "platform/InOutError.h"
#include "platform/qt/DialogService.h"

#include <QUrl>

namespace pelorin {

void ShowSynonyms(QWidget *parent, const QString &word) {
    const QString caption = QStringLiteral("Синонимы");
    auto say = [&](const QString &text) {
        dialogs().messageBox(parent, text, caption, DialogService::Icon::Information,
                             DialogService::Buttons::Ok);
    };
    const auto thesaurus = FindThesaurus();
    if (!thesaurus) {
        say(QStringLiteral("Тезаурус не установлен: для синонимов нужен пакет mythes-ru."));
        return;
    }
    // No value and an empty list of meanings end in the same message below; a failed read is
    // reported apart, with the path of the thesaurus index and the cause.
    std::optional<std::vector<Meaning>> meanings;
    try {
        meanings = LookUpSynonyms(*thesaurus, word.toStdString());
    } catch (const InOutError &e) {
        say(QString::fromStdString(thesaurus->index.string() + ": " + e.causeInWords()));
        return;
    }
    if (!meanings || meanings->empty()) {
        say(QStringLiteral("Слова «%1» нет в тезаурусе.").arg(word.toLower()));
        return;
    }
    // The word's own line break and the one before each meaning leave a blank line under the
    // heading; each meaning then takes one line, its label, a colon and the synonyms parted by
    // commas.
    QString text = word.toLower() + QLatin1Char('\n');
    for (const Meaning &m : *meanings) {
        QStringList synonyms;
        for (const std::string &s : m.synonyms)
            synonyms << QString::fromStdString(s);
        text += QLatin1Char('\n') + QString::fromStdString(m.label) + QStringLiteral(": ") +
                synonyms.join(QStringLiteral(", "));
    }
    say(text);
}

QString WiktionaryUrl(const QString &word) {
    // «Кот» ends the address as %D0%BA%D0%BE%D1%82. Encoding also escapes a slash or question
    // mark, which would otherwise split the path, and leaves pure ASCII, so fromLatin1 loses
    // nothing.
    return QStringLiteral("https://ru.wiktionary.org/wiki/") +
           QString::fromLatin1(QUrl::toPercentEncoding(word.toLower()));
}

void OpenInWiktionary(QWidget *parent, const QString &word) {
    if (!dialogs().openUrl(WiktionaryUrl(word)))
        dialogs().messageBox(parent, QStringLiteral("Не удалось открыть браузер."),
                             QStringLiteral("Викисловарь"), DialogService::Icon::Warning,
                             DialogService::Buttons::Ok);
}

} // namespace pelorin
