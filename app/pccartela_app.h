#pragma once
// The application object: brings the program up in its fixed order, keeps a second copy
// from starting, and releases the libraries at the end.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class PCCartelaDoc;
class PCCartelaFrame;
class PCCartelaView;
class QLocalServer;

class PCCartelaApp : public QObject {
    Q_OBJECT
public:
    PCCartelaApp();
    ~PCCartelaApp() override;

    /// True when the program may run its event loop; false when it must end (exit status 0).
    bool InitInstance();
    /// True when no other copy runs; otherwise asks that copy to come to the front. Also
    /// true, after message 583, when no folder for the channel can be had.
    bool IsFirstInstance();

    /// The channel's name: the application title and the installation
    /// (instance_channel::InstallationKey), in the user's runtime folder
    /// or else in a folder of the user's own that the program makes in the temporary folder
    /// (instance_channel::Folder); empty, with `problem` set, when none can be had.
    QString InstanceServerName(std::string& problem) const;
    /// Replaces the channel's name, for a copy that must not meet the user's own.
    void SetInstanceServerName(const QString& name) { m_serverName = name; }
    /// The window that a second start brings forward; the main frame once it exists.
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }
    /// The main window is on screen: a second start that asked before is answered now.
    void MainWindowShown();
    /// After listening on the channel failed: takes the channel over when nobody answers on
    /// it (true), or asks the copy that does to come forward (false).
    bool TakeLeftOverChannel(const QString& name);

    PCCartelaDoc* Document() const { return m_document.get(); }
    PCCartelaFrame* Frame() const { return m_frame.get(); }
    PCCartelaView* View() const { return m_view; }

    /// Message boxes for the core's messages: a real box, or a line on standard error when
    /// CARTELA_MESSAGES_TO_STDERR is set (runs without anyone to answer).
    static void InstallMessageHandlers();
    static void InstallTextMessageHandler();

Q_SIGNALS:
    /// A second start asked this copy to come to the front, and it did.
    void BroughtToFront();

private:
    void bringToFront();
    void acceptCaller();
    /// True when a copy answered on the channel and was asked to come to the front.
    static bool askToComeToFront(const QString& name);

    bool m_languageLoaded = false;
    QString m_serverName;
    QLocalServer* m_server = nullptr;
    QPointer<QWidget> m_mainWindow;
    bool m_frontPending = false;
    // The frame (with its view) goes before the document it shows.
    std::unique_ptr<PCCartelaDoc> m_document;
    std::unique_ptr<PCCartelaFrame> m_frame;
    PCCartelaView* m_view = nullptr;
};
