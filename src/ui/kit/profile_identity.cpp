#include "ui/kit/profile_identity.h"

#include "ui/kit/kit_texts.h"
#include "ui/kit/url_opener.h"

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

bool hasText(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

} // namespace

QString avatarLetter(const UserProfile& profile)
{
    if (!hasText(profile.username))
        return u"U"_s;
    const QString name = profile.username->trimmed();
    // One whole character, also outside the basic plane.
    const int length = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(length).toUpper();
}

QString profileDisplayName(const UserProfile& profile)
{
    if (hasText(profile.fullName))
        return *profile.fullName;
    if (hasText(profile.username))
        return *profile.username;
    return t(text::kUser);
}

std::optional<QUrl> avatarSource(const UserProfile& profile)
{
    if (!hasText(profile.avatarUrl))
        return std::nullopt;
    const QUrl url(profile.avatarUrl->trimmed());
    return UrlOpener::isAllowedUrl(url) ? std::optional(url) : std::nullopt;
}

} // namespace orvane
