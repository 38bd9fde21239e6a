#pragma once

#include "dictionary/Dictionary.h"
#include "settings/DictionarySettings.h"

#include <QObject>
#include <filesystem>
#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

namespace pelorin {

// The folder of the lists installed with the program (the build tree has the same layout
// relative to the program): Words.txt, Words-full.txt, Commonness.txt.
std::filesystem::path InstalledListsFolder();

// The «Словарь» submenu of the mode menu: which list the searches and the game read.
//
//     Основной        Words.txt in the current directory (the default)
//     Полный          the wider list installed with the program, only read
//     Другой файл…    a file of the user's, chosen in the open dialog, only read
//
// Words are added, and the editor edits, only in Words.txt and send.txt in the current
// directory: while another list is in use the game names it read-only instead of offering
// to add a word. The choice is kept in the settings file (settings/DictionarySettings.h).
class DictionaryMenu : public QObject {
    Q_OBJECT
public:
    // `fullList` is the installed wider list; `listChanged` runs after the list in use has
    // been read anew.
    // The submenu goes into `modeMenu` before its item `before`.
    DictionaryMenu(QMenu *modeMenu, QAction *before, Dictionary &dict, QWidget *window,
                   std::filesystem::path fullList, std::function<void()> listChanged);

    QMenu *MnuDictionary = nullptr;
    QAction *MnuDictMain = nullptr;
    QAction *MnuDictFull = nullptr;
    QAction *MnuDictOther = nullptr;

    // Start-up: reads the kept list (ReadDictionary); one that cannot be read is named and
    // Words.txt read instead, whose failure goes to the caller as before.
    void readAtStartUp();
    // The user's choice: the new list is read and used, and kept; one that cannot be read is
    // named and the list in use stays.
    void choose(DictionaryKind kind);

private:
    bool pointAt(Dictionary &dict, const DictionaryChoice &choice) const;
    void showChoice(const DictionaryChoice &choice);

    Dictionary &m_dict;
    QWidget *m_window;
    std::filesystem::path m_fullList;
    std::function<void()> m_listChanged;
    QActionGroup *m_group = nullptr;
    DictionaryChoice m_choice;
};

} // namespace pelorin
