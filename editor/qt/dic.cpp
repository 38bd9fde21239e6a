#include "editor/qt/dic.h"

#include "editor/qt/EditorControls.h"
#include "editor/qt/EditorGridModel.h"
#include "platform/LocaleCompare.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/ErrorReport.h"
#include "platform/qt/QtText.h"
#include "widgets/Accessible.h"
#include "widgets/Controls.h"
#include "widgets/DefaultButton.h"
#include "widgets/Fonts.h"
#include "widgets/Pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <optional>

using pelorin::DialogService;
using pelorin::editor::EditorDocument;

namespace {

// Notices the application's request to quit, which reaches the windows as close requests
// right after it. The request may still be refused by a window; the flag then drops again
// as soon as the event loop goes on.
class ProgramEndWatcher : public QObject {
public:
    ProgramEndWatcher(QObject *parent, bool &ending) : QObject(parent), m_ending(ending) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Quit && watched == qApp) {
            m_ending = true;
            QTimer::singleShot(0, this, [this] { m_ending = false; });
        }
        return false;
    }

private:
    bool &m_ending;
};

// Marks a change of the lists for its duration, also when it fails.
class ChangeScope {
public:
    explicit ChangeScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~ChangeScope() { m_flag = false; }
    ChangeScope(const ChangeScope &) = delete;
    ChangeScope &operator=(const ChangeScope &) = delete;

private:
    bool &m_flag;
};

// +1 for Ctrl+Tab (on to the next control), -1 for Ctrl+Shift+Tab (back), else 0.
int leavingKey(const QKeyEvent &key) {
    const auto mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Tab && mods == Qt::ControlModifier)
        return 1;
    if ((key.key() == Qt::Key_Backtab || key.key() == Qt::Key_Tab) &&
        mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return -1;
    return 0;
}

} // namespace

TSlovarFrm::TSlovarFrm(QWidget *parent) : QWidget(parent, Qt::Window) {
    pelorin::installAccessibility();
    setObjectName(QStringLiteral("SlovarFrm"));
    setWindowTitle(QStringLiteral("Редактор словаря"));
    setWindowIcon(pelorin::pictures::windowIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(pelorin::windowFont());
    setFixedSize(455, 363);
    // The first showing opens here; later showings open where the window was last.
    move(204, 132);

    buildControls();
    connectHandlers();
    SaveButton->setEnabled(false);
    setCommandsAvailable(false);
    new ProgramEndWatcher(this, m_programEnding);
}

TSlovarFrm::~TSlovarFrm() = default;

const EditorDocument &TSlovarFrm::document() const {
    return m_grid->document();
}

void TSlovarFrm::connectHandlers() {
    pelorin::connectGuarded(Addbutton, &QPushButton::clicked, this, &TSlovarFrm::AddbuttonClick);
    pelorin::connectGuarded(FindButton, &QPushButton::clicked, this, &TSlovarFrm::FindButtonClick);
    pelorin::connectGuarded(DelButton, &QPushButton::clicked, this, &TSlovarFrm::DelButtonClick);
    pelorin::connectGuarded(SaveButton, &QPushButton::clicked, this, &TSlovarFrm::SaveButtonClick);
    pelorin::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TSlovarFrm::BitBtn1Click);
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                if (m_changing || !current.isValid())
                    return;
                followCurrent(current);
                pelorin::guarded([&] { GridSelectCell(current.column(), current.row()); });
            });
    // Nothing takes the highlight off the current row (Ctrl with a click or the space bar).
    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndex current = Grid->selectionModel()->currentIndex();
        if (!m_changing && current.isValid() && !Grid->selectionModel()->isSelected(current))
            Grid->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    });
    // Esc leaves as the close box does, with the same question about unsaved changes.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    for (QObject *o : {static_cast<QObject *>(Grid), static_cast<QObject *>(newword),
                       static_cast<QObject *>(FindWord), static_cast<QObject *>(Addbutton),
                       static_cast<QObject *>(FindButton), static_cast<QObject *>(DelButton),
                       static_cast<QObject *>(BitBtn1)})
        o->installEventFilter(this);
}

// --- showing and hiding ---

void TSlovarFrm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A window restored from the task bar is not shown anew.
    if (event->spontaneous())
        return;
    std::exception_ptr failure;
    try {
        FormShow();
    } catch (...) {
        failure = std::current_exception();
    }
    // The loading notice goes also when the files could not be read, before the report.
    Q_EMIT shown();
    if (failure)
        pelorin::guarded([&] { std::rethrow_exception(failure); });
}

void TSlovarFrm::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        pelorin::guarded([this] { FormHide(); });
}

void TSlovarFrm::closeEvent(QCloseEvent *event) {
    bool canClose = true;
    if (!m_programEnding && isVisible()) {
        // A failing save ends the handler with canClose still false: the window stays open.
        canClose = false;
        pelorin::guarded([&] { FormCloseQuery(canClose); });
    }
    event->setAccepted(canClose);
}

void TSlovarFrm::FormShow() {
    SaveButton->setEnabled(false);
    setCommandsAvailable(false);
    Status->setPanelText(1, QString());
    Status->setPanelText(3, QString());
    {
        const ChangeScope changing(m_changing);
        m_grid->document().open();
    }
    showWordCount();
    setCommandsAvailable(true);
    makeCurrent(0);
    showCurrentWord();
}

void TSlovarFrm::FormHide() {
    {
        const ChangeScope changing(m_changing);
        m_grid->document().close();
    }
    setCommandsAvailable(false);
    SaveButton->setEnabled(false);
}

// --- leaving ---

bool TSlovarFrm::confirmLeave() {
    if (!SaveButton->isEnabled())
        return true;
    switch (pelorin::dialogs().messageBox(this, QStringLiteral("Сохранить изменения в словаре?"),
                                          QStringLiteral("Pelorin"), DialogService::Icon::Question,
                                          DialogService::Buttons::YesNoCancel)) {
    case DialogService::Answer::Yes:
        SaveButtonClick();
        return true;
    case DialogService::Answer::No:
        return true;
    default:
        return false;
    }
}

void TSlovarFrm::FormCloseQuery(bool &CanClose) {
    CanClose = confirmLeave();
}

// Hides the window directly, not through a close request, so the question comes once.
void TSlovarFrm::BitBtn1Click() {
    if (confirmLeave())
        hide();
}

// --- the commands ---

void TSlovarFrm::AddbuttonClick() {
    EditorDocument &doc = m_grid->document();
    if (!doc.isOpen())
        return;
    const std::string word = pelorin::toCp1251Lossless(newword->text());
    if (word.empty())
        return;
    EditorDocument::AddResult added{};
    {
        const ChangeScope changing(m_changing);
        added = doc.add(word);
    }
    if (added.status == EditorDocument::AddStatus::AlreadyPresent) {
        pelorin::dialogs().messageBox(this, QStringLiteral("Такое слово в словаре уже есть"),
                                      QStringLiteral("Словарь"), DialogService::Icon::Warning,
                                      DialogService::Buttons::Ok);
        return;
    }
    if (added.status != EditorDocument::AddStatus::Added)
        return;
    makeCurrent(static_cast<int>(added.index));
    showCurrentWord();
    showWordCount();
    newword->clear();
    SaveButton->setEnabled(true);
}

void TSlovarFrm::DelButtonClick() {
    EditorDocument &doc = m_grid->document();
    const int row = currentRow();
    if (!doc.isOpen() || row < 0 || static_cast<std::size_t>(row) >= doc.count())
        return;
    {
        const ChangeScope changing(m_changing);
        doc.remove(static_cast<std::size_t>(row));
    }
    // The current row keeps its index, now on the word that followed; after the last row
    // the new last row becomes current.
    makeCurrent(std::min(row, m_grid->rowCount() - 1));
    showCurrentWord();
    showWordCount();
    SaveButton->setEnabled(true);
}

void TSlovarFrm::GridKeyDown(const QKeyEvent &key) {
    if (key.key() == Qt::Key_Delete)
        DelButtonClick();
}

void TSlovarFrm::FindButtonClick() {
    const EditorDocument &doc = m_grid->document();
    if (!doc.isOpen())
        return;
    if (const auto row = doc.find(pelorin::toCp1251Lossless(FindWord->text()))) {
        selectRow(static_cast<int>(*row));
        // Also when it was current already: the view may have been scrolled away from it.
        Grid->scrollTo(m_grid->index(static_cast<int>(*row), 0));
    } else
        pelorin::dialogs().messageBox(this, QStringLiteral("Слово не найдено"),
                                      QStringLiteral("Словарь"), DialogService::Icon::Information,
                                      DialogService::Buttons::Ok);
    // The next word can be typed over this one.
    FindWord->selectAll();
    FindWord->setFocus();
}

void TSlovarFrm::SaveButtonClick() {
    EditorDocument &doc = m_grid->document();
    const int row = currentRow();
    const std::string current(row < 0 ? std::string_view()
                                      : doc.word(static_cast<std::size_t>(row)));
    // The lists come back anew when another writer changed the files; the grid then stays
    // on the word it was on, also when the save fails. The grid is put right outside the
    // unwinding of a failed save, so that an error there reports rather than ends the
    // program.
    try {
        const ChangeScope changing(m_changing);
        doc.save();
    } catch (...) {
        followWord(current, row);
        throw;
    }
    followWord(current, row);
    SaveButton->setEnabled(false);
    Q_EMIT saved();
}

void TSlovarFrm::takeAddedWord(std::string_view word) {
    std::optional<std::size_t> at;
    {
        const ChangeScope changing(m_changing);
        at = m_grid->document().takeAddedWord(word);
    }
    if (!at)
        return;
    makeCurrent(static_cast<int>(*at));
    showCurrentWord();
    showWordCount();
}

// A reset of the grid's model leaves no current cell: that is the sign that the lists were
// read again.
void TSlovarFrm::followWord(const std::string &word, int oldRow) {
    showWordCount();
    if (oldRow < 0 || currentRow() >= 0)
        return;
    const EditorDocument &doc = m_grid->document();
    int row = std::min(oldRow, m_grid->rowCount() - 1);
    if (const auto at = doc.find(word)) {
        // The first of the entries that compare equal; the word itself is among them.
        std::size_t i = *at;
        while (i < doc.count() && doc.word(i) != word &&
               pelorin::locale::CompareStringA(doc.word(i), word) == 0)
            ++i;
        row = static_cast<int>(i < doc.count() && doc.word(i) == word ? i : *at);
    }
    makeCurrent(row);
    showCurrentWord();
}

void TSlovarFrm::GridSelectCell(int, int ARow) {
    const std::string lower =
        ARow < 0 ? std::string()
                 : m_grid->document().lowerCasedWord(static_cast<std::size_t>(ARow));
    Status->setPanelText(3, pelorin::toQString(lower));
}

void TSlovarFrm::newwordEnter() {
    FindButton->setDefault(false);
    Addbutton->setDefault(true);
}

void TSlovarFrm::FindWordEnter() {
    Addbutton->setDefault(false);
    FindButton->setDefault(true);
}

// --- the grid and the keyboard ---

int TSlovarFrm::currentRow() const {
    const QModelIndex current = Grid->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TSlovarFrm::makeCurrent(int row) {
    const QModelIndex index = m_grid->index(std::max(row, 0), 0);
    Grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    Grid->scrollTo(index);
}

// Whatever moved it (the keys, a click, Find), the current row is the highlighted one and in
// view, so the word Delete removes is the one the user sees.
void TSlovarFrm::followCurrent(const QModelIndex &current) {
    QItemSelectionModel *selection = Grid->selectionModel();
    if (!selection->isSelected(current))
        selection->select(current, QItemSelectionModel::ClearAndSelect);
    Grid->scrollTo(current);
}

void TSlovarFrm::selectRow(int row) {
    if (row != currentRow())
        makeCurrent(row);
}

void TSlovarFrm::showWordCount() {
    Status->setPanelText(1, QString::number(m_grid->document().count()));
}

void TSlovarFrm::showCurrentWord() {
    GridSelectCell(0, currentRow());
}

void TSlovarFrm::setCommandsAvailable(bool available) {
    for (QPushButton *b : {Addbutton, FindButton, static_cast<QPushButton *>(DelButton)})
        b->setEnabled(available);
}

bool TSlovarFrm::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == newword)
            pelorin::guarded([this] { newwordEnter(); });
        else if (watched == FindWord)
            pelorin::guarded([this] { FindWordEnter(); });
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Grid) {
            pelorin::guarded([&] { GridKeyDown(*key); });
            if (key->key() == Qt::Key_Delete)
                return true;
            // Tab moves within the grid; Ctrl+Tab and Ctrl+Shift+Tab leave it, as in Qt's
            // item views.
            if (const int way = leavingKey(*key)) {
                focusNextPrevChild(way > 0);
                return true;
            }
        }
        // Enter is the window's in the edits and the grid too: it presses the default
        // button, once the edits have made one, or nothing.
        if (pelorin::isPlainEnter(*key)) {
            pelorin::pressDefaultButton(watched, {Addbutton, FindButton});
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
