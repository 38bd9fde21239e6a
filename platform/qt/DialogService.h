#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace pelorin {

// Everything the program shows or does outside its own windows goes through one service:
// message boxes, the save and colour dialogs, the beep and handing links to the system.
// The program installs the Qt implementation; tests install a fake that records what was
// shown and answers from a script.
class DialogService {
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Buttons { Ok, YesNo, YesNoCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    struct SaveRequest {
        QString title;         // "Сохранить файл"
        QString filter;        // in the form "Текстовый файл|*.txt"
        QString defaultSuffix; // "*.txt" or "txt"
        QString initialName;   // the name offered; empty the first time
        bool confirmOverwrite = true;
        // Further file types offered after those of `filter`, in the same form; none when
        // empty. The dialog always opens on the first type of `filter`.
        QString moreFilters{};
    };

    // What the user chose in the save dialog: the file name and the file type, counted from
    // 1 over the types of `filter` and then those of `moreFilters`.
    struct SaveChoice {
        QString fileName;
        int filterIndex = 1;
    };

    virtual ~DialogService() = default;

    // The answer of a box closed without a button: the one that changes least (Ok, No,
    // Cancel).
    static Answer answerWhenClosed(Buttons buttons) {
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::YesNoCancel:
            return Answer::Cancel;
        }
        return Answer::Cancel;
    }

    virtual Answer messageBox(QWidget *parent, const QString &text, const QString &caption,
                              Icon icon, Buttons buttons) = 0;
    // The save dialog: the file name and type chosen, or nothing when the user cancels.
    virtual std::optional<SaveChoice> getSaveFile(QWidget *parent, const SaveRequest &request) = 0;
    virtual std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial) = 0;
    // The open dialog for one existing file of the types of `filter` (Qt's form, "Текст
    // (*.txt)"); nothing when the user cancels.
    virtual std::optional<QString> getOpenFileName(QWidget *parent, const QString &caption,
                                                   const QString &filter) = 0;
    // The system's default beep.
    virtual void beep() = 0;
    // Hands a link (a web address or a mailto: address) to the system; false on failure.
    virtual bool openUrl(const QString &url) = 0;
};

// The service in use; the Qt implementation unless a test installed another.
DialogService &dialogs();
// Installs `service` (not owned); nullptr restores the Qt implementation.
void setDialogService(DialogService *service);

} // namespace pelorin
