#pragma once
// Translation files in Qt Linguist's format (.ts): what the translators' tools read and
// write. A text is known by its context, its English source and a comment that says where
// it is used, so that a changed English text is no longer translated by its old version.

#include <QHash>
#include <QString>
#include <QVector>

namespace builder {

struct Message {
    QString context;      // "strings", "menu 128", "template 130"
    QString source;       // the English text
    QString comment;      // where the text is used; part of the key
    QString note;         // extra words for the translator; not part of the key
    QString translation;  // empty in a template
    bool finished = false;
    bool vanished = false;  // no longer among the English texts
};

/// The key of a text in a translation: context, source and comment.
QString MessageKey(const QString& context, const QString& source, const QString& comment);

struct TranslationFile {
    QString language;  // the locale the translation is for, as in "de_DE"; empty in a template
    QVector<Message> messages;
    QHash<QString, int> index;  // key -> position in messages

    /// The message of the key, or null.
    const Message* Find(const QString& key) const;
    /// Adds `message` unless its key is already there; returns whether it was added.
    bool Add(const Message& message);
};

/// Reads `path`; on failure returns false with `problem` naming the file, line and reason.
bool ReadTranslationFile(const QString& path, TranslationFile* file, QString* problem);
/// The file's text as Qt Linguist writes it, grouped by context in the order of first use.
QByteArray WriteTranslationFile(const TranslationFile& file);

} // namespace builder
