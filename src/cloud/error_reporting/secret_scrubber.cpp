#include "cloud/error_reporting/secret_scrubber.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QRegularExpression caseless(const char* pattern)
{
    return QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
}

} // namespace

QString scrubSecrets(const QString& text)
{
    static const QRegularExpression bearer = caseless(R"re((Bearer\s+)[^\s"',;]+)re");
    static const QRegularExpression quotedValue =
        caseless(R"re(((?:access_token|refresh_token|apikey|password)"?\s*[:=]\s*")(?:[^"\\]|\\.)*")re");
    static const QRegularExpression plainValue =
        caseless(R"re(((?:access_token|refresh_token|apikey|password)"?\s*[:=]\s*)[^\s"&,;}\]]+)re");
    static const QRegularExpression signedToken =
        caseless(R"re(eyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)re");

    QString scrubbed = text;
    scrubbed.replace(bearer, u"\\1[Filtered]"_s);
    scrubbed.replace(quotedValue, u"\\1[Filtered]\""_s);
    scrubbed.replace(plainValue, u"\\1[Filtered]"_s);
    scrubbed.replace(signedToken, u"[Filtered]"_s);
    return scrubbed;
}

} // namespace orvane
