#pragma once

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

// The about box, shown modally by the main window's "О программе" commands; created once at
// start-up and hidden between showings.
//
// Three link labels hand fixed addresses to the system: the project's page and mail
// address on the author line, the page of the dictionary's source on the dictionary line.
// A link turns aqua under the mouse pointer and blue again when the pointer crosses the
// bare area of the group box; the colours carry over to the next showing. Enter presses
// "OK"; Esc does nothing.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // The targets the links hand to the system; nothing else is ever opened.
    static const QString HomePageUrl;
    static const QString AuthorMail;
    static const QString DictionaryPageUrl;

    // --- handlers ---
    void OKButtonClick();
    void LblHomePageClick();
    void LblEmailClick();
    void LblEmailDicClick();
    void LblHomePageMouseMove();
    void LblEmailMouseMove();
    void LblEmailDicMouseMove();
    void GroupBox1MouseMove();

    // --- controls ---
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Version = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LblEmail = nullptr;
    QLabel *LblHomePage = nullptr;
    QLabel *LblDictionary = nullptr;
    QLabel *LblEmailDic = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Comments = nullptr;
    QPushButton *OKButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Hands `target` to the system; on failure the error box with `failureText`.
    void openLink(const QString &target, const QString &failureText);

    bool m_placed = false;
};
