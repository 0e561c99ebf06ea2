/*
 * Reads and writes .ts files and keeps their messages in a list with a hash beside it. Reading
 * parses the XML element by element and passes each message to Add, which refuses a second one
 * with the same key; Find looks a key up through the same hash. Writing goes over the list alone
 * and regroups it by context. The hash holds positions in the list, so messages may only be
 * appended, and only through Add.
 */
#include "translation_file.h"

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace builder {

// The separator U+001F keeps the parts apart, so that "ab" with "c" and "a" with "bc" give
// different keys. XML 1.0 does not allow that character, so no text read from a .ts file can
// contain it.
QString MessageKey(const QString& context, const QString& source, const QString& comment) {
    return context + QChar(0x1F) + source + QChar(0x1F) + comment;
}

// The pointer leads into the vector: a later Add may move the messages and leave it dangling.
const Message* TranslationFile::Find(const QString& key) const {
    const auto at = index.constFind(key);
    return at == index.constEnd() ? nullptr : &messages[*at];
}

bool TranslationFile::Add(const Message& message) {
    const QString key = MessageKey(message.context, message.source, message.comment);
    if (index.contains(key))
        return false;
    // The size before the append is the position the message is about to get, so this line must
    // come before it.
    index.insert(key, int(messages.size()));
    messages.append(message);
    return true;
}

namespace {

bool fail(QString* problem, const QString& path, const QXmlStreamReader& xml, const QString& reason) {
    *problem = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(reason);
    return false;
}

} // namespace

// Messages are added to what `file` already holds, so it should come in empty. After a failure it
// may hold the messages read up to that point.
bool ReadTranslationFile(const QString& path, TranslationFile* file, QString* problem) {
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        *problem = path + QStringLiteral(": cannot be read: ") + input.errorString();
        return false;
    }
    QXmlStreamReader xml(&input);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("TS"))
        return fail(problem, path, xml, QStringLiteral("not a translation file (no <TS> element)"));
    file->language = xml.attributes().value(QLatin1String("language")).toString();

    // readNextStartElement returns false at the end of the enclosing element, so each nested loop
    // covers the children of one element. Every branch must consume its child to the end, or the
    // loops lose their level.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("context")) {
            xml.skipCurrentElement();
            continue;
        }
        QString context;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
                continue;
            }
            if (xml.name() != QLatin1String("message")) {
                xml.skipCurrentElement();
                continue;
            }
            // The context is part of each message's key, so its name has to come first; an empty
            // name is refused in the same way.
            if (context.isEmpty())
                return fail(problem, path, xml, QStringLiteral("a <message> before the <name> of its context"));
            Message message;
            message.context = context;
            bool hasSource = false;
            // Kept for the duplicate report: by the time Add refuses the message, the reader has
            // moved on to its end.
            const qint64 line = xml.lineNumber();
            while (xml.readNextStartElement()) {
                const auto tag = xml.name();
                if (tag == QLatin1String("source")) {
                    message.source = xml.readElementText();
                    hasSource = true;
                } else if (tag == QLatin1String("comment")) {
                    message.comment = xml.readElementText();
                } else if (tag == QLatin1String("extracomment")) {
                    message.note = xml.readElementText();
                } else if (tag == QLatin1String("translation")) {
                    // The attributes must be taken before readElementText, which moves the reader
                    // on to the closing tag.
                    const QString type = xml.attributes().value(QLatin1String("type")).toString();
                    // Only a translation without a type is finished; "unfinished", "vanished" and
                    // "obsolete" all make it false.
                    message.finished = type.isEmpty();
                    message.vanished = type == QLatin1String("vanished") || type == QLatin1String("obsolete");
                    message.translation = xml.readElementText();
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (!hasSource)
                return fail(problem, path, xml, QStringLiteral("a <message> without <source>"));
            if (!file->Add(message)) {
                *problem = QStringLiteral("%1:%2: \"%3\" (%4, %5) is translated twice")
                               .arg(path).arg(line).arg(message.source, context, message.comment);
                return false;
            }
        }
    }
    // Malformed XML ends the loops just as the end of the file does; only this test tells the two
    // apart.
    if (xml.hasError())
        return fail(problem, path, xml, xml.errorString());
    return true;
}

// Messages of one context need not be adjacent: "strings", "menu 128", "strings" gives two groups,
// with both "strings" messages in the first. Vanished messages, which update appends last, thus
// return to their own context.
QByteArray WriteTranslationFile(const TranslationFile& file) {
    QStringList contexts;
    for (const Message& message : file.messages)
        if (!contexts.contains(message.context))
            contexts.append(message.context);

    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    if (!file.language.isEmpty())
        xml.writeAttribute(QStringLiteral("language"), file.language);
    xml.writeAttribute(QStringLiteral("sourcelanguage"), QStringLiteral("en"));
    for (const QString& context : contexts) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), context);
        for (const Message& message : file.messages) {
            if (message.context != context)
                continue;
            xml.writeStartElement(QStringLiteral("message"));
            xml.writeTextElement(QStringLiteral("source"), message.source);
            if (!message.comment.isEmpty())
                xml.writeTextElement(QStringLiteral("comment"), message.comment);
            if (!message.note.isEmpty())
                xml.writeTextElement(QStringLiteral("extracomment"), message.note);
            xml.writeStartElement(QStringLiteral("translation"));
            // Vanished is tested first because update sets it on messages that may still be
            // finished.
            if (message.vanished)
                xml.writeAttribute(QStringLiteral("type"), QStringLiteral("vanished"));
            else if (!message.finished)
                xml.writeAttribute(QStringLiteral("type"), QStringLiteral("unfinished"));
            xml.writeCharacters(message.translation);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return text;
}

} // namespace builder
