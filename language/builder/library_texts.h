#pragma once
// The translatable texts of a language library folder (strings.json, menus.json and the
// templates/*.ui forms) and the translated copies of those files. One walk over the files
// serves both, so that the texts a template lists are exactly the texts a build replaces.

#include "translation_file.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace builder {

/// The files of a library folder that hold texts, as names relative to the folder.
QStringList TextFiles(const QString& folder);

class LibraryTexts {
public:
    /// Collects: every text becomes a message of `collected`, untranslated.
    explicit LibraryTexts(TranslationFile* collected);
    /// Translates from `translation` (read from `translationName`), English where it has none.
    LibraryTexts(const TranslationFile* translation, QString translationName);

    /// Walks the file `relative` of `folder`; in a translation its translated text goes to
    /// Output(). False with `problem` when the file cannot be read.
    bool Walk(const QString& folder, const QString& relative, QString* problem);

    /// The translated files, by relative name.
    const QMap<QString, QByteArray>& Output() const { return m_output; }
    /// One line for each text the translation lacks.
    const QStringList& Warnings() const { return m_warnings; }
    int TextCount() const { return m_texts; }
    int TranslatedCount() const { return m_translated; }

private:
    QString text(const QString& context, const QString& source, const QString& comment,
                 const QString& note = QString());
    bool walkStrings(const QByteArray& bytes, const QString& relative, QString* problem);
    bool walkMenus(const QByteArray& bytes, const QString& relative, QString* problem);
    bool walkTemplate(const QByteArray& bytes, const QString& relative, QString* problem);

    TranslationFile* m_collected = nullptr;
    const TranslationFile* m_translation = nullptr;
    QString m_translationName;
    QMap<QString, QByteArray> m_output;
    QStringList m_warnings;
    int m_texts = 0;
    int m_translated = 0;
};

} // namespace builder
