#pragma once

#include "ui/text/bi.h"

// Texts of signing in and creating an account, shared by the sign-in page and the first-run cloud step.
namespace orvane::authtext {

constexpr Bi kLoginTitle{u"Login", u"登录"};
constexpr Bi kCreateAccountTitle{u"Create Account", u"创建账户"};
constexpr Bi kEmail{u"Email", u"邮箱"};
constexpr Bi kPassword{u"Password", u"密码"};
constexpr Bi kConsentLead{u"I have read and agree to the", u"我已阅读并同意"};
constexpr Bi kConsentDocuments{u"Privacy Policy and Terms of Service", u"《隐私政策》和《服务条款》"};
constexpr Bi kSignIn{u"Sign In", u"登录"};
constexpr Bi kCreateAccount{u"Create Account", u"创建账户"};
constexpr Bi kEmptyFields{u"Please enter email and password", u"请输入邮箱和密码"};
constexpr Bi kBadEmail{u"Please enter a valid email address", u"请输入有效的邮箱地址"};
constexpr Bi kShortPassword{u"Password must be at least 6 characters", u"密码至少6位"};
constexpr Bi kNoConsent{u"Please agree to the Privacy Policy and Terms of Service", u"请先同意隐私政策和服务条款"};
constexpr Bi kLoginFailed{u"Login failed: ", u"登录失败: "};
constexpr Bi kRegistrationFailed{u"Registration failed: ", u"注册失败: "};
constexpr Bi kWaitingHeading{u"Verification Email Sent", u"验证邮件已发送"};
constexpr Bi kWaitingBefore{u"We've sent a verification link to ", u"我们已向 "};
constexpr Bi kWaitingAfter{u". Please click the link in the email to complete registration.",
                           u" 发送了验证链接。请点击邮件中的链接完成注册。"};
constexpr Bi kWaitingStatus{u"Waiting for verification...", u"等待验证完成..."};
constexpr Bi kBackToLogin{u"Back to Login", u"返回登录"};
constexpr Bi kNotConfigured{u"Cloud sign-in is not available: this build has no backend configured.",
                            u"云端登录不可用：此版本未配置后端服务。"};
constexpr Bi kBack{u"Back", u"返回"};

} // namespace orvane::authtext
