/*
 * Checks a command's arguments, words its usage errors and converts between Qt strings and the
 * local 8-bit bytes used for names and messages. A command builds a CommandParser, adds its
 * options and then calls Parse; a returned status ends the run, nullopt lets it go on. The start
 * folder is one value for the whole process, set before a command runs.
 */
#include "tool/command_line.h"

#include <QFileInfo>

#include <cstdio>

namespace tool {

CommandParser::CommandParser(const QString& synopsisText, const QString& description)
    : command(synopsisText.section(QLatin1Char(' '), 0, 0)), synopsis(synopsisText) {
    parser.setApplicationDescription(description);
    parser.addHelpOption();
}

QString CommandParser::UsageLine() const { return QStringLiteral("Usage: cartela-tool ") + synopsis; }

// Qt's help text with the command's own usage line instead of the program's.
QString CommandParser::HelpText() const {
    return UsageLine() + QLatin1Char('\n') + parser.helpText().section(QLatin1Char('\n'), 1);
}

std::optional<int> CommandParser::Parse(const QStringList& arguments, int least, int most) {
    // QCommandLineParser takes the first string for the program name and skips it, so one is put
    // in front; without it the first argument would be lost.
    if (!parser.parse(QStringList{QStringLiteral("cartela-tool ") + command} + arguments))
        return UsageError(Bytes(parser.errorText()));
    // Looked at before the counts, so that "show --help" without a NAME prints help.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(HelpText().toLocal8Bit().constData(), stdout);
        return kSuccess;
    }
    const qsizetype count = parser.positionalArguments().size();
    if (count < least)
        return UsageError("too few arguments");
    // Positions count from 0, so at(most) is the first argument too many: with `most` 2, the
    // third.
    if (count > most)
        return UsageError("unexpected argument \"" + Bytes(parser.positionalArguments().at(most)) + "\"");
    return std::nullopt;
}

int CommandParser::UsageError(const std::string& text) const {
    std::fprintf(stderr, "cartela-tool %s: %s\n%s\n(cartela-tool %s --help tells more)\n", Bytes(command).c_str(),
                 text.c_str(), Bytes(UsageLine()).c_str(), Bytes(command).c_str());
    return kFailure;
}

namespace {
QString& startFolder() {
    static QString folder;
    return folder;
}
} // namespace

void SetStartFolder(const QString& folder) { startFolder() = folder; }

const QString& StartFolder() { return startFolder(); }

std::string FileArgument(const QString& argument) { return Bytes(QFileInfo(argument).absoluteFilePath()); }

std::string Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

QString Text(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

const char* DirectionName(bool ebcdicToAnsi) { return ebcdicToAnsi ? "e2a" : "a2e"; }

void PrintJson(const QJsonDocument& document) {
    std::fputs(document.toJson(QJsonDocument::Indented).constData(), stdout);
}

} // namespace tool
