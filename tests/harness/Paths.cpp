/*
 * Resolves a path against the source folder whose name is compiled in.
 */
#include "harness/Harness.h"

namespace kestrelon::test {

QString sourcePath(const QString& relativePath) {
    return KESTRELON_SOURCE_DIR "/" + relativePath;
}

} // namespace kestrelon::test
