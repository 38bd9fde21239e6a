/*
 * Shows the program's message boxes and its save, open and colour dialogs through Qt widgets, and
 * hands out the service that callers use for them. Requests are turned into Qt's terms on the way
 * in (icons, button sets, filter strings), and Qt's result is turned back on the way out. A
 * message box or save dialog is first built in full, then run modally, read and deleted by the
 * method that asked for it. Cancelled dialogs come back as an empty optional, so callers need no
 * special file name or colour for that case.
 */
#include "platform/qt/DialogService.h"

#include "platform/qt/QtDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

namespace pelorin {
namespace {

// Null means that no replacement is installed and dialogs() falls back to its own Qt service.
DialogService *g_installed = nullptr;

QMessageBox::Icon qtIcon(DialogService::Icon icon) {
    switch (icon) {
    case DialogService::Icon::None:
        return QMessageBox::NoIcon;
    case DialogService::Icon::Information:
        return QMessageBox::Information;
    case DialogService::Icon::Warning:
        return QMessageBox::Warning;
    case DialogService::Icon::Error:
        return QMessageBox::Critical;
    case DialogService::Icon::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new icon is left out.
    return QMessageBox::NoIcon;
}

// A parentless box is centred on the window the user is working in, as the system's
// message boxes are.
QWidget *ownerOr(QWidget *parent) {
    return parent ? parent : QApplication::activeWindow();
}

// The file dialog's list as Qt's file model gives it, but with sizes and dates in the
// program's locale (Russian): the model itself writes them in the system's locale, which
// may be English or plain C.
class FileDetailsInProgramLocale : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the display text of columns 1 and 3 is rewritten. Sorting data, icons, other roles and
    // other columns pass through from the source model, as does the size cell of a folder.
    QVariant data(const QModelIndex &index, int role) const override {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, while isDir(), size() and lastModified() need an index
        // of the file model itself.
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        switch (index.column()) {
        case 1: { // size; a folder has none
            if (files->isDir(source))
                break;
            const qint64 bytes = files->size(source);
            // 1023 bytes are still written as a plain count; 1024 is the first size to go to
            // formattedDataSize(), as 1 with two decimals in units of 1024.
            if (bytes < 1024)
                return QStringLiteral("%1 байт").arg(locale.toString(bytes));
            return locale.formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
        }
        case 3: // date modified
            return locale.toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

DialogService &dialogs() {
    static QtDialogService qt;
    return g_installed ? *g_installed : qt;
}

// Only the pointer is kept, so the service must outlive its installation: pass nullptr before
// destroying it.
void setDialogService(DialogService *service) {
    g_installed = service;
}

QString QtDialogService::buttonText(QMessageBox::StandardButton button) {
    // The source texts are those of Qt's standard buttons (context QPlatformTheme), so a
    // loaded Qt translation supplies them; without one, ours stand in.
    const char *source = "OK";
    const char *russian = "OK";
    switch (button) {
    case QMessageBox::Yes:
        source = "&Yes";
        russian = "&Да";
        break;
    case QMessageBox::No:
        source = "&No";
        russian = "&Нет";
        break;
    case QMessageBox::Cancel:
        source = "Cancel";
        russian = "Отмена";
        break;
    default:
        break;
    }
    const QString translated = QCoreApplication::translate("QPlatformTheme", source);
    // translate() returns the source text itself when it finds no translation, so equality selects
    // the Russian text. A translation identical to the source is treated the same way.
    return translated == QLatin1String(source) ? QString::fromUtf8(russian) : translated;
}

std::unique_ptr<QMessageBox> QtDialogService::buildMessageBox(QWidget *parent, const QString &text,
                                                              const QString &caption, Icon icon,
                                                              Buttons buttons) {
    auto box = std::make_unique<QMessageBox>(ownerOr(parent));
    box->setWindowTitle(caption);
    // Error texts and file names may hold "<" or "&"; plain text keeps Qt from reading them as
    // markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setIcon(qtIcon(icon));

    QMessageBox::StandardButtons set = QMessageBox::Ok;
    QMessageBox::StandardButton first = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::Ok:
        break;
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        first = QMessageBox::Yes;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        first = QMessageBox::Yes;
        break;
    }
    box->setStandardButtons(set);
    // button() gives null for a button that is not in the chosen set, so one list serves all three
    // sets.
    for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        if (QAbstractButton *button = box->button(b))
            button->setText(buttonText(b));
    }
    box->setDefaultButton(first);
    return box;
}

// A result that is none of the four buttons, such as that of a box destroyed while open, becomes
// the answer that changes least: No for YesNo, Cancel for YesNoCancel.
DialogService::Answer QtDialogService::answerFor(QMessageBox::StandardButton clicked,
                                                 Buttons buttons) {
    switch (clicked) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        break;
    }
    return answerWhenClosed(buttons);
}

DialogService::Answer QtDialogService::messageBox(QWidget *parent, const QString &text,
                                                  const QString &caption, Icon icon,
                                                  Buttons buttons) {
    // Guarded: the box dies with its owner window should that close while the box is up.
    QPointer<QMessageBox> box = buildMessageBox(parent, text, caption, icon, buttons).release();
    const int result = box->exec();
    // If the owner has already destroyed the box, the guarded pointer is null and the delete does
    // nothing.
    delete box.data();
    return answerFor(static_cast<QMessageBox::StandardButton>(result), buttons);
}

QStringList QtDialogService::qtNameFilters(const QString &filter) {
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        filters << parts[i].trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    if (filters.isEmpty())
        filters << QCoreApplication::translate("QFileDialog", "All Files (*)");
    return filters;
}

// The types of `filter` come first, so positions in this list match the numbering of
// SaveChoice::filterIndex.
QStringList QtDialogService::qtNameFilters(const SaveRequest &request) {
    if (request.moreFilters.isEmpty())
        return qtNameFilters(request.filter);
    return qtNameFilters(request.filter + QLatin1Char('|') + request.moreFilters);
}

QString QtDialogService::plainSuffix(const QString &defaultSuffix) {
    QString suffix = defaultSuffix.trimmed();
    // Strips leading stars and dots one at a time: "*.txt" becomes ".txt", then "txt". An empty
    // suffix stays empty.
    while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

namespace {

// Qt's default widths of the size, kind and date columns cut the Russian texts ("686,21 кБ",
// "Текстовый документ", a date with the year in full); each column gets the width of its
// longest usual text in the dialog's font.
void widenDetailColumns(QFileDialog &dialog) {
    // Looks up the list by the object name Qt gives it inside its own dialog; if it is not found,
    // the widths are left as they are.
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView *header = view->header();
    const QFontMetrics metrics(view->font());
    const QString samples[] = {
        QStringLiteral("1 023,99 кБ"),
        QStringLiteral("Текстовый документ"),
        QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat),
    };
    // Column 0, the file name, is skipped, so column 1 uses samples[0]. Columns are only ever
    // widened.
    for (int column = 1; column <= 3 && column < header->count(); ++column) {
        const int wanted =
            metrics.horizontalAdvance(samples[column - 1]) + 4 * metrics.averageCharWidth();
        if (header->sectionSize(column) < wanted)
            header->resizeSection(column, wanted);
    }
    dialog.resize(std::max(dialog.width(), header->length() + 220), dialog.height());
}

} // namespace

std::unique_ptr<QFileDialog> QtDialogService::buildSaveDialog(QWidget *parent,
                                                              const SaveRequest &request) {
    auto dialog = std::make_unique<QFileDialog>(ownerOr(parent), request.title);
    // Qt's own dialog: the same look everywhere, our translation, and no chance of the
    // platform's dialog moving the current directory.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    const QStringList filters = qtNameFilters(request);
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters.first());
    dialog->setDefaultSuffix(plainSuffix(request.defaultSuffix));
    dialog->setSizeGripEnabled(true);
    // The dialog is the proxy's parent and deletes it. The proxy is set before the columns are
    // measured, so the widths apply to the model finally shown.
    dialog->setProxyModel(new FileDetailsInProgramLocale(dialog.get()));
    widenDetailColumns(*dialog);
    if (!request.initialName.isEmpty())
        dialog->selectFile(request.initialName);
    return dialog;
}

std::optional<DialogService::SaveChoice> QtDialogService::getSaveFile(QWidget *parent,
                                                                      const SaveRequest &request) {
    QPointer<QFileDialog> dialog = buildSaveDialog(parent, request).release();
    // The order matters: exec() runs first, then the pointer is tested, since the dialog may have
    // been destroyed with its owner meanwhile.
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    SaveChoice choice;
    if (accepted) {
        const QStringList files = dialog->selectedFiles();
        if (!files.isEmpty())
            choice.fileName = files.first();
        // Rebuilds the same list the dialog was given and looks up the selected entry. The second
        // type has index 1 and is reported as 2; an entry not found counts as the first type.
        const auto index = qtNameFilters(request).indexOf(dialog->selectedNameFilter());
        choice.filterIndex = index < 0 ? 1 : static_cast<int>(index) + 1;
    }
    delete dialog.data();
    if (!accepted)
        return std::nullopt;
    return choice;
}

std::optional<QColor> QtDialogService::chooseColor(QWidget *parent, const QColor &initial) {
    // Qt returns an invalid colour when the user cancels.
    const QColor color = QColorDialog::getColor(initial, ownerOr(parent));
    if (!color.isValid())
        return std::nullopt;
    return color;
}

std::optional<QString> QtDialogService::getOpenFileName(QWidget *parent, const QString &caption,
                                                        const QString &filter) {
    // The filter is already in Qt's form and is passed on unconverted, unlike that of the save
    // dialog.
    const QString file = QFileDialog::getOpenFileName(ownerOr(parent), caption, QString(), filter);
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void QtDialogService::beep() {
    QApplication::beep();
}

bool QtDialogService::openUrl(const QString &url) {
    // Tolerant parsing accepts small slips in a link, such as an unescaped space.
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

} // namespace pelorin
