#pragma once

#include <QString>

class QWidget;

namespace pelorin {

// What a word means, for the lists' menus: its synonyms in the system's thesaurus, shown in
// a message (or that the thesaurus lacks the word, or is not installed), and its page in
// the Russian Wiktionary, opened in the user's browser through the dialog service.
void ShowSynonyms(QWidget *parent, const QString &word);

// The address of the word's page: the word in lower case, percent-encoded as UTF-8.
QString WiktionaryUrl(const QString &word);
void OpenInWiktionary(QWidget *parent, const QString &word);

} // namespace pelorin
