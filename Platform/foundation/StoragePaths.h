#pragma once
#include <QString>

namespace plat {

// The storage root and its two user folders. The root is the folder named by
// the environment variable BREVANT_HOME when set (every test sets it), else
// the platform's application data location. It is read anew on every call so
// that a test can switch to a fresh root.
class StoragePaths {
public:
    static QString root();
    // root + "/Application Support" and root + "/Documents"; created on demand.
    static QString applicationSupportDir();
    static QString documentsDir();
};

} // namespace plat
