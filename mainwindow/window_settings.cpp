/*
 * Carries the main window's state to and from text values of one profile section. Reading checks
 * each value by itself: a bad one adds a line to the caller's problem text and leaves its field at
 * the default, and the others are still read. Writing mirrors this: an unset optional field
 * removes its key, so that it comes back as unset.
 */
#include "mainwindow/window_settings.h"

#include "platform/profile.h"

#include <QStringList>

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kSection = "Window";

// At most 127 characters of a value are taken, and the callers treat an empty result as not set,
// without a complaint.
QString readValue(const std::string& path, const char* key) {
    char buffer[128] = {};
    GetPrivateProfileStringA(kSection, key, "", buffer, sizeof buffer, path.c_str());
    return QString::fromLatin1(buffer);
}

void complain(QString& problems, const std::string& path, const char* key, const QString& value, const char* why) {
    problems += QStringLiteral("%1: [%2] %3=%4: %5\n")
                    .arg(QString::fromLocal8Bit(path.c_str()), QLatin1String(kSection), QLatin1String(key), value,
                         QLatin1String(why));
}

std::optional<bool> readSwitch(const std::string& path, const char* key, QString& problems) {
    const QString value = readValue(path, key);
    if (value.isEmpty())
        return std::nullopt;
    if (value == QLatin1String("0") || value == QLatin1String("1"))
        return value == QLatin1String("1");
    complain(problems, path, key, value, "not 0 or 1");
    return std::nullopt;
}

} // namespace

WindowSettings ReadWindowSettings(const std::string& path, QString& problems) {
    WindowSettings settings;
    if (const QString value = readValue(path, "Geometry"); !value.isEmpty()) {
        const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int numbers[4] = {};
        bool ok = parts.size() == 4;
        // The first part that is no number clears ok and ends the loop; with a count other than
        // four it is not entered, so parts is not read past its end.
        for (int i = 0; ok && i < 4; ++i)
            numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            complain(problems, path, "Geometry", value, "not four whole numbers (left top width height)");
        else if (numbers[2] <= 0 || numbers[3] <= 0 || numbers[2] > 100000 || numbers[3] > 100000)
            complain(problems, path, "Geometry", value, "width and height must be from 1 to 100000");
        else
            settings.geometry = QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    }
    settings.maximized = readSwitch(path, "Maximized", problems).value_or(false);
    settings.characters = readSwitch(path, "Characters", problems);
    settings.differences = readSwitch(path, "Differences", problems);
    if (const QString value = readValue(path, "Direction"); !value.isEmpty()) {
        if (value == QLatin1String("e2a") || value == QLatin1String("a2e"))
            settings.ebcdicToAnsi = value == QLatin1String("e2a");
        else
            complain(problems, path, "Direction", value, "not e2a or a2e");
    }
    return settings;
}

bool WriteWindowSettings(const std::string& path, const WindowSettings& settings) {
    // The profile's folder may not exist yet on a first run.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const auto write = [&](const char* key, const QString& value) {
        // A null value deletes the key. The Latin-1 temporary lives until the call returns, so its
        // pointer may be passed on.
        WritePrivateProfileStringA(kSection, key, value.isEmpty() ? nullptr : value.toLatin1().constData(), path.c_str());
    };
    const auto flag = [](const std::optional<bool>& on) {
        return on ? QString::number(*on ? 1 : 0) : QString();
    };
    const QRect g = settings.geometry.value_or(QRect());
    // Width and height, not right and bottom, in the order the reader expects: "10 20 800 600" is
    // left 10, top 20.
    write("Geometry", settings.geometry ? QStringLiteral("%1 %2 %3 %4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                                        : QString());
    write("Maximized", QString::number(settings.maximized ? 1 : 0));
    write("Characters", flag(settings.characters));
    write("Differences", flag(settings.differences));
    write("Direction", settings.ebcdicToAnsi ? QString::fromLatin1(*settings.ebcdicToAnsi ? "e2a" : "a2e") : QString());
    // The results of the single writes are not looked at; this call with null section, key and
    // value asks the profile to flush, and its result is the caller's answer.
    return WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
}
