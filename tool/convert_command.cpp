// convert: data through the tables of a code page, streamed in blocks of a fixed size, so
// that memory stays the same whatever the length of the input.

#include "tool/commands.h"
#include "tool/command_line.h"

#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "standards/byte_conversion.h"
#include "standards/character_names.h"
#include "standards/text_encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tool {

namespace {

// Large enough that the system calls cost little beside the conversion, small enough that
// the blocks stay in the processor's cache.
constexpr std::size_t kBlockBytes = 256 * 1024;

// RoundTrip alone does not say which table comes first; Run::ebcdicInput decides that.
enum class Mode { ToEbcdic, ToAnsi, RoundTrip };

// Owns its descriptor: whatever is put into `fd` is closed with the object, except standard input.
// Hand it on by reference, since a copy would close the same descriptor a second time.
struct Input {
    int fd = STDIN_FILENO;
    std::string name = "standard input";
    ~Input() {
        if (fd != STDIN_FILENO && fd >= 0)
            ::close(fd);
    }
};

// Where the converted bytes go: standard output as they come, or a file replaced whole.
class Output {
public:
    // The name and the file flag are set before the attempt, so after a failed Open the object
    // still counts as a file; the caller has to stop then and not write.
    bool OpenFile(const std::string& path, std::string& reason) {
        m_name = path;
        m_file = true;
        return m_writer.Open(path, reason);
    }
    bool Write(std::string_view data, std::string& reason) {
        if (m_file)
            return m_writer.Write(data, reason);
        // One write may take only part of the data, so the rest is offered again: if 65536 of
        // 262144 bytes were taken, 196608 remain. An interrupted call took nothing and is simply
        // repeated.
        while (!data.empty()) {
            const ssize_t n = ::write(STDOUT_FILENO, data.data(), data.size());
            if (n < 0 && errno != EINTR) {
                reason = std::strerror(errno);
                return false;
            }
            if (n > 0)
                data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    // To be called once, after the last Write and only when the whole stream succeeded: for a file
    // this is the step that puts the new content in place. Standard output has nothing to commit.
    bool Finish(std::string& reason) { return !m_file || m_writer.Commit(reason); }
    const std::string& Name() const { return m_name; }
    bool IsFile() const { return m_file; }

private:
    AtomicFileWriter m_writer;
    std::string m_name = "standard output";
    bool m_file = false;
};

// Reads up to one block; the count, 0 at the end, -1 with errno on a failure.
ssize_t readBlock(int fd, unsigned char* buffer) {
    // A count below the block size means the input ended, not that a pipe was slow. An input of
    // 300000 bytes comes as 262144, then 37856, then 0.
    std::size_t got = 0;
    // A pipe hands over what it holds; fill the block so that each pass does a block's work.
    while (got < kBlockBytes) {
        const ssize_t n = ::read(fd, buffer + got, kBlockBytes - got);
        // A signal that arrives before data was read is no error; the call is repeated with the
        // same free space.
        if (n < 0 && errno == EINTR)
            continue;
        // Bytes already gathered for this block are given up, as the caller ends the whole run on
        // a failure. The caller reads errno for the message, so nothing may disturb it on the way
        // out.
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

std::string hex(unsigned char byte) {
    // Two digits and the closing null. An unsigned char never needs more, so the text is not cut.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(byte));
    return text;
}

bool isUtf8(const QString& name) {
    return name.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0;
}

// What --round-trip found for one code: how often it did not come back, and where first.
struct Loss {
    // `first` has a meaning only when `count` is above 0. It is a position in the whole stream:
    // from 0 for bytes, from 1 for characters of UTF-8 text.
    std::uint64_t count = 0;
    std::uint64_t first = 0;
};

// The state of one run: RunConvert fills in the settings, stream adds the counts and losses, and
// reportLosses reads them at the end.
struct Run {
    Mode mode = Mode::ToEbcdic;
    bool text = false;         // the ANSI side as UTF-8
    bool ebcdicInput = false;  // --round-trip from the EBCDIC side
    std::optional<unsigned char> substitute;
    // Both tables are borrowed from the opened pair, which must stay alive as long as the run uses
    // them.
    const unsigned char* ebcdicToAnsi = nullptr;
    const unsigned char* ansiToEbcdic = nullptr;
    // May be empty when there is no converter for the base character set. UTF-8 text cannot do
    // without it; otherwise it serves only to show characters in the loss report.
    std::optional<standards::ByteMappings> set;
    std::string setName;
    // Counts raw input, so with UTF-8 it is bytes and not characters.
    std::uint64_t bytesIn = 0;
    // Counts what was written; in a round trip, where no data is written, it counts the codes
    // tested instead, and reportLosses uses it as the total.
    std::uint64_t bytesOut = 0;
    // Indexed by the code the data started from, on whichever side that is.
    std::array<Loss, 256> losses{};
};

void reportLosses(const Run& run) {
    const char* from = run.ebcdicInput ? "EBCDIC" : "ANSI";
    const char* via = run.ebcdicInput ? "ANSI" : "EBCDIC";
    const unsigned char* there = run.ebcdicInput ? run.ebcdicToAnsi : run.ansiToEbcdic;
    const unsigned char* back = run.ebcdicInput ? run.ansiToEbcdic : run.ebcdicToAnsi;
    const char* unit = run.text ? "character" : "byte";
    std::uint64_t lost = 0;
    for (int code = 0; code < 256; ++code) {
        const Loss& loss = run.losses[code];
        if (loss.count == 0)
            continue;
        lost += loss.count;
        // The tables do not change during a run, so the way of a code can be worked out again from
        // the code alone; stream needs to keep only how often it was lost and where first.
        const int middle = there[code];
        const int end = back[middle];
        // The ANSI side's characters where the base character set is known.
        const auto quoted = [&](int ansi) {
            // Yields an empty text when the base set is unknown, so the line then shows the hex
            // codes by themselves.
            std::string text;
            if (run.set)
                text.append(" ").append(standards::QuotedCharacter(run.set->characters[ansi]));
            return text;
        };
        // Characters are shown only beside ANSI codes: the first and last for ANSI input, the
        // middle one for EBCDIC input. A line without them reads "EBCDIC 15 -> ANSI 0A -> EBCDIC
        // 25: 3 times, first at byte 7".
        std::printf("%s %s%s -> %s %s%s -> %s %s%s: %llu time%s, first at %s %llu\n", from, hex(code).c_str(),
                    run.ebcdicInput ? "" : quoted(code).c_str(), via, hex(middle).c_str(),
                    run.ebcdicInput ? quoted(middle).c_str() : "", from, hex(end).c_str(),
                    run.ebcdicInput ? "" : quoted(end).c_str(), static_cast<unsigned long long>(loss.count),
                    loss.count == 1 ? "" : "s", unit, static_cast<unsigned long long>(loss.first));
    }
    if (lost == 0)
        std::printf("all %llu %ss come back\n", static_cast<unsigned long long>(run.bytesOut), unit);
    else
        std::printf("%llu of %llu %ss do not come back\n", static_cast<unsigned long long>(lost),
                    static_cast<unsigned long long>(run.bytesOut), unit);
}

// The whole stream: read, convert, write, block by block. Empty on success, else the reason.
std::string stream(Run& run, const Input& input, Output& output) {
    // The buffers are kept from block to block. In text mode the ANSI side passes through `text`,
    // before the tables when it is the input and after them when it is the output.
    std::vector<unsigned char> in(kBlockBytes);
    std::vector<unsigned char> converted(kBlockBytes);
    std::vector<unsigned char> back;
    std::string text;  // the ANSI side in the base set's bytes or as UTF-8
    std::vector<std::size_t> substituted;
    std::optional<standards::Utf8Encoder> encoder;
    std::optional<standards::Utf8Decoder> decoder;
    // At most one of the two exists. Both rely on run.set being there, which RunConvert makes sure
    // of before it calls this with `text` set.
    if (run.text && run.mode == Mode::ToAnsi)
        decoder.emplace(run.set->characters);
    else if (run.text)
        encoder.emplace(*run.set);
    std::string reason;
    for (;;) {
        const ssize_t got = readBlock(input.fd, in.data());
        if (got < 0)
            return input.name + ": cannot be read: " + std::strerror(errno);
        if (got == 0)
            break;
        // Added before the conversion, because the place of a decoder fault within the block is
        // worked out from this total.
        run.bytesIn += static_cast<std::uint64_t>(got);
        const unsigned char* data = in.data();
        std::size_t count = static_cast<std::size_t>(got);
        if (encoder) {
            text.clear();
            substituted.clear();
            // Without a substitute the null pointer makes a character that the set lacks a fault.
            // With one, the positions to be overwritten come back in `substituted`, counted in the
            // converted text of this block.
            if (!encoder->Convert(std::string_view(reinterpret_cast<const char*>(data), count), text,
                                  run.substitute ? &substituted : nullptr))
                return input.name + ": " + standards::DescribeTextFault(encoder->Fault(), run.setName) +
                       (run.mode == Mode::ToEbcdic && !run.substitute ? "; --substitute BYTE writes a byte in its place" : "");
            // From here on the tables see bytes of the base character set, and `count` is the
            // number of characters, no longer the number of bytes read.
            data = reinterpret_cast<const unsigned char*>(text.data());
            count = text.size();
        }
        // Only encoded text can exceed the block size; raw input never does. The buffer grows and
        // is not shrunk again.
        if (count > converted.size())
            converted.resize(count);
        // The table for the input's side: EBCDIC to ANSI for --to-ansi and for a round trip with
        // --ebcdic-input, the other one for the rest.
        const unsigned char* first =
            run.mode == Mode::ToAnsi || (run.mode == Mode::RoundTrip && run.ebcdicInput) ? run.ebcdicToAnsi
                                                                                          : run.ansiToEbcdic;
        standards::ConvertBytes(first, data, converted.data(), count);
        if (run.mode == Mode::RoundTrip) {
            back.resize(count);
            // The way back uses whichever table was not used first; comparing the pointers saves a
            // second test of mode and side.
            standards::ConvertBytes(first == run.ebcdicToAnsi ? run.ansiToEbcdic : run.ebcdicToAnsi,
                                    converted.data(), back.data(), count);
            for (std::size_t i = 0; i < count; ++i)
                if (back[i] != data[i]) {
                    // Filed under the original code, not the one it came back as, since
                    // reportLosses follows the tables from there.
                    Loss& loss = run.losses[data[i]];
                    // Only the first loss of a code records its position. bytesOut still holds the
                    // total before this block, so index 10 after 262144 earlier bytes gives
                    // 262154; for text, the character in that place is number 262155.
                    if (loss.count++ == 0)
                        loss.first = run.bytesOut + i + (run.text ? 1 : 0);
                }
            run.bytesOut += count;
            continue;
        }
        // Has to follow the table step: the substitute is already an EBCDIC byte and would be
        // translated if it were put in earlier. Without an encoder the list is empty.
        for (const std::size_t at : substituted)
            converted[at] = *run.substitute;
        std::string_view result(reinterpret_cast<const char*>(converted.data()), count);
        if (decoder) {
            text.clear();
            if (!decoder->Convert(result, text)) {
                const standards::TextFault& fault = decoder->Fault();
                // The fault's offset counts from the start of the stream, and bytesIn less count
                // is where this block starts. With bytesIn 300000 and count 37856 the block starts
                // at 262144, so offset 262150 is in[6], the EBCDIC byte that led to the fault.
                const std::size_t at = static_cast<std::size_t>(fault.offset - (run.bytesIn - count));
                return input.name + ": the EBCDIC byte " + hex(in[at]) + " at byte " + std::to_string(fault.offset) +
                       " gives ANSI " + hex(fault.byte) + ", which has no character in " + run.setName;
            }
            // Only a view of `text`, so `text` must stay untouched until the write below is done.
            result = text;
        }
        if (!output.Write(result, reason))
            return output.Name() + ": cannot be written: " + reason;
        run.bytesOut += result.size();
    }
    // Only the end of the input can show that the encoder is still waiting for the rest of a
    // character, so this test cannot be made inside the loop.
    if (encoder && !encoder->Finish())
        return input.name + ": " + standards::DescribeTextFault(encoder->Fault(), run.setName);
    return {};
}

} // namespace

// Refuses every wrong combination of options before it touches the installation or any file, then
// opens pair, input and output in that order, lets stream do the work, and commits or reports.
int RunConvert(const QStringList& arguments) {
    CommandParser command(
        QStringLiteral("convert NAME --to-ebcdic|--to-ansi [IN|-] [OUT|-]\n"
                       "       cartela-tool convert NAME --round-trip [--ebcdic-input] [IN|-]"),
        QStringLiteral("Puts data through the tables of the code page NAME, its stored pair: ANSI data through the "
                       "ANSI to EBCDIC table (--to-ebcdic) or EBCDIC data through the EBCDIC to ANSI table "
                       "(--to-ansi), from IN to OUT. Without IN, or with -, standard input is read; without OUT, "
                       "or with -, standard output is written. OUT is replaced only when the whole input was "
                       "converted. --round-trip puts the data through both tables and lists every code that does "
                       "not come back to itself; exit status 1 when there is any."));
    const QCommandLineOption toEbcdic(QStringLiteral("to-ebcdic"), QStringLiteral("ANSI data to EBCDIC."));
    const QCommandLineOption toAnsi(QStringLiteral("to-ansi"), QStringLiteral("EBCDIC data to ANSI."));
    const QCommandLineOption roundTrip(QStringLiteral("round-trip"),
                                       QStringLiteral("Report the codes of IN that do not come back."));
    const QCommandLineOption ebcdicInput(QStringLiteral("ebcdic-input"),
                                         QStringLiteral("With --round-trip: IN is EBCDIC data (else ANSI)."));
    const QCommandLineOption fromEncoding(
        QStringLiteral("from-encoding"),
        QStringLiteral("utf-8: the ANSI input is UTF-8 text, taken to the code page's base character set."),
        QStringLiteral("encoding"));
    const QCommandLineOption toEncoding(
        QStringLiteral("to-encoding"),
        QStringLiteral("utf-8: the ANSI output is written as UTF-8 text, from the code page's base character set."),
        QStringLiteral("encoding"));
    const QCommandLineOption substitute(
        QStringLiteral("substitute"),
        QStringLiteral("With --from-encoding: the EBCDIC byte (hex, such as 3F) written for a character that the "
                       "base character set lacks, instead of stopping there."),
        QStringLiteral("byte"));
    command.parser.addOptions({toEbcdic, toAnsi, roundTrip, ebcdicInput, fromEncoding, toEncoding, substitute});
    command.parser.addPositionalArgument(QStringLiteral("NAME"), QStringLiteral("The code page's display name."));
    command.parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The data to convert."),
                                         QStringLiteral("[IN|-]"));
    command.parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("Where the result goes."),
                                         QStringLiteral("[OUT|-]"));
    if (const auto status = command.Parse(arguments, 1, 3))
        return *status;
    const QCommandLineParser& parser = command.parser;
    // Counting the options catches both none and several at once with one test.
    const int modes = int(parser.isSet(toEbcdic)) + int(parser.isSet(toAnsi)) + int(parser.isSet(roundTrip));
    if (modes != 1)
        return command.UsageError("give one of --to-ebcdic, --to-ansi and --round-trip");
    Run run;
    run.mode = parser.isSet(toEbcdic) ? Mode::ToEbcdic : parser.isSet(toAnsi) ? Mode::ToAnsi : Mode::RoundTrip;
    run.ebcdicInput = parser.isSet(ebcdicInput);
    if (run.ebcdicInput && run.mode != Mode::RoundTrip)
        return command.UsageError("--ebcdic-input goes with --round-trip; --to-ansi reads EBCDIC data");
    const QStringList positional = parser.positionalArguments();
    // NAME is among the positional arguments, so more than two means that an OUT was given.
    if (run.mode == Mode::RoundTrip && positional.size() > 2)
        return command.UsageError("--round-trip writes no OUT, only its report");
    const bool readsAnsi = run.mode == Mode::ToEbcdic || (run.mode == Mode::RoundTrip && !run.ebcdicInput);
    for (const QCommandLineOption* option : {&fromEncoding, &toEncoding}) {
        if (!parser.isSet(*option))
            continue;
        const std::string name = option == &fromEncoding ? "--from-encoding" : "--to-encoding";
        if (!isUtf8(parser.value(*option)))
            return command.UsageError(name + " is \"" + Bytes(parser.value(*option)) +
                                      "\"; expected utf-8 (without it the ANSI side is in the base character set)");
        // The first option needs ANSI input and the second ANSI output. No mode has both, so
        // giving the two together is refused here as well.
        if (option == &fromEncoding ? !readsAnsi : run.mode != Mode::ToAnsi)
            return command.UsageError(name + (option == &fromEncoding ? " is for ANSI input (--to-ebcdic, --round-trip)"
                                                                      : " is for ANSI output (--to-ansi)"));
        run.text = true;
    }
    if (parser.isSet(substitute)) {
        if (run.mode != Mode::ToEbcdic || !parser.isSet(fromEncoding))
            return command.UsageError("--substitute goes with --to-ebcdic --from-encoding utf-8");
        bool ok = false;
        const uint value = parser.value(substitute).toUInt(&ok, 16);
        // The length test is needed beside the range test: toUInt in base 16 also takes forms such
        // as "0x3F" or "003F". "3F" gives 63, while "100" is 256 and fails.
        if (!ok || value > 0xFF || parser.value(substitute).size() > 2)
            return command.UsageError("--substitute is \"" + Bytes(parser.value(substitute)) +
                                      "\"; expected one byte in hex, 00 to FF");
        run.substitute = static_cast<unsigned char>(value);
    }
    const std::string name = Bytes(positional.at(0));
    // An empty path stands for the standard stream, whether the argument is missing or "-". The
    // paths are made absolute here, before session.Start changes the folder they would be relative
    // to.
    const auto fileArgument = [&](int at) {
        return positional.size() > at && positional.at(at) != QLatin1String("-") ? FileArgument(positional.at(at))
                                                                                 : std::string();
    };
    const std::string inPath = fileArgument(1);
    const std::string outPath = run.mode == Mode::RoundTrip ? std::string() : fileArgument(2);

    ToolSession session;
    if (!session.Start())
        return kFailure;
    session.SetContext("convert");
    const std::optional<installation::StoredPair> opened = session.Open(name);
    if (!opened)
        return kFailure;
    const standards::TablePair& pair = opened->pair;
    // One block holds both tables, EBCDIC to ANSI first and the other at its offset. The pointers
    // lead into `opened`, which lives until this function returns.
    run.ebcdicToAnsi = pair.data();
    run.ansiToEbcdic = pair.data() + standards::kAnsiToEbcdicOffset;
    const int baseCharSet = session.Source(opened->position).baseCharSet;
    const std::string setConverter = standards::BaseCharSetConverterName(baseCharSet);
    run.setName = setConverter + " (the base character set " + std::to_string(baseCharSet) + " of " + name + ")";
    run.set = standards::SingleByteMappings(setConverter);
    // A missing converter stops only the UTF-8 modes; plain bytes need nothing but the two tables.
    if (run.text && !run.set) {
        session.Report(name + ": ICU has no single-byte converter " + setConverter + " for its base character set " +
                       std::to_string(baseCharSet) + " (BaseCharSet of its section); it cannot take UTF-8");
        return kFailure;
    }

    Input input;
    if (!inPath.empty()) {
        OpenedFile opened = OpenRegularFile(inPath);
        if (opened.check != FileCheck::Regular) {
            session.Report(inPath + ": cannot be read: " + opened.reason);
            return kFailure;
        }
        // From here `input` owns the descriptor and closes it on every later return.
        input.fd = opened.fd;
        input.name = inPath;
    }
    Output output;
    if (!outPath.empty()) {
        // The same file under another name too: compared by what the names lead to.
        struct stat inStat {}, outStat {};
        // Asking the descriptor rather than the path also catches a file redirected to standard
        // input. If OUT does not exist yet, stat fails and there is nothing to clash with.
        if (::fstat(input.fd, &inStat) == 0 && ::stat(outPath.c_str(), &outStat) == 0 &&
            inStat.st_dev == outStat.st_dev && inStat.st_ino == outStat.st_ino) {
            session.Report(outPath + ": is the input " + input.name +
                           "; it would be replaced while it is read: write to another file");
            return kFailure;
        }
        std::string reason;
        // A rename would put a file in place of a device or a FIFO (of /dev/null, say).
        if (CheckRegularFile(outPath, reason) == FileCheck::Refused) {
            session.Report(outPath + ": cannot be written: " + reason + " (- writes to standard output)");
            return kFailure;
        }
        // Opened before any data is converted, so a place that cannot be written to is found out
        // before the work and not after it.
        if (!output.OpenFile(outPath, reason)) {
            session.Report(outPath + ": cannot be written: " + reason);
            return kFailure;
        }
    }
    std::string failure = stream(run, input, output);
    std::string reason;
    // Finish is reached only when stream gave no reason; committing after a failure would replace
    // the file with part of the result.
    if (failure.empty() && !output.Finish(reason))
        failure = output.Name() + ": cannot be written: " + reason;
    if (!failure.empty()) {
        // A file is left as it was; standard output has had the blocks before the failure.
        session.Report(failure + (output.IsFile() ? "; " + output.Name() + " is left as it was" : ""));
        return kFailure;
    }
    if (run.mode == Mode::RoundTrip) {
        reportLosses(run);
        const bool lost = std::any_of(run.losses.begin(), run.losses.end(), [](const Loss& l) { return l.count; });
        return lost ? kFinding : kSuccess;
    }
    // The summary appears only when the data went to a file; on standard output it would end up in
    // the middle of the converted bytes.
    if (output.IsFile())
        std::printf("%s: %llu bytes in, %llu bytes written to %s\n", name.c_str(),
                    static_cast<unsigned long long>(run.bytesIn), static_cast<unsigned long long>(run.bytesOut),
                    output.Name().c_str());
    return kSuccess;
}

} // namespace tool
