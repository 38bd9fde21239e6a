/*
 * Keeps one shared dictionary pointed at the word list the user picked, and the menu's check in
 * step with it. Start-up takes the choice from the settings file and falls back to the main list.
 * A later pick goes through choose, which reads the new list into a separate object and moves it
 * over the shared one only after the read has succeeded. Both paths use pointAt to turn a choice
 * into a file and a read-only flag, and showChoice to record it, so that a pick that comes to
 * nothing can be undone in the menu.
 */
#include "app/DictionaryMenu.h"

#include "platform/InOutError.h"
#include "platform/qt/DialogService.h"
#include "platform/qt/ErrorReport.h"
#include "settings/AppearanceSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace pelorin {
namespace {

QString nameOf(const std::filesystem::path &file) {
    return QString::fromStdString(file.string());
}

} // namespace

std::filesystem::path InstalledListsFolder() {
    // lexically_normal folds ".." steps by text alone, without asking the disk: a program in
    // /opt/a/bin with the relative part ../share/a gives /opt/a/share/a.
    return (std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
            PELORIN_APP_DATA_RELATIVE)
        .lexically_normal();
}

// This object and its submenu are children of `modeMenu` and go with it; `dict` is held by
// reference and must outlive them.
DictionaryMenu::DictionaryMenu(QMenu *modeMenu, QAction *before, Dictionary &dict, QWidget *window,
                               std::filesystem::path fullList, std::function<void()> listChanged)
    : QObject(modeMenu), m_dict(dict), m_window(window), m_fullList(std::move(fullList)),
      m_listChanged(std::move(listChanged)) {
    MnuDictionary = new QMenu(QStringLiteral("Сло&варь"), modeMenu);
    modeMenu->insertMenu(before, MnuDictionary);
    MnuDictionary->setObjectName(QStringLiteral("MnuDictionary"));
    m_group = new QActionGroup(MnuDictionary);
    auto item = [this](const char *name, const QString &text) {
        QAction *a = MnuDictionary->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        m_group->addAction(a);
        return a;
    };
    MnuDictMain = item("MnuDictMain", QStringLiteral("&Основной"));
    MnuDictFull = item("MnuDictFull", QStringLiteral("&Полный"));
    MnuDictOther = item("MnuDictOther", QStringLiteral("&Другой файл…"));
    MnuDictMain->setChecked(true);
    MnuDictFull->setToolTip(QStringLiteral("Все слова, с редкими (только для чтения)"));
    // The items act on triggered, which a click sends and setChecked does not, so showChoice can
    // move the check without starting another read.
    connect(MnuDictMain, &QAction::triggered, this,
            [this] { guarded([this] { choose(DictionaryKind::Main); }); });
    connect(MnuDictFull, &QAction::triggered, this,
            [this] { guarded([this] { choose(DictionaryKind::Full); }); });
    connect(MnuDictOther, &QAction::triggered, this,
            [this] { guarded([this] { choose(DictionaryKind::File); }); });
}

// The list's file and whether words may be added to it; false when the choice names no file.
bool DictionaryMenu::pointAt(Dictionary &dict, const DictionaryChoice &choice) const {
    // The file and the flag are written even when the answer is false, so a caller must then drop
    // `dict` or point it anew: choose does the first, readAtStartUp the second.
    switch (choice.kind) {
    case DictionaryKind::Main:
        dict.wordsFile = "Words.txt";
        dict.readOnly = false;
        return true;
    case DictionaryKind::Full:
        dict.wordsFile = m_fullList;
        dict.readOnly = true;
        return !m_fullList.empty();
    case DictionaryKind::File:
        dict.wordsFile = choice.file;
        dict.readOnly = true;
        return !choice.file.empty();
    }
    return false;
}

void DictionaryMenu::showChoice(const DictionaryChoice &choice) {
    // choose puts the check back to m_choice after a cancelled or failed pick.
    m_choice = choice;
    (choice.kind == DictionaryKind::Full   ? MnuDictFull
     : choice.kind == DictionaryKind::File ? MnuDictOther
                                           : MnuDictMain)
        ->setChecked(true);
    MnuDictOther->setToolTip(choice.kind == DictionaryKind::File ? nameOf(choice.file) : QString());
}

void DictionaryMenu::readAtStartUp() {
    const DictionaryChoice kept = ReadDictionaryChoice(settingsFilePath());
    // A kept choice that names no file, such as Full with an empty m_fullList, skips the read and
    // falls through to the main list without a message.
    if (kept.kind != DictionaryKind::Main && pointAt(m_dict, kept)) {
        try {
            ReadDictionary(m_dict);
            showChoice(kept);
            return;
        } catch (const InOutError &e) {
            // The message names m_dict.wordsFile, so it has to come before the pointAt below,
            // which overwrites that path.
            dialogs().messageBox(
                m_window,
                QStringLiteral("Словарь %1 не прочитан: %2. Pelorin берёт "
                               "основной словарь Words.txt.")
                    .arg(nameOf(m_dict.wordsFile), QString::fromStdString(e.causeInWords())),
                QStringLiteral("Pelorin 4"), DialogService::Icon::Warning,
                DialogService::Buttons::Ok);
        }
    }
    pointAt(m_dict, {});
    showChoice({});
    ReadDictionary(m_dict);
}

void DictionaryMenu::choose(DictionaryKind kind) {
    DictionaryChoice choice{kind, {}};
    if (kind == DictionaryKind::File) {
        const auto file =
            dialogs().getOpenFileName(m_window, QStringLiteral("Другой словарь"),
                                      QStringLiteral("Текстовые файлы (*.txt);;Все файлы (*)"));
        if (!file) {
            showChoice(m_choice); // cancelled: the check stays where it was
            return;
        }
        choice.file = file->toStdString();
    }
    // The read goes into a separate object, so a failure leaves m_dict as it was.
    Dictionary fresh;
    if (!pointAt(fresh, choice)) {
        showChoice(m_choice);
        return;
    }
    try {
        ReadDictionary(fresh);
    } catch (const InOutError &e) {
        // The click has already moved the check, so it goes back before the message box comes up.
        showChoice(m_choice);
        dialogs().messageBox(
            m_window,
            QStringLiteral("Словарь %1 не прочитан: %2. Словарь не сменён.")
                .arg(nameOf(fresh.wordsFile), QString::fromStdString(e.causeInWords())),
            QStringLiteral("Pelorin 4"), DialogService::Icon::Warning, DialogService::Buttons::Ok);
        return;
    }
    // The move below replaces the whole dictionary, so the send file of the old one is carried
    // over first.
    fresh.sendFile = m_dict.sendFile;
    m_dict = std::move(fresh);
    showChoice(choice);
    m_listChanged();
    // Written last: if this throws, the new list is already in use and m_listChanged has run.
    WriteDictionaryChoice(settingsFilePath(), choice);
}

} // namespace pelorin
