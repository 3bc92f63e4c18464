/*
 * Runs a tool with administrator rights and collects its output without blocking on reads.
 * AuthorizationShell first obtains a reference from the services, then a stream for the tool, and
 * a timer drains that stream into a buffer and emits the signals. The reference outlives a single
 * run and is reused until Close() or Reset() frees it. The default services start the tool through
 * sudo, or directly when no sudo is needed; install() puts other services in their place.
 * Authorise and cutCommandLine turn a typed command line into such a run.
 */
#include "privileged/AuthorizationShell.h"

#include "platform/PrivilegedShell.h"
#include "platform/SystemPaths.h"
#include "privileged/MainMod.h"

#include <QHash>
#include <QProcess>
#include <QTimer>

namespace cv {

namespace {

// A tool run under QProcess, its output and errors on one channel; the
// password of its sudo run (if any) is held until it ends.
class ProcessStream final : public AuthorizationStream {
public:
    ProcessStream(std::unique_ptr<QProcess> p, std::unique_ptr<PasswordHandOver> password)
        : m_process(std::move(p))
        , m_password(std::move(password))
    {
    }
    ~ProcessStream() override { close(); }
    qint64 read(char* data, qint64 maxSize) override
    {
        if (!m_process)
            return 0;
        // A zero wait lets QProcess fetch what is already in the pipe, even when the event loop
        // has not run since the last read. The -1 that QProcess returns on failure becomes 0,
        // "nothing ready".
        if (m_process->bytesAvailable() == 0)
            m_process->waitForReadyRead(0);
        return std::max<qint64>(0, m_process->read(data, maxSize));
    }
    bool atEnd() override
    {
        if (!m_process)
            return true;
        // Both conditions matter: a tool that has ended may have left output in the buffer, which
        // would be lost if the stream counted as finished too early.
        return m_process->state() == QProcess::NotRunning && m_process->bytesAvailable() == 0;
    }
    void write(const QByteArray& bytes) override
    {
        if (m_process)
            m_process->write(bytes);
    }
    void close() override
    {
        if (!m_process)
            return;
        // Closing the input first lets a tool that reads until end of file finish by itself. One
        // that goes on is killed after 2 seconds, so this call can block for about 4 seconds at
        // worst. The password goes last, when the process is gone. A second call does nothing.
        m_process->closeWriteChannel();
        if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(2000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
        m_process.reset();
        m_password.reset();
    }

private:
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<PasswordHandOver> m_password;
};

// The authorization services on the privileged shell: a reference holds the
// proven credentials (or none), and tools start through sudo, which gets the
// password from the askpass program, or directly when the program runs as
// root. The tool's standard input is the shell's Write stream alone.
class SudoAuthorization final : public AuthorizationServices {
public:
    int create(const std::optional<QPair<QString, QString>>& credentials, quintptr* ref) override
    {
        // Credentials passed in win over those MainMod holds. Without direct running they must
        // exist and pass the check; with it they may be absent.
        std::optional<QPair<QString, QString>> use = credentials;
        if (!use && MainMod::credentials().held())
            use = qMakePair(*MainMod::credentials().userName, *MainMod::credentials().userPass);
        if (!SudoShell::runsDirectly()) {
            if (!use)
                return kDenied;
            if (!PrivilegedShell::instance().check(use->first, use->second).ok())
                return kDenied;
        }
        *ref = ++m_next;
        // References start at 1, because AuthorizationShell takes 0 to mean "no authorization
        // yet".
        m_refs.insert(*ref, use);
        return 0;
    }

    int execute(quintptr ref, const QString& tool, const QStringList& arguments,
        std::unique_ptr<AuthorizationStream>* stream) override
    {
        if (!m_refs.contains(ref))
            return kDenied;
        const auto creds = m_refs.value(ref);
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::MergedChannels);
        std::unique_ptr<PasswordHandOver> password;
        if (SudoShell::runsDirectly()) {
            process->start(tool, arguments);
        } else {
            password = std::make_unique<PasswordHandOver>(creds ? creds->second : QString());
            if (!password->ok())
                return kDenied;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(password->environment());
            process->setProcessEnvironment(env);
            // The tool and its arguments are passed after the script, where sh sees them as $0 and
            // $1 onwards. They are therefore never parsed as shell text: an argument "a b" reaches
            // the tool as one argument, blanks and quotes unchanged.
            QStringList args = SudoShell::sudoPrefix();
            // The shell sets the passed variables, then becomes the tool.
            args << QStringLiteral("--") << SystemPaths::instance().tool(Tool::Sh) << QStringLiteral("-c")
                 << SudoShell::environmentExports() + QStringLiteral("exec \"$0\" \"$@\"") << tool << arguments;
            process->start(SystemPaths::instance().tool(Tool::Sudo), args);
        }
        // Waits without a time limit until the process has started. Under sudo that process is
        // sudo itself, so a tool that sudo or sh cannot run shows up later, as output and an early
        // end, not as this status.
        if (!process->waitForStarted(-1))
            return kToolExecuteFailure;
        *stream = std::make_unique<ProcessStream>(std::move(process), std::move(password));
        return 0;
    }

    // Forgets the credentials only; a tool already started goes on, since its stream belongs to
    // the caller.
    void free(quintptr ref) override { m_refs.remove(ref); }

private:
    quintptr m_next = 0;
    QHash<quintptr, std::optional<QPair<QString, QString>>> m_refs;
};

// Not owned: whoever installs the services must keep them alive while they are installed.
// Installing null brings the sudo services back.
AuthorizationServices* g_services = nullptr;

} // namespace

AuthorizationServices& AuthorizationServices::instance()
{
    static SudoAuthorization platform;
    return g_services ? *g_services : platform;
}

void AuthorizationServices::install(AuthorizationServices* services)
{
    g_services = services;
}

AuthorizationShell::AuthorizationShell()
{
    Constructor();
}

AuthorizationShell::AuthorizationShell(const QString& userName, const QString& password)
{
    Constructor();
    SetUsernameAndPassword(userName, password);
}

AuthorizationShell::~AuthorizationShell()
{
    Destructor();
}

void AuthorizationShell::Constructor()
{
    outputEncoding = QStringConverter::Utf8;
}

bool AuthorizationShell::AuthorizeAndExecute(const QString& toolPath, const std::optional<QStringList>& arguments)
{
    // One tool at a time: a second start fails with error 1 and leaves the running tool alone.
    if (zIsLive) {
        errNum = 1;
        return false;
    }
    const QStringList args = arguments.value_or(QStringList());
    AuthorizationServices& services = AuthorizationServices::instance();
    int status = 0;
    if (authRef == 0)
        status = services.create(usernamePassword, &authRef);
    if (status == 0) {
        file.reset();
        status = services.execute(authRef, toolPath, args, &file);
    }
    if (status != 0) {
        // A cancelled authorization returns false with error number 0, so the return value, not
        // the number, tells whether the tool started.
        errNum = status == AuthorizationServices::kCanceled ? 0 : status;
        return false;
    }
    zIsLive = true;
    errNum = 0;
    // The timer is made once and reused by later runs until Destructor() drops it. It polls every
    // 10 ms.
    if (!zPollTimer) {
        zPollTimer = new QTimer(this);
        zPollTimer->setInterval(10);
        QTimer* t = zPollTimer;
        connect(t, &QTimer::timeout, this, [this, t] { pHandlePollTimerAction(t); });
    }
    zPollTimer->setSingleShot(false);
    zPollTimer->start();
    return true;
}

void AuthorizationShell::Close()
{
    Destructor();
}

// Ends the polling and gives the reference back. The stream, the buffer and the live flag are left
// as they are, so output already collected can still be read after Close().
void AuthorizationShell::Destructor()
{
    if (zPollTimer) {
        // A Completed or DataAvailable handler may close the shell from
        // inside the timer's own timeout: the timer is stopped and cut off
        // now, and deleted once control is back in the event loop.
        QTimer* timer = zPollTimer;
        zPollTimer = nullptr;
        timer->stop();
        timer->disconnect(this);
        timer->deleteLater();
    }
    if (authRef != 0) {
        AuthorizationServices::instance().free(authRef);
        authRef = 0;
    }
}

bool AuthorizationShell::ownTimerActive() const
{
    return zPollTimer && zPollTimer->isActive();
}

void AuthorizationShell::Poll()
{
    char scratch[1024];
    QByteArray read;
    if (zIsLive && file) {
        // A full piece means more may be waiting; a short one ends the loop. 2500 bytes come as
        // 1024, 1024 and 452, and exactly 1024 bytes take a second read that returns 0.
        for (;;) {
            const qint64 n = file->read(scratch, sizeof scratch);
            if (n > 0)
                read.append(scratch, n);
            if (n != qint64(sizeof scratch))
                break;
        }
        if (file->atEnd()) {
            file->close();
            file.reset();
            zIsLive = false;
        }
    }
    // The buffer is filled and the live flag settled before any signal goes out, so a
    // DataAvailable handler sees the new output and, on the last piece, a shell that is no longer
    // live. Completed follows it. Calling Poll() on an idle shell emits Completed again.
    buffer.append(read);
    if (!read.isEmpty())
        emit DataAvailable(this);
    if (!zIsLive)
        emit Completed(this);
}

QString AuthorizationShell::ReadAll()
{
    const QString out = Result();
    buffer.clear();
    return out;
}

QString AuthorizationShell::Result() const
{
    // The buffer holds raw bytes and is decoded afresh each time, so a character split over two
    // polls comes out whole once both parts are in the buffer.
    auto decode = QStringDecoder(outputEncoding);
    return decode(buffer);
}

// Keeps the user name and password, so the next run obtains a new reference with them.
void AuthorizationShell::Reset()
{
    Destructor();
    Constructor();
    errNum = 0;
    zIsLive = false;
    buffer.clear();
}

void AuthorizationShell::SetUsernameAndPassword(const QString& userName, const QString& password)
{
    // Ignored while a reference is held, because that reference was made with the earlier
    // credentials. Call Close() or Reset() first to change them.
    if (authRef == 0)
        usernamePassword = qMakePair(userName, password);
}

void AuthorizationShell::Write(const QString& text)
{
    // Text written while no tool is running is dropped without a message.
    if (zIsLive && file)
        file->write(text.toUtf8());
}

void AuthorizationShell::WriteLine(const QString& text)
{
    Write(text + QLatin1Char('\n'));
}

void AuthorizationShell::pHandlePollTimerAction(QTimer* timer)
{
    // The flag is read again after Poll(): the tool may have ended, or a Completed handler may
    // have started the next one, which needs the timer to go on. The timer comes as a parameter
    // because such a handler may also have closed the shell and cleared zPollTimer.
    if (zIsLive)
        Poll();
    if (!zIsLive)
        timer->stop();
}

CutCommand cutCommandLine(const QString& input)
{
    CutCommand cut;
    QString line = input;
    // U+0001 stands in for an escaped blank, so that splitting at blanks does not cut there. It is
    // turned back into a blank in the tool and in each argument.
    const QChar placeholder(1);
    line.replace(QStringLiteral("\\ "), QString(placeholder));

    QStringList args;
    if (line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('\''))) {
        const QChar quote = line.at(0);
        const qsizetype end = line.indexOf(quote, 1);
        if (end < 0) {
            // Never closed: the rest of the line is the tool.
            cut.tool = line.mid(1);
        } else {
            cut.tool = line.mid(1, end - 1);
            // Skips the closing quote and the blank after it.
            const QString rest = line.mid(end + 2);
            if (!rest.isEmpty())
                args = rest.split(QLatin1Char(' '));
        }
    } else {
        args = line.split(QLatin1Char(' '));
        cut.tool = args.takeFirst();
    }
    cut.tool.replace(placeholder, QLatin1Char(' '));

    // Join quoted arguments that the blanks cut apart, scanning backwards.
    for (qsizetype i = args.size() - 1; i >= 1; --i) {
        QChar quote;
        if (args[i].endsWith(QLatin1Char('"')))
            quote = QLatin1Char('"');
        else if (args[i].endsWith(QLatin1Char('\'')))
            quote = QLatin1Char('\'');
        else
            continue;
        // Joins a piece to the one before it until the opening quote is reached. For -a "b c" the
        // pieces are -a, "b and c"; the last ends with a quote but does not start with one, so it
        // joins "b and the result is -a and b c. The index moves along, so the outer loop goes on
        // in front of the joined argument.
        while (i >= 1 && !args[i].startsWith(quote)) {
            args[i - 1] += QLatin1Char(' ') + args[i];
            args.removeAt(i);
            --i;
        }
    }
    // Quotes go only after the joining, which needs them to find the ends.
    for (QString& a : args) {
        a.replace(placeholder, QLatin1Char(' '));
        a.remove(QLatin1Char('"'));
        a.remove(QLatin1Char('\''));
    }
    cut.arguments = args;
    return cut;
}

QString Authorise(AuthorizationShell& shell, QTimer& poller, const QString& commandLine)
{
    if (commandLine.isEmpty())
        return QStringLiteral("OK");
    const CutCommand cut = cutCommandLine(commandLine);
    // The poller belongs to the caller and starts before the tool; it is not stopped here, even
    // when the start fails.
    poller.setSingleShot(false);
    poller.start();
    if (!shell.AuthorizeAndExecute(cut.tool, cut.arguments))
        return QStringLiteral("Error: ") + QString::number(shell.ErrorNumber());
    return QStringLiteral("OK");
}

} // namespace cv
