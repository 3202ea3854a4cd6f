#pragma once

#include <stdexcept>

namespace orvane {

// What went wrong with the database file, as far as an error from the store tells; the user is told each
// differently, since each asks for something else of them.
enum class StoreFault {
    Other,
    NewerVersion, // written by a newer release: update the app
    DiskFull,     // no space left: free some
    Damaged,      // not a database, or its pages are broken: recover what can be read
};

// Thrown when the file's schema version is above the one this release knows.
class NewerDatabaseError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

StoreFault storeFaultOf(const std::exception& error);

} // namespace orvane
