// Compiled by the test settings_result_must_be_looked_at, which passes only when the compiler
// refuses the result dropped below.
#include "result.h"

Result<void> save() {
    return Failure(QStringLiteral("the disk is full"));
}

void saveAndForget() {
    save();
}
