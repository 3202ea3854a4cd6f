#include "cloud/error_reporting/reported_error.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace orvane {

namespace {

QString demangled(const char* name)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                               &std::free);
    return QString::fromUtf8(status == 0 && readable ? readable.get() : name);
}

} // namespace

ReportedError ReportedError::from(const std::exception& error, QString stack)
{
    return ReportedError{demangled(typeid(error).name()), QString::fromUtf8(error.what()), std::move(stack)};
}

} // namespace orvane
