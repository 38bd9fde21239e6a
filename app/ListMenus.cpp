/*
 * Gives three word lists one kind of context menu and sets the order of the result list. build
 * makes each menu and installs this object as event filter on the list and its viewport;
 * eventFilter then turns a right click or a menu key into popup, which enables the items by what
 * the list holds at that moment. The chosen item reads the list again when it acts, through
 * selectedWords, allWords or currentWord, which treat the list view and the memos separately. An
 * order reaches the model from readOrder or chooseOrder, and only chooseOrder writes it to the
 * settings.
 */
#include "app/ListMenus.h"

#include "app/DictionaryMenu.h"
#include "dictionary/qt/WordListModel.h"
#include "dictionary/qt/WordLookup.h"
#include "platform/InOutError.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/QtText.h"
#include "settings/AppearanceSettings.h"
#include "settings/ListSettings.h"
#include "widgets/MemoLines.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>

namespace pelorin {
namespace {

// Null for a widget that is no scroll area, and for a null `list`, since qobject_cast passes null
// through.
QWidget *viewportOf(const QWidget *list) {
    if (const auto *view = qobject_cast<const QAbstractScrollArea *>(list))
        return view->viewport();
    return nullptr;
}

bool isMenuKey(const QKeyEvent &key) {
    // The keypad flag is dropped because it says only where the key sits. The rest must match
    // exactly, so Ctrl+Shift+F10 is not a menu key.
    const auto modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace

ListMenus::ListMenus(const Views &views, std::function<QWidget *()> typingField, QObject *parent)
    : QObject(parent), m_views(views), m_typingField(std::move(typingField)) {
    setObjectName(QStringLiteral("WordListMenus"));
    ListWordMenu = build(m_views.list, "ListWordMenu");
    WordContainerMenu = build(m_views.computerWords, "WordContainerMenu");
    GameWordsMenu = build(m_views.playerWords, "GameWordsMenu");

    QMenu *menu = ListWordMenu.menu;
    menu->addSeparator()->setObjectName(QStringLiteral("N7"));
    m_orderGroup = new QActionGroup(menu);
    m_orderGroup->setExclusive(true);
    MnuAlphabet = menu->addAction(QStringLiteral("По алфавиту"));
    MnuAlphabet->setObjectName(QStringLiteral("MnuAlphabet"));
    MnuLength = menu->addAction(QStringLiteral("По длине"));
    MnuLength->setObjectName(QStringLiteral("MnuLength"));
    MnuFrequency = menu->addAction(QStringLiteral("По частоте"));
    MnuFrequency->setObjectName(QStringLiteral("MnuFrequency"));
    // How common words are, from the file beside the installed lists; without it the item
    // keeps the found order and says why.
    try {
        m_commonness = Commonness::read(InstalledListsFolder() / "Commonness.txt");
    } catch (const InOutError &) {
        MnuFrequency->setToolTip(QStringLiteral("Нет данных о частоте слов"));
    }
    // The model gets the address of the member; useCommonness assigns into that same member, so
    // the address stays right when the data is replaced.
    m_views.items->setCommonness(&m_commonness);
    for (QAction *a : {MnuAlphabet, MnuLength, MnuFrequency}) {
        a->setCheckable(true);
        m_orderGroup->addAction(a);
    }
    MnuAlphabet->setChecked(true);
    connect(MnuAlphabet, &QAction::triggered, this,
            [this] { guarded([this] { chooseOrder(ListOrder::Alphabet); }); });
    connect(MnuLength, &QAction::triggered, this,
            [this] { guarded([this] { chooseOrder(ListOrder::Length); }); });
    connect(MnuFrequency, &QAction::triggered, this,
            [this] { guarded([this] { chooseOrder(ListOrder::Commonness); }); });
}

// The item handlers capture `list` and not `m`, which is a local that is returned by value. They
// ask for the words when the item is triggered, not when the menu is built.
ListMenus::Menu ListMenus::build(QWidget *list, const char *name) {
    Menu m;
    m.list = list;
    m.menu = new QMenu(list);
    m.menu->setObjectName(QLatin1String(name));
    m.MnuCopy = m.menu->addAction(QStringLiteral("Копировать"));
    m.MnuCopy->setObjectName(QStringLiteral("MnuCopy"));
    m.MnuCopyAll = m.menu->addAction(QStringLiteral("Копировать все"));
    m.MnuCopyAll->setObjectName(QStringLiteral("MnuCopyAll"));
    connect(m.MnuCopy, &QAction::triggered, this,
            [this, list] { guarded([&] { copy(selectedWords(list)); }); });
    connect(m.MnuCopyAll, &QAction::triggered, this,
            [this, list] { guarded([&] { copy(allWords(list)); }); });
    m.menu->addSeparator();
    m.MnuSynonyms = m.menu->addAction(QStringLiteral("Синонимы"));
    m.MnuSynonyms->setObjectName(QStringLiteral("MnuSynonyms"));
    m.MnuWiktionary = m.menu->addAction(QStringLiteral("Открыть в Викисловаре"));
    m.MnuWiktionary->setObjectName(QStringLiteral("MnuWiktionary"));
    connect(m.MnuSynonyms, &QAction::triggered, this,
            [this, list] { guarded([&] { ShowSynonyms(list->window(), currentWord(list)); }); });
    connect(m.MnuWiktionary, &QAction::triggered, this, [this, list] {
        guarded([&] { OpenInWiktionary(list->window(), currentWord(list)); });
    });

    // A list only shows words: once its menu has closed (and its item has acted), the keys
    // go where the user types again.
    connect(m.menu, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { m_typingField()->setFocus(Qt::PopupFocusReason); },
            Qt::QueuedConnection);
    });

    // The requests reach the filter before the list, so a memo's own menu never shows.
    list->installEventFilter(this);
    if (QWidget *viewport = viewportOf(list))
        viewport->installEventFilter(this);
    return m;
}

const ListMenus::Menu *ListMenus::menuOf(const QObject *watched) const {
    // A menu not yet built has a null list and a null viewport, which match no watched object.
    for (const Menu *m : {&ListWordMenu, &WordContainerMenu, &GameWordsMenu}) {
        if (watched == m->list || watched == viewportOf(m->list))
            return m;
    }
    return nullptr;
}

void ListMenus::useCommonness(Commonness commonness) {
    // The tip is cleared because the constructor sets one there when the installed file could not
    // be read.
    m_commonness = std::move(commonness);
    MnuFrequency->setToolTip(QString());
}

QAction *ListMenus::orderItem(ListOrder order) const {
    return order == ListOrder::Length       ? MnuLength
           : order == ListOrder::Commonness ? MnuFrequency
                                            : MnuAlphabet;
}

// The word the word items act on: the first selected one, else the one at the cursor.
QString ListMenus::currentWord(const QWidget *list) const {
    // The first selected word is the topmost in the list, whichever was clicked first. In a memo
    // whose selection starts on a blank line the result is empty; the cursor's line is not tried
    // then.
    const QStringList selected = selectedWords(list);
    if (!selected.isEmpty())
        return selected.front().trimmed();
    if (list == m_views.list) {
        const QModelIndex current = m_views.list->currentIndex();
        return current.isValid() ? toQString(m_views.items->word(current.row())) : QString();
    }
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(list))
        return memo->textCursor().block().text().trimmed();
    return {};
}

void ListMenus::readOrder() {
    // Checking the item sends no triggered signal, so the order just read is not written back.
    const ListOrder order = ReadListOrder(settingsFilePath());
    m_views.items->setOrder(order);
    orderItem(order)->setChecked(true);
}

void ListMenus::chooseOrder(ListOrder order) {
    // Needed when the call does not come from a click, which would have checked the item already.
    orderItem(order)->setChecked(true);
    if (order == m_views.items->order())
        return;
    // The order is applied before it is written, so the list keeps it even if writing the settings
    // throws.
    m_views.items->setOrder(order);
    WriteListOrder(settingsFilePath(), order);
}

QStringList ListMenus::allWords(const QWidget *list) const {
    QStringList words;
    if (list == m_views.list) {
        const WordListModel &items = *m_views.items;
        words.reserve(items.count());
        for (int row = 0; row < items.count(); ++row)
            words << toQString(items.word(row));
    } else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(list)) {
        words = memoLines(*memo);
    }
    return words;
}

QStringList ListMenus::selectedWords(const QWidget *list) const {
    QStringList words;
    if (list == m_views.list) {
        // The selection model does not promise rows from top to bottom, so they are sorted: rows
        // picked as 5, then 2, come out as 2, 5, the order shown.
        const QModelIndexList selected = m_views.list->selectionModel()->selectedRows();
        std::vector<int> rows;
        rows.reserve(static_cast<std::size_t>(selected.size()));
        for (const QModelIndex &index : selected)
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        for (const int row : rows)
            words << toQString(m_views.items->word(row));
    } else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(list)) {
        const QTextCursor cursor = memo->textCursor();
        if (!cursor.hasSelection())
            return words;
        const QTextDocument &doc = *memo->document();
        // Positions count characters, with one for each line break. In the lines "кот", "лес",
        // "сон" the blocks start at 0, 4 and 8: a selection from 1 to 4 ends where "лес" begins
        // and gives only "кот", while 1 to 5 gives "кот" and "лес", both whole.
        const QTextBlock first = doc.findBlock(cursor.selectionStart());
        QTextBlock last = doc.findBlock(cursor.selectionEnd());
        // A selection that ends where a line begins does not take that line.
        if (last != first && cursor.selectionEnd() == last.position())
            last = last.previous();
        words = memoLines(*memo, first, last);
    }
    return words;
}

void ListMenus::copy(const QStringList &words) {
    // With no words the clipboard keeps what it had.
    if (words.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(words.join(QLatin1Char('\n')));
}

void ListMenus::popup(const Menu &m, const QPoint &globalPos) {
    // The items are enabled anew at each opening, since the words and the selection may have
    // changed since the last one.
    if (m.list == m_views.list) {
        m.MnuCopy->setEnabled(m_views.list->selectionModel()->hasSelection());
        m.MnuCopyAll->setEnabled(m_views.items->count() > 0);
    } else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(m.list)) {
        m.MnuCopy->setEnabled(memo->textCursor().hasSelection());
        m.MnuCopyAll->setEnabled(!memo->document()->isEmpty());
    }
    // An empty current word, as on a blank memo line or in a list with no current row, turns off
    // both word items.
    const bool word = !currentWord(m.list).isEmpty();
    m.MnuSynonyms->setEnabled(word);
    m.MnuWiktionary->setEnabled(word);
    m.menu->popup(globalPos);
}

QPoint ListMenus::keyboardPosition(const QWidget *list) const {
    const QWidget *viewport = viewportOf(list);
    if (!viewport)
        return list->mapToGlobal(QPoint(0, 0));
    // visualRect and cursorRect both give viewport coordinates, so the viewport, not the list,
    // maps the point to the screen. Without a current item the rectangle stays invalid.
    QRect at;
    if (list == m_views.list)
        at = m_views.list->visualRect(m_views.list->currentIndex());
    else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(list))
        at = memo->cursorRect();
    const QRect area = viewport->rect();
    // The top left corner serves when there is no current item or it is scrolled out of view. A
    // partly visible one is clamped: in a viewport 100 high, whose bottom is 99, an item from 90
    // to 109 opens the menu at 99.
    QPoint p(0, 0);
    if (at.isValid() && at.intersects(area))
        p = QPoint(std::clamp(at.left(), 0, area.right()),
                   std::clamp(at.bottom(), 0, area.bottom()));
    return viewport->mapToGlobal(p);
}

bool ListMenus::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    // Every event of the watched widgets passes through here, painting and mouse moves included,
    // so the other types leave before the menu lookup.
    if (type != QEvent::ContextMenu && type != QEvent::KeyPress)
        return false;
    const Menu *m = menuOf(watched);
    // A disabled list opens no menu from here; its events go on as usual.
    if (!m || !m->list->isEnabled())
        return false;

    if (type == QEvent::ContextMenu) {
        const auto *request = static_cast<QContextMenuEvent *>(event);
        switch (request->reason()) {
        case QContextMenuEvent::Mouse:
            popup(*m, request->globalPos());
            break;
        case QContextMenuEvent::Keyboard:
            // Some platforms announce the menu key this way as well as by its key press;
            // the key press opens the menu, once.
            break;
        case QContextMenuEvent::Other:
            popup(*m, keyboardPosition(m->list));
            break;
        }
        // The request is consumed for each reason, even where no menu was opened, so the widget
        // does not answer it with a menu of its own.
        return true;
    }

    auto *key = static_cast<QKeyEvent *>(event);
    // Keys count only on the list itself; other keys go on to it for moving and selecting.
    if (watched != m->list || !isMenuKey(*key))
        return false;
    // Qt offers a key press to the parent widget unless it was both handled and accepted, so
    // accepting it goes together with returning true.
    key->accept();
    popup(*m, keyboardPosition(m->list));
    return true;
}

} // namespace pelorin
