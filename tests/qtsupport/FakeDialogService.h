#pragma once

#include "platform/qt/DialogService.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace pelorin::test {

// A DialogService for tests: it shows nothing, records every request and answers from
// scripts. While it exists it is the service in use (dialogs() returns it); destroying it
// restores the Qt implementation.
//
// Answers when a script runs dry, always the one that changes least:
//   message box:  Ok for an OK box, No for Yes/No, Cancel for Yes/No/Cancel;
//   save dialog:  cancelled (nullopt);
//   colour:       cancelled (nullopt);
//   open dialog:  cancelled (nullopt);
//   openUrl:      openUrlResult (true unless a test sets it).
class FakeDialogService : public DialogService {
public:
    struct MessageBoxCall {
        QString text;
        QString caption;
        Icon icon;
        Buttons buttons;
        QWidget *parent;
        Answer answer; // what the fake answered
    };

    FakeDialogService();
    ~FakeDialogService() override;
    FakeDialogService(const FakeDialogService &) = delete;
    FakeDialogService &operator=(const FakeDialogService &) = delete;

    // Scripts, consumed front first.
    std::deque<Answer> messageBoxAnswers;
    std::deque<std::optional<SaveChoice>> saveAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    bool openUrlResult = true;
    std::deque<std::optional<QString>> openAnswers; // nothing left: the dialog is cancelled

    // Called while a message box "is shown" (before it answers), so a test can look at the
    // windows at that moment.
    std::function<void(const MessageBoxCall &)> onMessageBox;

    // Records, in order.
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<SaveRequest> saveRequests;
    std::vector<QColor> colorRequests;
    int beeps = 0;
    QStringList openedUrls;
    QStringList openCaptions;

    // Script helpers.
    void answer(Answer a) { messageBoxAnswers.push_back(a); }
    void saveAs(const QString &fileName) { saveAnswers.emplace_back(SaveChoice{fileName, 1}); }
    // Saves with the file type number `filterIndex` (from 1) chosen in the dialog.
    void saveAs(const QString &fileName, int filterIndex) {
        saveAnswers.emplace_back(SaveChoice{fileName, filterIndex});
    }
    void cancelSave() { saveAnswers.emplace_back(std::nullopt); }
    void pickColor(const QColor &c) { colorAnswers.emplace_back(c); }
    void cancelColor() { colorAnswers.emplace_back(std::nullopt); }

    // Forgets the records (not the scripts).
    void clearRecords();
    const MessageBoxCall *lastMessageBox() const {
        return messageBoxes.empty() ? nullptr : &messageBoxes.back();
    }

    // The answer given when the message box script is empty.
    static Answer defaultAnswer(Buttons buttons);

    Answer messageBox(QWidget *parent, const QString &text, const QString &caption, Icon icon,
                      Buttons buttons) override;
    std::optional<SaveChoice> getSaveFile(QWidget *parent, const SaveRequest &request) override;
    std::optional<QColor> chooseColor(QWidget *parent, const QColor &initial) override;
    void beep() override { ++beeps; }
    bool openUrl(const QString &url) override;
    std::optional<QString> getOpenFileName(QWidget *parent, const QString &caption,
                                           const QString &filter) override;
};

const char *nameOf(DialogService::Icon icon);
const char *nameOf(DialogService::Buttons buttons);
const char *nameOf(DialogService::Answer answer);

} // namespace pelorin::test
