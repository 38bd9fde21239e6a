#pragma once

#include "platform/qt/DialogService.h"

#include <QMessageBox>
#include <QStringList>
#include <memory>

class QFileDialog;

namespace pelorin {

// The dialog service on Qt's own dialogs. Message boxes and the save dialog always speak
// Russian: their texts come from Qt's translation when installRussianTranslations() has
// loaded it, and from our own Russian texts otherwise. The save dialog is Qt's own (never
// the desktop's), so it looks the same everywhere and never moves the current directory.
class QtDialogService : public DialogService {
public:
    Answer messageBox(QWidget *parent, const QString &text, const QString &caption, Icon icon,
                      Buttons buttons) override;
    std::optional<SaveChoice> getSaveFile(QWidget *parent, const SaveRequest &request) override;
    std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial) override;
    std::optional<QString> getOpenFileName(QWidget *parent, const QString &caption,
                                           const QString &filter) override;
    void beep() override;
    bool openUrl(const QString &url) override;

    // The box messageBox() shows, ready to exec(): plain text (never taken for markup), the
    // buttons in the order Yes, No, Cancel with Russian texts, the first button the default.
    static std::unique_ptr<QMessageBox> buildMessageBox(QWidget *parent, const QString &text,
                                                        const QString &caption, Icon icon,
                                                        Buttons buttons);
    // The Russian text of a standard button ("OK", "&Да", "&Нет", "Отмена"; "&" marks the
    // access key).
    static QString buttonText(QMessageBox::StandardButton button);
    // The answer that the button exec() returned stands for; a box closed without one
    // (NoButton) answers Ok, No or Cancel, the mildest answer it offers.
    static Answer answerFor(QMessageBox::StandardButton clicked, Buttons buttons);

    // The dialog getSaveFile() runs, ready to exec(); its name filters are those of
    // `filter` and then of `moreFilters`, the first one selected.
    static std::unique_ptr<QFileDialog> buildSaveDialog(QWidget *parent,
                                                        const SaveRequest &request);
    // "Текстовый файл|*.txt" -> {"Текстовый файл (*.txt)"}: pairs of description and
    // patterns separated by "|", the patterns of one pair by ";".
    static QStringList qtNameFilters(const QString &filter);
    // The types of the request as Qt name filters, in the order offered.
    static QStringList qtNameFilters(const SaveRequest &request);
    // "*.txt" or ".txt" or "txt" -> "txt".
    static QString plainSuffix(const QString &defaultSuffix);
};

} // namespace pelorin
