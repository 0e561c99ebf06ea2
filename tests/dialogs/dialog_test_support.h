#pragma once
// What the dialog tests share: a started document on a fixture installation, and a way to
// act on a dialog that a command runs modally.

#include "document/pccartela_doc.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"
#include "tests/gui/started_window.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

/// A document started on its own installation, with the messages recorded.
struct OpenedDocument {
    FixtureInstallation fixture;
    MessageRecorder messages;
    std::unique_ptr<PCCartelaDoc> document;

    explicit OpenedDocument(const std::vector<FixtureCodePage>& pages,
                            const std::vector<std::string>& recent = {}) {
        fixture.Install(pages);
        if (!recent.empty())
            fixture.WriteRecentList(recent);
        document = StartDocument();
    }
};

/// Acts on the dialog of type D once it runs modally, then closes it with cancel if it is
/// still open, so that the command that runs it always returns. `reached` tells whether a
/// dialog of type D was met.
template <class D> void WhenModal(bool* reached, std::function<void(D&)> act) {
    *reached = false;
    QTimer::singleShot(0, [reached, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<D*>(modal)) {
            *reached = true;
            act(*dialog);
        }
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            open->reject();
    });
}
