#pragma once
// The main window started on a fixture installation, in the order the program's start uses.

#include "ui/language_library.h"
#include "app/pcaboutbox_dialog.h"
#include "document/pccartela_doc.h"
#include "ui/grid_ctrl.h"
#include "mainwindow/pccartela_frame.h"
#include "mainwindow/pccartela_view.h"
#include "mainwindow/pccodepage_toolbar.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <memory>
#include <optional>

/// Entry e of the EBCDIC-to-ANSI table of the test pair; the other table undoes it.
inline unsigned TestEntry(int code) { return static_cast<unsigned>((code + 0x30) & 0xFF); }

inline QByteArray TestPair() {
    QByteArray pair(512, '\0');
    for (int i = 0; i < 256; ++i) {
        pair[i] = static_cast<char>(TestEntry(i));
        pair[256 + i] = static_cast<char>((i - 0x30) & 0xFF);
    }
    return pair;
}

/// Loads the language library once for the test program and lets the core read its strings.
inline bool LoadLanguageForTests() {
    if (!language::IsLoaded() && !language::Load(language::DefaultLibraryPath()))
        return false;
    SetStringLoader([](int id) { return language::String(id).toLocal8Bit().toStdString(); });
    return true;
}

struct StartedWindow {
    FixtureInstallation fixture;
    MessageRecorder messages;
    std::unique_ptr<PCCartelaDoc> document;
    std::unique_ptr<PCCartelaFrame> frame;
    PCCartelaView* view = nullptr;

    static const std::vector<FixtureCodePage>& Pages() {
        static const std::vector<FixtureCodePage> pages = {
            {"Beta (273)", "CP273", 273}, {"alpha (37)", "CP037", 37}, {"Gamma (500)", "CP500", 500}};
        return pages;
    }

    /// Installs the three code pages, "Beta (273)" with the test pair and opened first.
    /// `unstored` code pages are listed in the relations file without tables in the store.
    /// `profileLines` go into the application profile after the recent list.
    explicit StartedWindow(std::optional<std::pair<float, float>> dpi = std::nullopt,
                           std::vector<std::string> recent = {"Beta (273)"},
                           const std::vector<FixtureCodePage>& unstored = {}, const std::string& profileLines = {}) {
        fixture.Install(Pages());
        if (!unstored.empty()) {
            std::vector<FixtureCodePage> listed = Pages();
            listed.insert(listed.end(), unstored.begin(), unstored.end());
            fixture.WriteRelations(FixtureInstallation::RelationsText(listed));
        }
        fixture.StorePair("CP273", TestPair());
        start(dpi, recent, profileLines);
    }

    /// Installs `pages` with the pairs given by repository name, and opens `recent`'s first.
    StartedWindow(const std::vector<FixtureCodePage>& pages, const std::vector<std::pair<std::string, QByteArray>>& pairs,
                  const std::vector<std::string>& recent) {
        fixture.Install(pages);
        for (const auto& [repository, pair] : pairs)
            fixture.StorePair(repository, pair);
        start(std::nullopt, recent);
    }

    void start(std::optional<std::pair<float, float>> dpi, const std::vector<std::string>& recent,
               const std::string& profileLines = {}) {
        fixture.WriteRecentList(recent);
        if (!profileLines.empty())
            AppendToProfile(profileLines);
        RegisterAboutBoxComponent();
        document = std::make_unique<PCCartelaDoc>();
        frame = std::make_unique<PCCartelaFrame>();
        if (dpi)
            frame->SetDpiScaleOverride(dpi->first, dpi->second);
        if (!frame->Create())
            return;
        view = new PCCartelaView(frame.get(), document.get());
        if (!view->Create()) {
            view = nullptr;
            return;
        }
        frame->SetView(view);
        document->SetMainWindow(frame.get());
        if (!document->OnNewDocument()) {
            view = nullptr;
            return;
        }
        view->OnInitialUpdate();
        frame->RestoreWindowSettings();
        frame->show();
        frame->activateWindow();
        document->OnShowViews(true);
        frame->UpdateCommandStates();
    }

    ~StartedWindow() {
        frame.reset();
        document.reset();
    }

    void AppendToProfile(const std::string& lines) {
        QFile profile(QString::fromStdString(fixture.ProfilePath()));
        if (profile.open(QIODevice::Append))
            profile.write(QByteArray::fromStdString(lines));
        profile.close();
        DropProfileCache(fixture.ProfilePath().c_str());
    }

    bool Ready() const {
        return view != nullptr;
    }
    CGridCtrl* Grid() const { return view->Grid(); }
    PCCodePageToolBar* ToolBar() const { return frame->ToolBar(); }
    QString CellText(int row, int column) const {
        return Grid()->Cell(row, column).data().toString();
    }
    /// Selects the data cell of `code` as a click on it would.
    void Select(int code) { view->GoToCode(code); }
};
