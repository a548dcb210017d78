/*
 * Installs two translators on the application: the toolkit's own catalogue for the locale, and a
 * small built-in one that answers only the platform's standard-text context. Both are held in
 * file-scope pointers so that a later call can remove and delete the pair installed before.
 * StandardText then goes through the application, which asks the installed translators.
 */
#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace ui
{
namespace
{

constexpr const char* kContext = "StandardTexts";

// The platform's standard texts in Polish; other languages keep the English.
class StandardTexts final : public QTranslator
{
  public:
    explicit StandardTexts(bool polish) : polish_(polish) {}
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // An empty string means this translator has no text, so the application keeps the English
        // source or takes another translator's answer.
        if (!polish_ || std::strcmp(context, kContext) != 0) return {};
        static const struct {
            const char* english;
            const char* polish;
        } texts[] = {
            {"Confirm", "Potwierdzenie"},
            {"Warning", "Ostrzeżenie"},
            {"Error", "Błąd"},
            {"Information", "Informacja"},
        };
        for (const auto& t : texts)
            if (std::strcmp(source, t.english) == 0) return QString::fromUtf8(t.polish);
        return {};
    }
    bool isEmpty() const override { return !polish_; }

  private:
    bool polish_;
};

QTranslator* toolkit = nullptr;
QTranslator* standard = nullptr;

} // namespace

bool InstallTranslations(const QLocale& locale)
{
    // Each translator is removed from the application before it is deleted, so the application
    // never keeps a pointer to a freed one.
    for (QTranslator** t : {&toolkit, &standard}) {
        if (*t) {
            QCoreApplication::removeTranslator(*t);
            delete *t;
            *t = nullptr;
        }
    }
    toolkit = new QTranslator;
    // The catalogue name is "qtbase", then "_", then a language name the locale gives (for Polish,
    // qtbase_pl), looked for in the toolkit's translations directory.
    const bool found = toolkit->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // A catalogue that was not found is kept but not installed, and is deleted on the next call.
    if (found) QCoreApplication::installTranslator(toolkit);
    // Always installed; for languages other than Polish it reports empty and answers nothing.
    standard = new StandardTexts(locale.language() == QLocale::Polish);
    QCoreApplication::installTranslator(standard);
    return found;
}

QString StandardText(const char* english) { return QCoreApplication::translate(kContext, english); }

} // namespace ui
