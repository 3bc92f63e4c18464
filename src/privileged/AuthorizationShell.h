#pragma once

#include <QByteArray>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringConverter>

#include <memory>
#include <optional>

class QTimer;

namespace cv {

// A two-way stream to a tool started with administrator rights. Reads never
// wait: 0 means nothing is ready.
class AuthorizationStream {
public:
    virtual ~AuthorizationStream() = default;
    virtual qint64 read(char* data, qint64 maxSize) = 0;
    virtual bool atEnd() = 0;
    virtual void write(const QByteArray& bytes) = 0;
    virtual void close() = 0;
};

// The platform's authorization services: obtain the administrator right and
// start a tool under it.
class AuthorizationServices {
public:
    static constexpr int kDenied = -60005;
    static constexpr int kCanceled = -60006;
    static constexpr int kToolExecuteFailure = -60031;

    virtual ~AuthorizationServices() = default;
    // 0 and a reference, or a failure status.
    virtual int create(const std::optional<QPair<QString, QString>>& credentials, quintptr* ref) = 0;
    virtual int execute(quintptr ref, const QString& tool, const QStringList& arguments,
                        std::unique_ptr<AuthorizationStream>* stream) = 0;
    virtual void free(quintptr ref) = 0;

    // Never null; without an installed one, the privileged shell's (sudo).
    static AuthorizationServices& instance();
    static void install(AuthorizationServices* services);
};

// Runs one tool with administrator rights and hands its output out piece by
// piece, polled by a timer, with events for new output and for the end.
class AuthorizationShell : public QObject {
    Q_OBJECT
public:
    AuthorizationShell();
    AuthorizationShell(const QString& userName, const QString& password);
    ~AuthorizationShell() override;

    bool AuthorizeAndExecute(const QString& toolPath, const std::optional<QStringList>& arguments = std::nullopt);
    void Close();
    void Destructor();
    qint32 ErrorNumber() const { return errNum; }
    bool IsLive() const { return zIsLive; }
    void Poll();
    QString ReadAll();
    void Reset();
    QString Result() const;
    void SetUsernameAndPassword(const QString& userName, const QString& password);
    void Write(const QString& text);
    void WriteLine(const QString& text);

    bool hasAuthorization() const { return authRef != 0; }
    bool ownTimerActive() const;

signals:
    void Completed(cv::AuthorizationShell* shell);
    void DataAvailable(cv::AuthorizationShell* shell);

private:
    void Constructor();
    void pHandlePollTimerAction(QTimer* timer);

    quintptr authRef = 0;
    QByteArray buffer;
    qint32 errNum = 0;
    std::unique_ptr<AuthorizationStream> file;
    QStringConverter::Encoding outputEncoding = QStringConverter::Utf8;
    std::optional<QPair<QString, QString>> usernamePassword;
    bool zIsLive = false;
    QPointer<QTimer> zPollTimer;
};

// Cuts a command line into the tool and its arguments the way the main
// window's Authorise does (quotes, backslash-escaped blanks).
struct CutCommand {
    QString tool;
    QStringList arguments;
};
CutCommand cutCommandLine(const QString& line);
// The main window's Authorise: starts `poller` and then `shell` with the cut
// line. "OK", or "Error: " and the shell's error number.
QString Authorise(AuthorizationShell& shell, QTimer& poller, const QString& commandLine);

} // namespace cv
