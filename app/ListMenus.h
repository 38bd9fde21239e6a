#pragma once

#include "dictionary/Commonness.h"
#include "dictionary/ListOrder.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QAction;
class QActionGroup;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QWidget;

namespace pelorin {

class WordListModel;

// The context menus of the main window's three word lists: the result list ListWord, the
// computer's words WordContainer and the player's words GameWords. A right click, Shift+F10
// or the menu key on the focused list opens its menu:
//
//     Копировать        the selected words
//     Копировать все    every word of the list
//     ---------         (ListWord only:)
//     По алфавиту       the words as the search found them, in dictionary order (default)
//     По длине          longest first, dictionary order within a length
//     По частоте        commonest first (Commonness.txt beside the installed lists)
//
// and every menu, after the copying items:
//
//     Синонимы                the current word's synonyms in the system's thesaurus
//     Открыть в Викисловаре   its page in the user's browser
//
// Copying puts the words on the clipboard as Unicode text, one word a line. The order holds
// for both searches and for saving the list; it is kept in the settings file (section
// "Pelorin", settings/ListSettings.h), read at start-up and written when the user changes it.
class ListMenus : public QObject {
    Q_OBJECT
public:
    // The lists the menus serve; they belong to the main window and outlive the menus.
    struct Views {
        QListView *list = nullptr;               // ListWord
        WordListModel *items = nullptr;          // its words
        QPlainTextEdit *computerWords = nullptr; // WordContainer
        QPlainTextEdit *playerWords = nullptr;   // GameWords
    };
    // Once a menu has closed, the focus goes to the field `typingField` names then, where the
    // user types in the mode shown.
    ListMenus(const Views &views, std::function<QWidget *()> typingField, QObject *parent);

    // The menus and their items; each menu is a child of its list, named after it
    // ("ListWordMenu", "WordContainerMenu", "GameWordsMenu").
    struct Menu {
        QWidget *list = nullptr;
        QMenu *menu = nullptr;
        QAction *MnuCopy = nullptr;
        QAction *MnuCopyAll = nullptr;
        QAction *MnuSynonyms = nullptr;   // the synonyms of the current word
        QAction *MnuWiktionary = nullptr; // its page in the Russian Wiktionary
    };
    Menu ListWordMenu;
    Menu WordContainerMenu;
    Menu GameWordsMenu;
    QAction *MnuAlphabet = nullptr;
    QAction *MnuLength = nullptr;
    QAction *MnuFrequency = nullptr; // commonest first

    // How common words are, for «По частоте» (at start the file beside the installed lists).
    void useCommonness(Commonness commonness);

    // Start-up: the order kept in the settings file, applied to ListWord.
    void readOrder();
    // The user's choice: ListWord shows its words in `order` at once, and the settings file
    // keeps it (an error on writing goes to the caller).
    void chooseOrder(ListOrder order);

    // The words of a list in the order shown: all of them, or those selected (for a memo,
    // every line that the selection touches).
    QStringList allWords(const QWidget *list) const;
    QStringList selectedWords(const QWidget *list) const;

    // Opens the menu of `list` at `globalPos` and returns at once; the chosen item acts when
    // it is chosen.
    void popup(const Menu &menu, const QPoint &globalPos);
    // Where the keyboard opens a list's menu: below the current item or the cursor.
    QPoint keyboardPosition(const QWidget *list) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Menu build(QWidget *list, const char *name);
    const Menu *menuOf(const QObject *watched) const;
    void copy(const QStringList &words);

    QAction *orderItem(ListOrder order) const;
    QString currentWord(const QWidget *list) const;

    Views m_views;
    std::function<QWidget *()> m_typingField;
    QActionGroup *m_orderGroup = nullptr;
    Commonness m_commonness;
};

} // namespace pelorin
