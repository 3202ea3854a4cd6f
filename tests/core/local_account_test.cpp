#include "core/records/local_account.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using Match = LocalAccount::Match;

struct AccountMatchCase {
    const char* name;
    LocalAccount owner;
    QString userId;
    QString email;
    Match expected;
};

class LocalAccountMatch : public ::testing::TestWithParam<AccountMatchCase> {};

TEST_P(LocalAccountMatch, TellsTheSameAccountTheSamePersonAndAnother)
{
    const AccountMatchCase& c = GetParam();
    EXPECT_EQ(c.owner.match(c.userId, c.email), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalAccountMatch,
    ::testing::Values(
        AccountMatchCase{"same_user_id", {u"u1"_s, u"ann@example.com"_s}, u"u1"_s, u"new@example.com"_s, Match::SameAccount},
        AccountMatchCase{"same_address_new_id", {u"u1"_s, u"ann@example.com"_s}, u"u2"_s, u"ann@example.com"_s,
                  Match::SamePerson},
        AccountMatchCase{"address_in_other_case_and_blanks", {u"u1"_s, u"Ann@Example.com"_s}, u"u2"_s,
                  u" ann@example.COM "_s, Match::SamePerson},
        AccountMatchCase{"other_address", {u"u1"_s, u"ann@example.com"_s}, u"u2"_s, u"bob@example.com"_s, Match::Other},
        AccountMatchCase{"no_address_kept_is_nobody_s", {u"u1"_s, u""_s}, u"u2"_s, u""_s, Match::Other}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
