#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace cv::test {

// Installs the fake sudo script in a private folder and points the
// privileged shell at it (CORVANTIS_SUDO) while the object lives.
class FakeSudo {
public:
    // The account's sudo rule: it asks for the password, or needs none
    // (NOPASSWD: sudo asks for nothing and reads nothing, whatever password
    // is given).
    enum class Rule { AsksForPassword, NeedsNoPassword };
    static constexpr Rule kRules[] = { Rule::AsksForPassword, Rule::NeedsNoPassword };
    static const char* describe(Rule rule)
    {
        return rule == Rule::AsksForPassword ? "rule asks for the password" : "rule needs no password";
    }

    explicit FakeSudo(const QString& password, Rule rule = Rule::AsksForPassword);
    ~FakeSudo();
    FakeSudo(const FakeSudo&) = delete;
    FakeSudo& operator=(const FakeSudo&) = delete;

    QString path() const;
    // From now on the account has no sudo rule: sudo refuses it whatever
    // the password.
    void denyAccount();
    // From now on the account's rule allows only some commands (say, the
    // print tools), none of which is the shell: sudo -v passes, and every
    // command is refused after the password, as sudo refuses it.
    void restrictRule();
    // The argument lists of every call so far, one line each.
    QStringList calls() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_had = false;
};

} // namespace cv::test
