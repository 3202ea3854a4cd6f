#include "account_fixture.h"

#include "support/accessible_press.h"
#include "support/event_waits.h"
#include "ui/keyboard_probe.h"
#include "ui/kit/accessible_click.h"
#include "ui/kit/plain_tooltip.h"
#include "ui/pages/settings/account/account_section.h"
#include "ui/pages/settings/account/account_state.h"
#include "ui/pages/settings/account/avatar_image.h"
#include "ui/pages/settings/account/avatar_view.h"
#include "ui/pages/settings/account/edit_profile_dialog.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane::test {
namespace {

QByteArray encoded(const QSize& size, const char* format, const QString& textKey = {}, const QString& textValue = {})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    if (!textKey.isEmpty())
        image.setText(textKey, textValue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, format).write(image)) << format;
    return bytes;
}

struct AvatarCase {
    const char* name;
    QByteArray bytes;
    const char* extension; // "" when refused
    QSize size;
};

class AvatarImageCases : public ::testing::TestWithParam<AvatarCase> {};

TEST_P(AvatarImageCases, TakeTheFormatFromTheBytesAndFitInto512)
{
    const AvatarCase& c = GetParam();
    if (QString::fromLatin1(c.extension).isEmpty()) {
        EXPECT_THROW(AvatarImage::fromPickedBytes(c.bytes), std::runtime_error);
        return;
    }
    const AvatarImage avatar = AvatarImage::fromPickedBytes(c.bytes);
    EXPECT_EQ(avatar.extension, QString::fromLatin1(c.extension));
    EXPECT_LE(avatar.bytes.size(), AvatarImage::kMaxUploadBytes);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(avatar.bytes));
    EXPECT_EQ(decoded.size(), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AvatarImageCases,
    ::testing::Values(AvatarCase{"small_png_kept", encoded({64, 48}, "png"), "png", {64, 48}},
                      AvatarCase{"wide_jpeg_scaled", encoded({2000, 1000}, "jpeg"), "jpg", {512, 256}},
                      AvatarCase{"tall_webp_scaled", encoded({600, 1200}, "webp"), "webp", {256, 512}},
                      AvatarCase{"text_file_named_png", QByteArray("just some text, not a picture"), "", {}},
                      AvatarCase{"gif_refused", QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=="), "", {}},
                      AvatarCase{"oversized_file_refused", QByteArray(AvatarImage::kMaxPickedBytes + 1, 'x'), "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AvatarImage, ReEncodingDropsTheFilesTextMetadata)
{
    const QByteArray picked = encoded({40, 40}, "png", u"Location"_s, u"52.3702,4.8952"_s);
    ASSERT_TRUE(picked.contains("52.3702"));
    EXPECT_FALSE(AvatarImage::fromPickedBytes(picked).bytes.contains("52.3702"));
}

class EditProfileTest : public AccountViewTest {
protected:
    EditProfileDialog* openEditor()
    {
        auto* accountSection = new AccountSection(AccountContext::from(app->context()), {.pickImage = [this](QWidget*) {
            if (whilePicking)
                whilePicking();
            return nextFile;
        }});
        section = accountSection;
        (new QVBoxLayout(&window))->addWidget(section);
        child(u"editProfile"_s, section)->click();
        return overlayContent<EditProfileDialog>();
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(homePath() + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    std::optional<QString> nextFile;
    std::function<void()> whilePicking; // what happens while the picker is open
};

// The editor behind the image picker takes no screen reader's press until the picker answers.
TEST_F(EditProfileTest, TheEditorWaitsForTheImagePicker)
{
    installClickingButtonAccessibility();
    signIn();
    EditProfileDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QAbstractButton* cancel = child(u"cancel"_s, editor);
    whilePicking = [cancel] {
        EXPECT_FALSE(cancel->isEnabled());
        test::accessiblePress(cancel);
    };
    child(u"changeAvatar"_s, editor)->click();
    EXPECT_TRUE(overlayOpen());
    EXPECT_TRUE(cancel->isEnabled());
}

TEST_F(EditProfileTest, SavesTrimmedNicknameAndTheReEncodedAvatarUnderTheUsersFolder)
{
    const QString userId = signIn();
    EditProfileDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->nicknameField()->text(), u"Ann Lee"_s);

    nextFile = writeFile(u"holiday.PNG"_s, encoded({1024, 1024}, "jpeg")); // a JPEG whatever the name says
    child(u"changeAvatar"_s, editor)->click();
    ASSERT_TRUE(editor->pickedAvatar().has_value());
    EXPECT_TRUE(editor->avatarView()->hasPicture());
    editor->nicknameField()->setText(u"  annie  "_s);
    child(u"save"_s, editor)->click();
    EXPECT_EQ(takeMessage(), u"Profile updated successfully"_s);
    EXPECT_FALSE(overlayOpen());

    const std::optional<StoredObject> stored = server->storageObject(u"avatars"_s, userId + u"/avatar.jpg"_s);
    ASSERT_TRUE(stored.has_value());
    QImage uploaded;
    ASSERT_TRUE(uploaded.loadFromData(stored->data));
    EXPECT_EQ(uploaded.size(), QSize(512, 512));
    const QJsonObject row = rowsOf(u"profiles"_s, userId).value(0);
    EXPECT_EQ(row.value(u"username"_s).toString(), u"annie"_s);
    EXPECT_EQ(row.value(u"full_name"_s).toString(), u"annie"_s);
    EXPECT_EQ(row.value(u"avatar_url"_s).toString(),
              server->publicUrl(u"avatars"_s, userId + u"/avatar.jpg"_s) + u"?t="_s + QString::number(clock().nowMs()));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto* name = section->findChild<QLabel*>(u"displayName"_s);
        return name && name->text() == u"annie"_s;
    }, 30000));
}

TEST_F(EditProfileTest, RefusesABlankNicknameAndAFileThatIsNoImageWithoutWriting)
{
    const QString userId = signIn({{"username", "ann"}, {"avatar_url", "https://cdn.example.com/a.png"}});
    EditProfileDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->nicknameField()->text(), u"ann"_s);

    nextFile = writeFile(u"notes.png"_s, "to do: buy milk");
    child(u"changeAvatar"_s, editor)->click();
    EXPECT_EQ(takeMessage(), u"Only PNG, JPEG and WebP images can be used"_s);
    EXPECT_FALSE(editor->pickedAvatar().has_value());

    server->clearRequests();
    editor->nicknameField()->setText(u"   "_s);
    const SpawnedSince saving;
    child(u"save"_s, editor)->click();
    EXPECT_EQ(editor->nicknameError(), u"Nickname is required"_s);
    ASSERT_TRUE(saving.ended()); // a save that went on ends once the backend has answered it
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(overlayOpen());
}

TEST_F(EditProfileTest, AFailedUpdateKeepsTheEditorOpenWithTheInputAndSaysWhy)
{
    const QString userId = signIn({{"username", "ann"}, {"avatar_url", "https://cdn.example.com/a.png"}});
    EditProfileDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    child(u"removeAvatar"_s, editor)->click();
    EXPECT_TRUE(editor->avatarRemoved());
    EXPECT_EQ(editor->avatarView()->letter(), u"A"_s);
    editor->nicknameField()->setText(u"annie"_s);

    server->failNext(u"/rest/v1/profiles"_s, 500, R"({"message":"database is down"})");
    child(u"save"_s, editor)->click();
    EXPECT_TRUE(takeMessage().startsWith(u"Profile update failed: "_s));
    EXPECT_TRUE(overlayOpen());
    EXPECT_FALSE(editor->isSaving());
    EXPECT_TRUE(editor->nicknameField()->isEnabled());
    EXPECT_EQ(editor->nicknameField()->text(), u"annie"_s);
    EXPECT_EQ(rowsOf(u"profiles"_s, userId).value(0).value(u"username"_s).toString(), u"ann"_s);

    // Trying again sends the removal as no avatar.
    child(u"save"_s, editor)->click();
    EXPECT_EQ(takeMessage(), u"Profile updated successfully"_s);
    EXPECT_TRUE(rowsOf(u"profiles"_s, userId).value(0).value(u"avatar_url"_s).isNull());
}

// Started offline with a stored session, only the user's id is known. Once the backend answers again, an edit
// before the profile was read would write the empty fields over the real row and turn cloud backup off.
TEST_F(EditProfileTest, AProfileNotReadYetCannotBeEditedAndOnceReadTheEditKeepsTheRest)
{
    const QString userId = signIn({{"username", "ann"}, {"full_name", "Ann Lee"},
                                   {"avatar_url", "https://cdn.example.com/a.png"}, {"cloud_backup_enabled", true}});
    profile.reset();
    client.reset();
    server->goDown();
    client = std::make_unique<BackendClient>(BackendConfig::make(server->url(), server->publishableKey()), secrets,
                                             clock(), worker().dataGeneration());
    app->context().setBackendClient(client.get());
    profile = std::make_unique<UserProfileState>(*client);
    app->context().setUserProfile(profile.get());
    runTask(client->initialize());
    auto* accountSection = new AccountSection(AccountContext::from(app->context()));
    section = accountSection;
    (new QVBoxLayout(&window))->addWidget(section);
    ASSERT_TRUE(QTest::qWaitFor([&] { return accountSection->look() == AccountSection::Look::Profile; }, 30000));
    server->comeUp(); // the profile is read again only when its retry is due

    QAbstractButton* edit = child(u"editProfile"_s, section);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->toolTip(), plainTooltip(u"Your profile has not loaded yet. It can be edited once the cloud is reachable."_s));
    EXPECT_EQ(edit->accessibleName(), u"Edit Profile"_s);
    edit->click();
    EXPECT_FALSE(overlayOpen());
    EXPECT_THROW(runTask(accountSection->account().updateProfile(std::nullopt, u"x"_s, u"x"_s)), std::runtime_error);
    const auto stored = [&] { return rowsOf(u"profiles"_s, userId).value(0); };
    EXPECT_EQ(stored().value(u"full_name"_s).toString(), u"Ann Lee"_s);
    EXPECT_TRUE(stored().value(u"cloud_backup_enabled"_s).toBool());

    clock().advance(UserProfileState::kRetry.count());
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isEnabled(); }, 30000));
    EXPECT_EQ(edit->toolTip(), plainTooltip(u"Edit Profile"_s));
    edit->click();
    EditProfileDialog* editor = overlayContent<EditProfileDialog>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->nicknameField()->text(), u"Ann Lee"_s);
    editor->nicknameField()->setText(u"annie"_s);
    child(u"save"_s, editor)->click();
    EXPECT_EQ(takeMessage(), u"Profile updated successfully"_s);
    EXPECT_EQ(stored().value(u"username"_s).toString(), u"annie"_s);
    EXPECT_EQ(stored().value(u"avatar_url"_s).toString(), u"https://cdn.example.com/a.png"_s);
    EXPECT_TRUE(stored().value(u"cloud_backup_enabled"_s).toBool());
}

// The session ends as the save asks for its token (the machine slept past the token's life and the backend refuses
// its refresh): the client holds the write back, and the editor says so in the user's words.
TEST_F(EditProfileTest, ASaveHeldAsTheSessionEndsIsToldAsNotLoggedIn)
{
    const QString userId = signIn();
    client->accountHold().settle(userId); // the local data's owner, as the start-up settles it at a sign-in
    EditProfileDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->nicknameField()->setText(u"annie"_s);
    clock().setNow(clock().nowMs() + 2 * 3'600'000);
    server->failNext(u"/auth/v1/token"_s, 400, R"({"error":"invalid_grant","error_description":"Refresh Token Not Found"})");
    child(u"save"_s, editor)->click();

    EXPECT_EQ(takeMessage(), u"Profile update failed: Not logged in"_s);
    EXPECT_TRUE(client->currentUserId().isEmpty());
    EXPECT_EQ(rowsOf(u"profiles"_s, userId).value(0).value(u"username"_s).toString(), u"ann"_s);
}

// A save that the backend refuses late: the nickname field, where Return saves, keeps the keys while it waits and
// once the refusal shows, and what is typed meanwhile changes nothing.
TEST_F(EditProfileTest, ReturnInTheNicknameKeepsTheKeysThroughTheSave)
{
    signIn();
    EditProfileDialog* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    editor->nicknameField()->setText(u"annie"_s);
    server->clearRequests();
    server->failNext(u"/rest/v1/profiles"_s, 500, R"({"message":"database is down"})");
    server->holdAnswers(u"/rest/v1/profiles"_s);
    const auto asked = [this] {
        const QList<StandinRequest> requests = server->requests();
        return int(std::ranges::count_if(requests, [](const StandinRequest& request) {
            return request.method != u"GET"_s && request.path == u"/rest/v1/profiles"_s;
        }));
    };
    test::expectTheKeysStayThroughTheWork(*editor->nicknameField(), Qt::Key_Return,
                                          {asked,
                                           [&] {
                                               QTest::keyClicks(editor->nicknameField(), u"xyz"_s);
                                               server->releaseHeldAnswers();
                                           },
                                           [&] { return !editor->isSaving(); }});
    EXPECT_TRUE(takeMessage().startsWith(u"Profile update failed: "_s));
    EXPECT_EQ(editor->nicknameField()->text(), u"annie"_s);
    EXPECT_TRUE(overlayOpen());
}

TEST_F(EditProfileTest, UploadWithoutASignedInUserSaysNotLoggedIn)
{
    AccountState account(AccountContext::from(app->context()));
    try {
        runTask(account.uploadAvatar(AvatarImage::fromPickedBytes(encoded({8, 8}, "png"))));
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Not logged in");
    }
}

} // namespace
} // namespace orvane::test
