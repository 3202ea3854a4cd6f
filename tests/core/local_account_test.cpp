#include "core/records/local_account.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using Match = LocalAccount::Match;

struct MatchCase {
    const char* name;
    LocalAccount owner;
    QString userId;
    QString email;
    Match expected;
};

class LocalAccountMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(LocalAccountMatch, TellsTheSameAccountTheSamePersonAndAnother)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(c.owner.match(c.userId, c.email), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalAccountMatch,
    ::testing::Values(
        MatchCase{"same_user_id", {u"u1"_s, u"ann@example.com"_s}, u"u1"_s, u"new@example.com"_s, Match::SameAccount},
        MatchCase{"same_address_new_id", {u"u1"_s, u"ann@example.com"_s}, u"u2"_s, u"ann@example.com"_s,
                  Match::SamePerson},
        MatchCase{"address_in_other_case_and_blanks", {u"u1"_s, u"Ann@Example.com"_s}, u"u2"_s,
                  u" ann@example.COM "_s, Match::SamePerson},
        MatchCase{"other_address", {u"u1"_s, u"ann@example.com"_s}, u"u2"_s, u"bob@example.com"_s, Match::Other},
        MatchCase{"no_address_kept_is_nobody_s", {u"u1"_s, u""_s}, u"u2"_s, u""_s, Match::Other}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
