#include "platform/qt/Translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace pelorin {
namespace {

// The texts of Qt's own dialogs that Qt's Russian translation lacks: the kinds the file
// dialog shows for entries without a file type (a folder above all).
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *,
                      int) const override {
        struct Text {
            const char *context;
            const char *source;
            const char16_t *russian;
        };
        static constexpr Text kTexts[] = {
            {"QAbstractFileIconProvider", "Folder", u"Папка"},
            {"QAbstractFileIconProvider", "File Folder", u"Папка с файлами"},
            {"QAbstractFileIconProvider", "Drive", u"Диск"},
            {"QAbstractFileIconProvider", "Shortcut", u"Ярлык"},
            {"QAbstractFileIconProvider", "Alias", u"Ярлык"},
            {"QAbstractFileIconProvider", "Unknown", u"Неизвестно"},
        };
        if (!context || !sourceText)
            return QString();
        for (const Text &t : kTexts) {
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
                return QString::fromUtf16(t.russian);
        }
        return QString();
    }

    bool isEmpty() const override { return false; }
};

} // namespace

bool installRussianTranslations(QApplication &app) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    // Asked after Qt's translation (the translator installed last is asked first, and this
    // one answers only what Qt's lacks).
    app.installTranslator(new MissingQtTexts(&app));
    auto *translator = new QTranslator(&app);
    if (!translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

} // namespace pelorin
