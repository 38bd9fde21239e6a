/*
 * Stands in for the dialogs during a test by installing itself as the dialog service. Each request
 * is first noted in a record, or for a message box in a call object, and then answered from the
 * front of the script for its kind, with a fallback when that script is empty. The scripts are
 * independent of each other, so order matters only within one kind of dialog. The nameOf functions
 * turn the enum values into text for messages.
 */
#include "tests/qtsupport/FakeDialogService.h"

#include <QtGlobal>

namespace pelorin::test {
namespace {

// Tells whether a box with these buttons could return this answer at all; messageBox uses it to
// notice a script that is out of step with the program.
bool offers(DialogService::Buttons buttons, DialogService::Answer answer) {
    using A = DialogService::Answer;
    switch (buttons) {
    case DialogService::Buttons::Ok:
        return answer == A::Ok;
    case DialogService::Buttons::YesNo:
        return answer == A::Yes || answer == A::No;
    case DialogService::Buttons::YesNoCancel:
        return answer != A::Ok;
    }
    // Reached only by a value outside the enum. Leaving out a default label lets compilers warn
    // when a new enumerator has no case.
    return false;
}

} // namespace

FakeDialogService::FakeDialogService() {
    setDialogService(this);
}

FakeDialogService::~FakeDialogService() {
    // Sets no service rather than the one used before, so two fakes must not overlap: the end of
    // either would uninstall the other.
    setDialogService(nullptr);
}

void FakeDialogService::clearRecords() {
    // Pointers from lastMessageBox() dangle after this. The onMessageBox hook and openUrlResult
    // stay as set, like the scripts.
    messageBoxes.clear();
    saveRequests.clear();
    colorRequests.clear();
    beeps = 0;
    openedUrls.clear();
    openCaptions.clear();
}

DialogService::Answer FakeDialogService::defaultAnswer(Buttons buttons) {
    return answerWhenClosed(buttons);
}

DialogService::Answer FakeDialogService::messageBox(QWidget *parent, const QString &text,
                                                    const QString &caption, Icon icon,
                                                    Buttons buttons) {
    Answer a = defaultAnswer(buttons);
    if (!messageBoxAnswers.empty()) {
        a = messageBoxAnswers.front();
        messageBoxAnswers.pop_front();
        // A misfit, such as Ok for a Yes/No box, is only warned about; the answer is still
        // returned.
        if (!offers(buttons, a))
            qWarning("FakeDialogService: scripted answer %s does not fit a %s box \"%s\"",
                     nameOf(a), nameOf(buttons), qPrintable(text));
    }
    // The fields follow the order of the struct, not of the parameters.
    MessageBoxCall call{text, caption, icon, buttons, parent, a};
    // The scripted answer is already taken and the call not yet recorded. A box opened from inside
    // the hook therefore uses the next answer and is recorded before this one.
    if (onMessageBox)
        onMessageBox(call);
    messageBoxes.push_back(std::move(call));
    return a;
}

std::optional<DialogService::SaveChoice>
FakeDialogService::getSaveFile(QWidget *, const SaveRequest &request) {
    saveRequests.push_back(request);
    // An empty script and a scripted nullopt both cancel the dialog, but only the latter uses up
    // an entry.
    if (saveAnswers.empty())
        return std::nullopt;
    // Taken out before pop_front(), which destroys the element.
    std::optional<SaveChoice> choice = std::move(saveAnswers.front());
    saveAnswers.pop_front();
    return choice;
}

std::optional<QColor> FakeDialogService::chooseColor(QWidget *, const QColor &initial) {
    colorRequests.push_back(initial);
    if (colorAnswers.empty())
        return std::nullopt;
    auto color = colorAnswers.front();
    colorAnswers.pop_front();
    return color;
}

std::optional<QString> FakeDialogService::getOpenFileName(QWidget *, const QString &caption,
                                                          const QString &) {
    openCaptions << caption;
    if (openAnswers.empty())
        return std::nullopt;
    auto file = openAnswers.front();
    openAnswers.pop_front();
    return file;
}

bool FakeDialogService::openUrl(const QString &url) {
    openedUrls << url;
    return openUrlResult;
}

const char *nameOf(DialogService::Icon icon) {
    switch (icon) {
    case DialogService::Icon::None:
        return "None";
    case DialogService::Icon::Information:
        return "Information";
    case DialogService::Icon::Warning:
        return "Warning";
    case DialogService::Icon::Error:
        return "Error";
    case DialogService::Icon::Question:
        return "Question";
    }
    return "?";
}

const char *nameOf(DialogService::Buttons buttons) {
    switch (buttons) {
    case DialogService::Buttons::Ok:
        return "Ok";
    case DialogService::Buttons::YesNo:
        return "YesNo";
    case DialogService::Buttons::YesNoCancel:
        return "YesNoCancel";
    }
    return "?";
}

const char *nameOf(DialogService::Answer answer) {
    switch (answer) {
    case DialogService::Answer::Ok:
        return "Ok";
    case DialogService::Answer::Yes:
        return "Yes";
    case DialogService::Answer::No:
        return "No";
    case DialogService::Answer::Cancel:
        return "Cancel";
    }
    return "?";
}

} // namespace pelorin::test
