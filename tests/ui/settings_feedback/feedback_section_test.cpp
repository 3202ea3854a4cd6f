#include "ui/settings_account/account_fixture.h"

#include "ui/kit/busy_button.h"
#include "ui/kit/segmented_button.h"
#include "ui/pages/settings/feedback/feedback_section.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orvane::test {
namespace {

class FeedbackSectionTest : public AccountViewTest {
protected:
    void SetUp() override
    {
        AccountViewTest::SetUp();
        QCoreApplication::setApplicationVersion(u"1.4.0"_s);
        feedback = new FeedbackSection(FeedbackContext::from(app->context()));
        section = feedback;
        (new QVBoxLayout(&window))->addWidget(section);
    }
    QList<QJsonObject> stored() const { return server->rows(u"feedback"_s); }

    FeedbackSection* feedback = nullptr;
};

TEST_F(FeedbackSectionTest, SubmitsTheTrimmedTextOnceAndClearsItKeepingTheType)
{
    const QString userId = signIn();
    EXPECT_EQ(feedback->feedbackType(), u"bug"_s);
    EXPECT_FALSE(feedback->submitButton()->isEnabled());
    feedback->descriptionField()->setPlainText(u"   "_s);
    EXPECT_FALSE(feedback->submitButton()->isEnabled());
    feedback->descriptionField()->setPlainText(u"  crash on start  "_s);
    ASSERT_TRUE(feedback->submitButton()->isEnabled());

    feedback->typeChoice()->segment(1)->click();
    EXPECT_EQ(feedback->feedbackType(), u"suggestion"_s);
    feedback->submitButton()->click();
    EXPECT_TRUE(feedback->isSubmitting());
    EXPECT_FALSE(feedback->submitButton()->isEnabled()); // a second press cannot send it twice
    EXPECT_EQ(takeMessage(), u"Feedback submitted successfully, thank you!"_s);

    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().value(u"description"_s).toString(), u"crash on start"_s);
    EXPECT_EQ(stored().first().value(u"type"_s).toString(), u"suggestion"_s);
    EXPECT_EQ(stored().first().value(u"user_id"_s).toString(), userId);
    EXPECT_TRUE(feedback->descriptionField()->toPlainText().isEmpty());
    EXPECT_FALSE(feedback->submitButton()->isEnabled());
    EXPECT_EQ(feedback->feedbackType(), u"suggestion"_s);
}

TEST_F(FeedbackSectionTest, ASignedOutOrFailedSubmissionKeepsTheText)
{
    feedback->descriptionField()->setPlainText(u"it froze"_s);
    feedback->submitButton()->click();
    EXPECT_EQ(takeMessage(), u"Failed to submit feedback, please try again"_s);
    EXPECT_EQ(feedback->descriptionField()->toPlainText(), u"it froze"_s);

    signIn();
    server->failNext(u"/rest/v1/feedback"_s, 500);
    feedback->submitButton()->click();
    EXPECT_EQ(takeMessage(), u"Failed to submit feedback, please try again"_s);
    EXPECT_EQ(feedback->descriptionField()->toPlainText(), u"it froze"_s);
    EXPECT_TRUE(feedback->submitButton()->isEnabled());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(FeedbackSectionTest, TheDescriptionStopsAtAThousandCharacters)
{
    signIn();
    feedback->descriptionField()->setPlainText(QString(1200, u'x'));
    EXPECT_EQ(feedback->descriptionField()->toPlainText().size(), FeedbackSection::kMaxLength);
    feedback->submitButton()->click();
    EXPECT_FALSE(takeMessage().isEmpty());
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().value(u"description"_s).toString().size(), FeedbackSection::kMaxLength);
}

} // namespace
} // namespace orvane::test
