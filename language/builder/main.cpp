// cartela-language: the translators' side of the language libraries.
//   template FOLDER OUT.ts          every English text of the library folder, untranslated
//   update   FOLDER FILE.ts         FILE.ts brought up to the English texts, keeping its work
//   build    FOLDER FILE.ts OUTDIR  the translated files and a resource list for rcc
// The English library is the folder itself; a translation only replaces its texts.

#include "library_texts.h"
#include "translation_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

// The same name serves twice: the list read from the library folder and the one written to the
// output folder.
const QString kResourceList = QStringLiteral("cartela.qrc");

// Messages go to stderr, the counts of a successful run included, so stdout stays empty.
void say(const QString& line) { std::fprintf(stderr, "cartela-language: %s\n", qPrintable(line)); }

int failure(const QString& problem) {
    say(problem);
    return 1;
}

// QSaveFile writes beside the target and replaces it only in commit(), so a failed write leaves
// the former file whole. That matters to update, which writes over the very file it has read. A
// folder that cannot be made shows up as a failure of open().
bool writeFile(const QString& path, const QByteArray& bytes, QString* problem) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *problem = path + QStringLiteral(": cannot be written: ") + file.errorString();
        return false;
    }
    return true;
}

// Stops at the first file that cannot be walked. What was collected until then is incomplete, so
// the callers write nothing after a failure.
bool collect(const QString& folder, builder::TranslationFile* collected, QString* problem) {
    builder::LibraryTexts texts(collected);
    for (const QString& relative : builder::TextFiles(folder))
        if (!texts.Walk(folder, relative, problem))
            return false;
    return true;
}

int writeTemplate(const QString& folder, const QString& out) {
    builder::TranslationFile collected;
    QString problem;
    if (!collect(folder, &collected, &problem) ||
        !writeFile(out, builder::WriteTranslationFile(collected), &problem))
        return failure(problem);
    return 0;
}

int update(const QString& folder, const QString& path) {
    builder::TranslationFile old;
    builder::TranslationFile collected;
    QString problem;
    // Both readings must succeed before anything is written; a failure in either leaves the
    // translator's file as it was.
    if (!builder::ReadTranslationFile(path, &old, &problem) || !collect(folder, &collected, &problem))
        return failure(problem);
    builder::TranslationFile updated;
    updated.language = old.language;
    int open = 0;
    // The English texts come first, in their own order. Each message is a copy, and its note stays
    // the one from the English; only the translation and its finished state are taken from the old
    // file.
    for (builder::Message message : collected.messages) {
        // The source is part of the key, so a reworded English text finds nothing here and starts
        // untranslated. A text that had vanished and is back among the English does find its old
        // words; it returns as unfinished, because a vanished message is read with finished false.
        if (const builder::Message* known =
                old.Find(builder::MessageKey(message.context, message.source, message.comment))) {
            message.translation = known->translation;
            message.finished = known->finished;
        }
        // Only empty translations count as open: a text with words still marked unfinished is not
        // among them.
        open += message.translation.isEmpty() ? 1 : 0;
        updated.Add(message);
    }
    // What the English no longer has stays at the end, for the translator to reuse.
    for (builder::Message message : old.messages) {
        message.vanished = true;
        // Every old message is offered, but Add refuses a key that is already there, so the
        // vanished mark reaches only texts the English lacks. This loop must therefore come after
        // the one over the collected messages.
        updated.Add(message);
    }
    if (!writeFile(path, builder::WriteTranslationFile(updated), &problem))
        return failure(problem);
    say(QStringLiteral("%1: %2 texts, %3 without translation").arg(path).arg(collected.messages.size()).arg(open));
    return 0;
}

// The resource list of the translated library: the translated files from `out`, every other
// file of the English list from the folder, under the same names.
bool writeResourceList(const QString& folder, const QString& out, const QMap<QString, QByteArray>& translated,
                       QString* problem) {
    const QString sourceList = folder + QLatin1Char('/') + kResourceList;
    QFile file(sourceList);
    QDomDocument list;
    QString error;
    int line = 0;
    if (!file.open(QIODevice::ReadOnly) || !list.setContent(&file, &error, &line)) {
        *problem = QStringLiteral("%1:%2: cannot be read as a resource list: %3")
                       .arg(sourceList).arg(line).arg(error.isEmpty() ? file.errorString() : error);
        return false;
    }
    QDomNodeList files = list.elementsByTagName(QStringLiteral("file"));
    for (int i = 0; i < files.size(); ++i) {
        QDomElement entry = files.at(i).toElement();
        const QString relative = entry.text().trimmed();
        // The new list lies in another folder than the English one, and rcc resolves relative
        // paths from the list's own place, so both roots are absolute. With strings.json
        // translated, its entry becomes OUTDIR/strings.json, while an untranslated file points
        // into the library folder.
        const QString from = translated.contains(relative) ? out : QDir(folder).absolutePath();
        // The alias keeps the resource name relative; without it rcc would derive the name from
        // the absolute path written below.
        entry.setAttribute(QStringLiteral("alias"), relative);
        // The old text goes first, whatever number of nodes it is split into, so that the new path
        // is the element's whole content.
        while (entry.hasChildNodes())
            entry.removeChild(entry.firstChild());
        entry.appendChild(list.createTextNode(from + QLatin1Char('/') + relative));
    }
    return writeFile(out + QLatin1Char('/') + kResourceList, list.toByteArray(2), problem);
}

// All files are walked before the first is written, so an unreadable one leaves the output folder
// untouched. The resource list comes last, after the files it points to.
int build(const QString& folder, const QString& path, const QString& out) {
    builder::TranslationFile translation;
    QString problem;
    if (!builder::ReadTranslationFile(path, &translation, &problem))
        return failure(problem);
    // A fresh template carries no language, so it cannot be built until someone names its locale.
    if (translation.language.isEmpty())
        return failure(path + QStringLiteral(": the <TS> element has no language attribute; "
                                             "name the locale of the translation, as in language=\"de_DE\""));
    const QString name = QFileInfo(path).fileName();
    builder::LibraryTexts texts(&translation, name);
    for (const QString& relative : builder::TextFiles(folder))
        if (!texts.Walk(folder, relative, &problem))
            return failure(problem);
    // A missing translation is only reported: the text stays English and the exit status is still
    // 0.
    for (const QString& warning : texts.Warnings())
        say(warning);
    const QString target = QDir(out).absolutePath();
    for (auto it = texts.Output().constBegin(); it != texts.Output().constEnd(); ++it)
        if (!writeFile(target + QLatin1Char('/') + it.key(), it.value(), &problem))
            return failure(problem);
    if (!writeResourceList(folder, target, texts.Output(), &problem))
        return failure(problem);
    if (!texts.Warnings().isEmpty())
        say(QStringLiteral("%1: %2 of %3 texts translated").arg(name).arg(texts.TranslatedCount()).arg(texts.TextCount()));
    return 0;
}

} // namespace

// Exit status: 0 when done, 1 when a command failed, 2 when the word and its number of arguments
// match no command.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("template"))
        return writeTemplate(args[1], args[2]);
    if (args.size() == 3 && args[0] == QLatin1String("update"))
        return update(args[1], args[2]);
    if (args.size() == 4 && args[0] == QLatin1String("build"))
        return build(args[1], args[2], args[3]);
    say(QStringLiteral("usage: cartela-language template FOLDER OUT.ts | update FOLDER FILE.ts | build FOLDER FILE.ts OUTDIR"));
    return 2;
}
