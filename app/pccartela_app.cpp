#include "app/pccartela_app.h"

#include "ui/language_library.h"
#include "app/first_start.h"
#include "app/instance_channel.h"
#include "app/pcaboutbox_dialog.h"
#include "dialogs/pcdialog_launcher.h"
#include "document/pccartela_doc.h"
#include "ibind/ibind.h"
#include "mainwindow/pccartela_frame.h"
#include "mainwindow/pccartela_view.h"
#include "platform/installed_data.h"
#include "platform/language_choice.h"
#include "platform/message_box.h"
#include "platform/xdg_paths.h"
#include "resources/resource_ids.h"
#include "ui/owner_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <string>
#include <utility>

#include <unistd.h>

namespace {
constexpr const char* kLanguageMissing = "Unable to load cartela.eng";
constexpr const char* kComeToFront = "front\n";
constexpr int kChannelWaitMs = 2000;

bool messagesToStderr() { return qEnvironmentVariableIsSet("CARTELA_MESSAGES_TO_STDERR"); }

MessageAnswer unattendedAnswer(MessageButtons buttons) {
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

const char* iconName(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return "error";
    case MessageIcon::Question:
        return "question";
    default:
        return "none";
    }
}

MessageAnswer showBox(const QString& text, MessageIcon icon, MessageButtons buttons) {
    QString title = language::IsLoaded() ? language::String(res::IDS_APP_TITLE) : QString();
    if (title.isEmpty())
        title = QCoreApplication::applicationName();
    QMessageBox::StandardButtons choices = QMessageBox::Ok;
    if (buttons == MessageButtons::YesNo)
        choices = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == MessageButtons::YesNoCancel)
        choices = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QMessageBox box(boxIcon(icon), title, text, choices, ui::OwnerWindow());
    if (buttons == MessageButtons::YesNoCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    // The buttons speak the language library's language, as every other text does.
    const std::pair<QMessageBox::StandardButton, int> buttonTexts[] = {
        {QMessageBox::Ok, res::IDS_BUTTON_OK}, {QMessageBox::Yes, res::IDS_BUTTON_YES},
        {QMessageBox::No, res::IDS_BUTTON_NO}, {QMessageBox::Cancel, res::IDS_BUTTON_CANCEL}};
    for (const auto& [standard, id] : buttonTexts)
        if (QAbstractButton* button = box.button(standard); button && language::IsLoaded())
            if (const QString text = language::String(id); !text.isEmpty())
                button->setText(text);
    const std::string detail = TakeMessageDetail();
    if (!detail.empty())
        box.setInformativeText(QString::fromLocal8Bit(detail.c_str()));
    const int answer = box.exec();
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    case MessageButtons::YesNoCancel:
        break;
    }
    if (answer == QMessageBox::Yes)
        return MessageAnswer::Yes;
    return answer == QMessageBox::No ? MessageAnswer::No : MessageAnswer::Cancel;
}

QString sanitized(QString text) {
    for (QChar& c : text)
        if (!c.isLetterOrNumber() || c.unicode() > 0x7F)
            c = QLatin1Char('_');
    return text;
}
} // namespace

PCCartelaApp::PCCartelaApp() = default;

PCCartelaApp::~PCCartelaApp() {
    m_frame.reset();
    m_document.reset();
    if (m_server)
        m_server->close();
    if (m_languageLoaded)
        language::Unload();
}

void PCCartelaApp::InstallTextMessageHandler() {
    SetTextMessageHandler([](const std::string& text, MessageIcon icon, MessageButtons buttons) {
        if (messagesToStderr()) {
            const std::string detail = TakeMessageDetail();
            std::fprintf(stderr, "cartela: message (%s): %s%s%s\n", iconName(icon), text.c_str(),
                         detail.empty() ? "" : " -- ", detail.c_str());
            return unattendedAnswer(buttons);
        }
        return showBox(QString::fromLocal8Bit(text.c_str()), icon, buttons);
    });
}

void PCCartelaApp::InstallMessageHandlers() {
    InstallTextMessageHandler();
    SetMessageHandler([](int id, MessageIcon icon, MessageButtons buttons) {
        const QString text = language::String(id);
        if (messagesToStderr()) {
            const std::string detail = TakeMessageDetail();
            std::fprintf(stderr, "cartela: message %d (%s): %s%s%s\n", id, iconName(icon),
                         text.toLocal8Bit().constData(), detail.empty() ? "" : " -- ",
                         detail.c_str());
            return unattendedAnswer(buttons);
        }
        return showBox(text, icon, buttons);
    });
}

bool PCCartelaApp::InitInstance() {
    InstallTextMessageHandler();
    const language::Choice chosen = language::LoadChosenLibrary();
    if (!chosen.loaded) {
        SetMessageDetail(language::LoadProblem());
        ShowTextMessage(kLanguageMissing, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    m_languageLoaded = true;
    InstallMessageHandlers();
    language::InstallQtTexts(this);

    if (!IsFirstInstance())
        return false;
    if (!chosen.wanted.empty()) {
        // English stands in for the library of the Language value; the start goes on.
        SetMessageDetail(chosen.problem);
        ShowTextMessage(language::FallbackMessage(chosen), MessageIcon::None, MessageButtons::Ok);
    }

    // A user without settings gets a personal installation before the document starts.
    if (!PrepareFirstStart(InstalledDataFolder()))
        return false;  // the message said why

    // The host's object libraries and the outside grid control have no counterpart here: the
    // grid is our own widget and nothing needs registering with the system.
    RegisterAboutBoxComponent();

    m_document = std::make_unique<PCCartelaDoc>();
    m_frame = std::make_unique<PCCartelaFrame>();
    // A library whose window or form cannot be built is as unusable as a missing one, and
    // its strings may be of no help either: the user gets the program's own text.
    if (!m_frame->Create()) {
        SetMessageDetail("The main window (" + std::to_string(res::IDR_MAINFRAME) +
                         ") could not be built from cartela.eng.");
        ShowTextMessage(kLanguageMissing, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    m_view = new PCCartelaView(m_frame.get(), m_document.get());
    if (!m_view->Create()) {
        SetMessageDetail("Form " + std::to_string(res::IDD_TABLE_FORM) + " of cartela.eng could not be loaded.");
        ShowTextMessage(kLanguageMissing, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    m_frame->SetView(m_view);
    m_document->SetMainWindow(m_frame.get());
    static PCCartelaDialogLauncher dialogLauncher;
    m_document->SetDialogLauncher(&dialogLauncher);
    m_mainWindow = m_frame.get();
    ui::SetMainWindow(m_frame.get());

    if (!m_document->OnNewDocument())
        return false;  // the document has shown why

    m_view->OnInitialUpdate();
    m_frame->RestoreWindowSettings();
    m_frame->show();
    MainWindowShown();
    PCCartelaDoc* document = m_document.get();
    PCCartelaFrame* frame = m_frame.get();
    QTimer::singleShot(0, frame, [document, frame] {
        document->OnShowViews(true);
        frame->UpdateCommandStates();
    });
    return true;
}

QString PCCartelaApp::InstanceServerName(std::string& problem) const {
    problem.clear();
    if (!m_serverName.isEmpty())
        return m_serverName;
    QString title = language::String(res::IDS_APP_TITLE);
    if (title.isEmpty())
        title = QStringLiteral("Cartela");
    // Without a runtime folder of the user's own, a folder the program makes for itself in
    // the temporary folder: a name there directly could be taken by anyone, and so could that
    // folder's, which is why a private one named in the user's settings folder stands in.
    const QString fallbackName = sanitized(title) + QLatin1Char('-') + QString::number(geteuid());
    const QString pointer = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                            QStringLiteral("/tavex/") + fallbackName + QStringLiteral(".channel");
    const QString folder = instance_channel::Folder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                                                    QDir::tempPath(), fallbackName, pointer, problem);
    if (folder.isEmpty())
        return {};
    // One channel per installation: a start with other settings folders has a window of its own.
    const QString installation = instance_channel::InstallationKey(QFile::decodeName(UserConfigFolder().c_str()),
                                                                   QFile::decodeName(MachineConfigFolder().c_str()));
    return folder + QLatin1Char('/') + sanitized(title) + QLatin1Char('-') + installation + QStringLiteral(".instance");
}

bool PCCartelaApp::IsFirstInstance() {
    std::string problem;
    const QString name = InstanceServerName(problem);
    if (name.isEmpty()) {
        // No other user's folder keeps the program from starting: it runs without the rule.
        SetMessageDetail(problem);
        ShowMessage(res::IDS_INSTANCE_FOLDER_UNSAFE, MessageIcon::None, MessageButtons::Ok);
        return true;
    }
    if (askToComeToFront(name))
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name) && !TakeLeftOverChannel(name))
        return false;  // another copy took the channel meanwhile and was asked to come forward
    connect(m_server, &QLocalServer::newConnection, this, &PCCartelaApp::acceptCaller);
    return true;
}

bool PCCartelaApp::TakeLeftOverChannel(const QString& name) {
    // A copy that answers is alive, however slow it was a moment ago: its channel stays.
    if (askToComeToFront(name))
        return false;
    // Nobody answered: what is left is the socket of a copy that did not end cleanly.
    QLocalServer::removeServer(name);
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
    }
    m_server->listen(name);
    return true;
}

bool PCCartelaApp::askToComeToFront(const QString& name) {
    QLocalSocket caller;
    caller.connectToServer(name);
    if (!caller.waitForConnected(kChannelWaitMs))
        return false;
    // Only a copy of the same user is asked; anyone else listening there is no copy at all.
    if (!instance_channel::SocketIsOwn(caller.fullServerName()) ||
        !instance_channel::PeerIsOwnUser(caller.socketDescriptor())) {
        caller.abort();
        return false;
    }
    caller.write(kComeToFront);
    caller.waitForBytesWritten(kChannelWaitMs);
    caller.disconnectFromServer();
    if (caller.state() != QLocalSocket::UnconnectedState)
        caller.waitForDisconnected(kChannelWaitMs);
    return true;
}

void PCCartelaApp::MainWindowShown() {
    if (std::exchange(m_frontPending, false))
        bringToFront();
}

void PCCartelaApp::acceptCaller() {
    while (QLocalSocket* caller = m_server->nextPendingConnection()) {
        // Another user who reaches the socket is not heard.
        if (!instance_channel::PeerIsOwnUser(caller->socketDescriptor())) {
            caller->abort();
            caller->deleteLater();
            continue;
        }
        connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        connect(caller, &QLocalSocket::readyRead, this, [this, caller] {
            if (caller->readAll().contains(kComeToFront))
                bringToFront();
        });
        if (caller->bytesAvailable() > 0 && caller->readAll().contains(kComeToFront))
            bringToFront();
    }
}

void PCCartelaApp::bringToFront() {
    QWidget* window = m_mainWindow;
    // Until the main window is shown the start is not done (it may be asking something):
    // the request waits, and the half-built window stays hidden.
    if (!window || !window->isVisible()) {
        m_frontPending = true;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
        return;
    }
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
        modal->raise();
        modal->activateWindow();
    }
    Q_EMIT BroughtToFront();
}
